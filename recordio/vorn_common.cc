// Helpers shared by the record-file reader and writer (vorn_internal.h):
// record types, the record layer's copy of the caller's layout, site lists,
// the check of a caller's bytes per site, agreement between nodes and
// broadcasts of texts.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"
#include "vorn_internal.h"

namespace vorn_detail {

// Supplies what the record-file reader and writer have in common. create_layout checks the
// caller's lattice and turns it into an allocated DML_Layout, from which create_sitelist,
// master_int and broadcast_string then take the node numbers. Failures on single nodes are added
// up by count_failures, while master_int and broadcast_string spread what the master I/O node
// holds. The texts below name the record types, so a reader and a writer must use the same ones.
const char* const kPrivateFileXml = "trelvo-private-file-xml";
const char* const kSiteList = "trelvo-sitelist";
const char* const kFileXml = "trelvo-file-xml";
const char* const kPrivateRecordXml = "trelvo-private-record-xml";
const char* const kRecordXml = "trelvo-record-xml";
const char* const kIldgFormat = "ildg-format";
const char* const kIldgLfn = "ildg-data-lfn";
const char* const kIldgBinaryData = "ildg-binary-data";
const char* const kBinaryData = "trelvo-binary-data";
const char* const kChecksum = "trelvo-checksum";

DML_Layout* create_layout(const VORN_Layout* in, const char* who) {
  const int me = in->this_node;
  if (in->latdim < 1 || in->latdim > VORN_MAXINTARRAY || in->latsize == nullptr) {
    recordio_report("%s(%d): can't describe a lattice of %d dimensions\n", who, me, in->latdim);
    return nullptr;
  }
  // Site ranks are unsigned 32-bit numbers in files and messages.
  uint64_t volume = 1;
  for (int d = 0; d < in->latdim; ++d) {
    if (in->latsize[d] < 1) {
      recordio_report("%s(%d): lattice extent %d in direction %d\n", who, me, in->latsize[d], d);
      return nullptr;
    }
    volume *= static_cast<uint64_t>(in->latsize[d]);
    // Stopping here keeps the 64-bit product from overflowing: before each step it is below 2^32
    // and an int extent is below 2^31. Extents of 65536 x 65536 give 2^32, one too many, and fail
    // below.
    if (volume > 0xFFFFFFFFULL) break;
  }
  if (volume > 0xFFFFFFFFULL || volume != in->volume) {
    recordio_report("%s(%d): lattice volume %zu does not fit its extents\n", who, me, in->volume);
    return nullptr;
  }
  auto* out = static_cast<DML_Layout*>(std::calloc(1, sizeof(DML_Layout)));
  int* latsize = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(in->latdim)));
  if (out == nullptr || latsize == nullptr) {
    recordio_report("%s(%d): Can't malloc layout\n", who, me);
    std::free(out);
    std::free(latsize);
    return nullptr;
  }
  // The extents are copied, so the layout does not depend on the caller's array; destroy_layout
  // frees both blocks.
  std::memcpy(latsize, in->latsize, sizeof(int) * static_cast<size_t>(in->latdim));
  out->node_number = in->node_number;
  out->node_index = in->node_index;
  out->get_coords = in->get_coords;
  out->num_sites = in->num_sites;
  out->latsize = latsize;
  out->latdim = in->latdim;
  out->volume = in->volume;
  out->sites_on_node = in->sites_on_node;
  out->this_node = in->this_node;
  out->number_of_nodes = in->number_of_nodes;
  out->broadcast_globaldata = 1;
  out->discover_dims_mode = 0;
  out->ionode = DML_io_node;
  out->master_io_node = DML_master_io_node();
  return out;
}

void destroy_layout(DML_Layout* layout) {
  if (layout == nullptr) return;
  std::free(layout->latsize);
  std::free(layout);
}

DML_SiteList* create_sitelist(const DML_Layout* layout, int volfmt, int serpar, const char* who) {
  const int me = layout->this_node;
  DML_SiteList* sites = DML_init_sitelist(volfmt, serpar, layout);
  if (sites == nullptr) {
    recordio_report("%s(%d): Error creating the sitelist structure\n", who, me);
  } else if (DML_fill_sitelist(sites, volfmt, serpar, layout) != 0) {
    recordio_report("%s(%d): Error building the site list\n", who, me);
    // A list that was created but not filled is released here, so a failure hands the caller only
    // a null pointer.
    DML_free_sitelist(sites);
    sites = nullptr;
  }
  if (sites == nullptr) recordio_report("%s(%d): error creating sitelist\n", who, me);
  return sites;
}

bool datum_size_agrees(const VORN_RecordInfo* info, size_t datum_size) {
  // Both ints are widened before multiplying, so 65536 x 65536 gives 2^32 and not an int overflow.
  // A typesize of 72 with a datacount of 4 agrees with 288; a product of 0 never agrees.
  const int64_t bytes = static_cast<int64_t>(VORN_get_typesize(info)) *
                        static_cast<int64_t>(VORN_get_datacount(info));
  return bytes > 0 && static_cast<uint64_t>(bytes) == datum_size;
}

int count_failures(bool failed) {
  // Exactly 0 or 1 goes into the sum, so the total is the number of failing nodes.
  int n = failed ? 1 : 0;
  DML_sum_int(&n);
  return n;
}

int master_int(int value, DML_Layout* layout) {
  int v = value;
  DML_broadcast_bytes(reinterpret_cast<char*>(&v), sizeof v, layout->this_node,
                      layout->master_io_node);
  return v;
}

void broadcast_string(VORN_String* s, DML_Layout* layout, const char* file) {
  const int me = layout->this_node, master = layout->master_io_node;
  // Only the master's length counts; the 0 of the other nodes is replaced by the broadcast.
  uint64_t length = (me == master) ? VORN_string_length(s) : 0;
  DML_broadcast_bytes(reinterpret_cast<char*>(&length), sizeof length, me, master);
  // Tested after the broadcast, so each node judges the same length.
  if (length > static_cast<uint64_t>(INT_MAX))
    recordio_fail("VORN_broadcast_string", me, "text too long", file);
  // The other nodes need room before the bytes arrive; the master's string already holds the text.
  if (me != master) VORN_string_realloc(s, static_cast<size_t>(length));
  if (length > 0) DML_broadcast_bytes(VORN_string_ptr(s), static_cast<size_t>(length), me, master);
}

}  // namespace vorn_detail
