// Site order of lattice record files: lexicographic ranks, the site lists
// that say which sites a node writes or reads for one file and in which
// order, the I/O node of a node, and the check of a file's site-list record
// against the node's own list. Contracts in dml.h.
//   DML_lex_rank, DML_lex_coords, DML_lex_init, DML_lex_next
//   DML_init_sitelist, DML_fill_sitelist (multifile, partition),
//   DML_count_partition_sitelist, DML_free_sitelist, DML_compare_sitelists,
//   DML_init_site_loop, DML_next_site_loop
//   DML_my_ionode, DML_site_ionode, DML_site_position, DML_io_node,
//   DML_master_io_node, DML_read_sitelist
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dml.h"
#include "kiv.h"
#include "recordio_report.h"

// Maps lattice sites to lexicographic ranks and back, and decides which ranks a node handles for a
// file and in what order. A site list is made by DML_init_sitelist, which sets the count, then
// filled by DML_fill_sitelist, and only then walked with DML_init_site_loop and DML_next_site_loop
// or checked against a file by DML_read_sitelist. The volume format, with the serial or parallel
// flag, selects between a plain run of ranks and an explicit list. The same codes select a site's
// I/O node and its position, so all these choices must stay in step.
uint32_t DML_lex_rank(const int coords[], int latdim, const int latsize[]) {
  uint64_t rank = 0;
  // Runs from the last dimension down, so coordinate 0 varies fastest. With latsize {4,4,2} and
  // coords {1,2,1} the rank goes 1, then 1*4+2 = 6, then 6*4+1 = 25.
  for (int d = latdim - 1; d >= 0; --d)
    rank = rank * static_cast<uint64_t>(latsize[d]) + static_cast<uint64_t>(coords[d]);
  return static_cast<uint32_t>(rank);
}

// Inverse of DML_lex_rank: peels off dimension 0 first by remainder and division. With latsize
// {4,4,2}, rank 25 gives 1 (6 left), 2 (1 left), then 1.
void DML_lex_coords(int coords[], int latdim, const int latsize[], uint32_t rank) {
  uint32_t r = rank;
  for (int d = 0; d < latdim; ++d) {
    uint32_t L = static_cast<uint32_t>(latsize[d]);
    coords[d] = static_cast<int>(r % L);
    r /= L;
  }
}

void DML_lex_init(int coords[], int latdim) {
  for (int d = 0; d < latdim; ++d) coords[d] = 0;
}

// Steps to the site of the next rank, like an odometer: a coordinate that reaches its extent goes
// back to 0 and carries into the next. With latsize {4,4,2}, {3,0,0} becomes {0,1,0}. After the
// last site it returns 0 and leaves the coordinates all zero.
int DML_lex_next(int coords[], int latdim, const int latsize[]) {
  for (int d = 0; d < latdim; ++d) {
    if (++coords[d] < latsize[d]) return 1;
    coords[d] = 0;
  }
  return 0;
}

// ---- Site lists ---------------------------------------------------------------------

size_t DML_count_partition_sitelist(DML_SiteList* sites, const DML_Layout* layout) {
  int my_io = layout->ionode(layout->this_node);
  size_t count = 0;
  int nodes = 0;
  for (int node = 0; node < layout->number_of_nodes; ++node) {
    // Nodes with the same I/O node as this one form its partition, and this node counts itself.
    if (layout->ionode(node) != my_io) continue;
    ++nodes;
    count += static_cast<size_t>(layout->num_sites(node));
  }
  // A side effect besides the returned count: the number of nodes in the partition, which replaces
  // the 1 set by DML_init_sitelist.
  sites->number_of_my_ionodes = nodes;
  return count;
}

DML_SiteList* DML_init_sitelist(int volfmt, int serpar, const DML_Layout* layout) {
  // Zeroed memory leaves list null, so DML_fill_sitelist and DML_free_sitelist can free it even if
  // it was never filled.
  auto* sites = static_cast<DML_SiteList*>(std::calloc(1, sizeof(DML_SiteList)));
  if (sites == nullptr) {
    recordio_report("%s: Can't allocate small sitelist structure\n", "DML_init_sitelist");
    return nullptr;
  }
  sites->number_of_my_ionodes = 1;
  if (volfmt == DML_SINGLEFILE && serpar == DML_SERIAL) {
    // One node handles the whole lattice in rank order, so the ranks 0 to volume - 1 are counted
    // up and no list is stored.
    sites->use_list = 0;
    sites->first = 0;
    sites->number_of_io_sites = layout->volume;
  } else if (volfmt == DML_MULTIFILE) {
    sites->use_list = 1;
    sites->number_of_io_sites = layout->sites_on_node;
  } else if (volfmt == DML_PARTFILE || volfmt == DML_SINGLEFILE) {
    // A single file reaches this branch only when it is not serial; it is then divided by
    // partitions just as partition files are.
    sites->use_list = 1;
    sites->number_of_io_sites = DML_count_partition_sitelist(sites, layout);
  } else {
    recordio_report("%s(%d): bad volume format code = %d\n", "DML_init_sitelist", layout->this_node,
                    volfmt);
    std::free(sites);
    return nullptr;
  }
  return sites;
}

// Lists the ranks in the order of the node's own site index, unsorted. Entry i is the site with
// index i, which is why DML_site_position can answer with node_index for this format.
int DML_fill_multifile_sitelist(DML_SiteList* sites, const DML_Layout* layout) {
  int* coords =
      DML_allocate_coords(layout->latdim, "DML_fill_multifile_sitelist", layout->this_node);
  if (coords == nullptr) return 1;
  for (size_t i = 0; i < sites->number_of_io_sites; ++i) {
    layout->get_coords(coords, layout->this_node, static_cast<int>(i));
    sites->list[i] = DML_lex_rank(coords, layout->latdim, layout->latsize);
  }
  std::free(coords);
  return 0;
}

int DML_fill_partition_sitelist(DML_SiteList* sites, const DML_Layout* layout) {
  int* coords =
      DML_allocate_coords(layout->latdim, "DML_fill_partition_sitelist", layout->this_node);
  if (coords == nullptr) return 1;
  int my_io = layout->ionode(layout->this_node);
  size_t k = 0;
  bool overflow = false;
  for (int node = 0; node < layout->number_of_nodes && !overflow; ++node) {
    if (layout->ionode(node) != my_io) continue;
    int n = layout->num_sites(node);
    for (int i = 0; i < n; ++i) {
      // The list was sized from an earlier count, so a layout that now yields more sites must stop
      // here before writing past its end. Too few sites are caught after the loop.
      if (k >= sites->number_of_io_sites) {
        overflow = true;
        break;
      }
      layout->get_coords(coords, node, i);
      sites->list[k++] = DML_lex_rank(coords, layout->latdim, layout->latsize);
    }
  }
  std::free(coords);
  if (overflow || k != sites->number_of_io_sites) {
    recordio_report("%s(%d) Internal error. Can't count I/O sites\n", "DML_fill_partition_sitelist",
                    layout->this_node);
    return 1;
  }
  // Sites were gathered node by node; ascending rank order is what the binary search in
  // DML_site_position relies on.
  std::sort(sites->list, sites->list + k);
  return 0;
}

int DML_fill_sitelist(DML_SiteList* sites, int volfmt, int serpar, const DML_Layout* layout) {
  if (sites == nullptr) return 1;
  if (!sites->use_list) return 0;
  size_t n = sites->number_of_io_sites;
  if (n > SIZE_MAX / sizeof(uint32_t)) return 1;
  // Drops an earlier list, so the same structure can be filled again.
  std::free(sites->list);
  // An empty list still asks for one byte, because malloc(0) may return null and would look like a
  // failure.
  sites->list = static_cast<uint32_t*>(std::malloc(n ? n * sizeof(uint32_t) : 1));
  if (sites->list == nullptr) {
    recordio_report("%s(%d): Can't malloc sitelist\n", "DML_fill_sitelist", layout->this_node);
    return 1;
  }
  if (volfmt == DML_MULTIFILE) return DML_fill_multifile_sitelist(sites, layout);
  if (volfmt == DML_PARTFILE || (volfmt == DML_SINGLEFILE && serpar == DML_PARALLEL))
    return DML_fill_partition_sitelist(sites, layout);
  recordio_report("%s(%d): bad volume format code = %d\n", "DML_fill_sitelist", layout->this_node,
                  volfmt);
  return 1;
}

void DML_free_sitelist(DML_SiteList* sites) {
  if (sites == nullptr) return;
  std::free(sites->list);
  std::free(sites);
}

int DML_compare_sitelists(const uint32_t* a, const uint32_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return 1;
  return 0;
}

// Returns the first rank. An empty list also gives 0, the same as a real rank 0, so the caller has
// to look at number_of_io_sites first.
uint32_t DML_init_site_loop(DML_SiteList* sites) {
  sites->current_index = 0;
  if (sites->use_list)
    sites->current_rank = sites->number_of_io_sites ? sites->list[0] : 0;
  else
    sites->current_rank = sites->first;
  return sites->current_rank;
}

int DML_next_site_loop(uint32_t* rank, DML_SiteList* sites) {
  // Adding 1 to the index, rather than subtracting from the count, keeps an empty list from
  // wrapping round. With 3 sites, two calls succeed and the third returns 0, leaving *rank as it
  // was.
  if (sites->current_index + 1 >= sites->number_of_io_sites) return 0;
  ++sites->current_index;
  if (sites->use_list)
    sites->current_rank = sites->list[sites->current_index];
  else
    ++sites->current_rank;
  *rank = sites->current_rank;
  return 1;
}

// ---- I/O nodes and positions ---------------------------------------------------------

int DML_io_node(int node) { return KIV_io_node(node); }
int DML_master_io_node() { return KIV_master_io_node(); }

int DML_my_ionode(int volfmt, int serpar, const DML_Layout* layout) {
  if (volfmt == DML_SINGLEFILE)
    return serpar == DML_SERIAL ? layout->master_io_node : layout->this_node;
  if (volfmt == DML_MULTIFILE) return layout->this_node;
  if (volfmt == DML_PARTFILE) return layout->ionode(layout->this_node);
  recordio_report("DML_my_ionode: Bad volfmt code %d\n", volfmt);
  return 0;
}

// Gives for any owner what DML_my_ionode gives for this node, in the three known formats.
int DML_site_ionode(int owner, int volfmt, int serpar, const DML_Layout* layout) {
  if (volfmt == DML_SINGLEFILE) return serpar == DML_SERIAL ? layout->master_io_node : owner;
  if (volfmt == DML_MULTIFILE) return owner;
  return layout->ionode(owner);
}

// Position of a site's datum, counted in sites, within the file this node handles, or -1 if the
// site does not belong there.
int64_t DML_site_position(uint32_t rank, int volfmt, const DML_SiteList* sites,
                          const DML_Layout* layout) {
  if (rank >= layout->volume) return -1;
  if (volfmt == DML_SINGLEFILE) return rank;
  if (volfmt == DML_MULTIFILE) {
    int coords[16];
    if (layout->latdim > 16) return -1;
    DML_lex_coords(coords, layout->latdim, layout->latsize, rank);
    if (layout->node_number(coords) != layout->this_node) return -1;
    return layout->node_index(coords);
  }
  if (sites == nullptr || !sites->use_list) return -1;
  const uint32_t* begin = sites->list;
  const uint32_t* end = begin + sites->number_of_io_sites;
  // Finds the first entry not below rank, which still has to be compared. In {2,5,9}, rank 5 gives
  // position 1, while rank 6 lands on 9 and gives -1.
  const uint32_t* at = std::lower_bound(begin, end, rank);
  if (at == end || *at != rank) return -1;
  return at - begin;
}

// ---- Site-list record of a file --------------------------------------------------------

int DML_read_sitelist(DML_SiteList* sites, LRL_InFile* fr, const DML_Layout* layout,
                      const char** type) {
  static const char* who = "DML_read_sitelist";
  const int me = layout->this_node;
  // Without a list no record is read, the file stays where it is and *type is not set.
  if (!sites->use_list) return 0;
  uint64_t rec_size = 0;
  const char* found_type = nullptr;
  int status = 0;
  LRL_InRecord* rr = LRL_open_read_record(fr, &rec_size, &found_type, &status);
  if (rr == nullptr) return 1;
  // Set before the checks, so the caller learns the type even when the record is then refused.
  if (type) *type = found_type;
  const uint64_t expected = static_cast<uint64_t>(sites->number_of_io_sites) * 4u;
  if (!layout->discover_dims_mode && rec_size != expected) {
    recordio_report_file(LRL_file_name(fr),
                         "%s(%d): sitelist size mismatch: found %lu expected %lu lime type %s\n",
                         who, me, static_cast<unsigned long>(rec_size),
                         static_cast<unsigned long>(expected), found_type ? found_type : "");
    recordio_report("%s(%d): latdim = %d\n", who, me, layout->latdim);
    LRL_close_read_record(rr);
    return 1;
  }
  // In dimension discovery the size comes from the file alone; the LIME
  // reader has already bounded it by what the file holds.
  if (rec_size % 4 != 0 || rec_size > SIZE_MAX) {
    LRL_close_read_record(rr);
    return 1;
  }
  size_t n = static_cast<size_t>(rec_size / 4);
  auto* inputlist = static_cast<uint32_t*>(std::malloc(n ? n * 4 : 1));
  if (inputlist == nullptr) {
    recordio_report_file(LRL_file_name(fr), "%s(%d): Can't malloc sitelist\n", who, me);
    LRL_close_read_record(rr);
    return 1;
  }
  uint64_t got = LRL_read_bytes(rr, reinterpret_cast<char*>(inputlist), rec_size);
  LRL_close_read_record(rr);
  if (got != rec_size) {
    recordio_report_file(LRL_file_name(fr), "%s(%d): bytes read %lu != expected rec_size %lu\n",
                         who, me, static_cast<unsigned long>(got),
                         static_cast<unsigned long>(rec_size));
    std::free(inputlist);
    return 1;
  }
  // Ranks are stored big-endian in the file, so a little-endian node reverses them before
  // comparing.
  if (!DML_big_endian()) DML_byterevn(reinterpret_cast<char*>(inputlist), rec_size, 4);
  // The size check has already shown that inputlist holds number_of_io_sites ranks, so the
  // comparison stays in bounds. Order counts as well as content. In dimension discovery the record
  // is read through but not compared.
  if (!layout->discover_dims_mode &&
      DML_compare_sitelists(sites->list, inputlist, sites->number_of_io_sites) != 0) {
    recordio_report_file(LRL_file_name(fr), "%s(%d): sitelist does not conform to I/O layout.\n",
                         who, me);
    std::free(inputlist);
    return 1;
  }
  std::free(inputlist);
  return 0;
}
