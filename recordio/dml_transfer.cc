// Field and global data between the nodes' memory and a record of a
// lattice record file; contracts in dml.h.
//   DML_partition_out, DML_partition_in     a node's site list, in list order
//   DML_multifile_out, DML_multifile_in     a node's own sites, no messages
//   DML_global_out, DML_global_in           one datum for the whole lattice
//   DML_partition_open_out .. close_out     single sites at their places
//   DML_partition_open_in .. close_in
//
// The bulk transfers walk the site list in lock step on every node that
// shares it. Consecutive sites with one owner, up to the end of the I/O
// node's buffer, form a run: the owner fills the run's data with the get
// callback (or takes them with put) and the run travels between owner and
// I/O node as one message. Since the I/O node writes or reads its buffer
// only at whole multiples of its capacity and at the end of the list, every
// node can find the same runs from the list alone. The I/O node puts each
// datum into big-endian order and folds it into the checksum after it
// arrives (writing); the owner folds the file bytes into the checksum
// before it converts them (reading).
//
// Set-up failures (memory, a datum or word size that cannot be moved) are
// agreed over all nodes, which then return 0 together. Failures in the
// middle of a transfer (short write or read, failed seek) end the job
// through recordio_fatal with status 1: the other nodes would otherwise wait
// for data that never come, and the file would look whole.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dml.h"
#include "recordio_report.h"

namespace {

// Ends the job (status 1) after "<who>(<node>) <what>", the record's file
// and a line end: a failure in the middle of a transfer.
[[noreturn]] void transfer_fatal(const char* who, int node, const char* what, const char* file) {
  recordio_fatal_file(file, 1, "%s(%d) %s\n", who, node, what);
}

// A failed read or seek of the file in the middle of a transfer: the read
// error line, then the fatal one.
[[noreturn]] void read_fatal(const char* who, int node, const char* file) {
  recordio_report_file(file, "%s(%d) read error\n", who, node);
  transfer_fatal(who, node, "DML_seek_read_buf returns error", file);
}

// Writes (reads) `bytes` bytes of the record, fatal when fewer move.
void write_block(LRL_OutRecord* rec, const char* data, uint64_t bytes, const char* who, int me) {
  if (LRL_write_bytes(rec, data, bytes) != bytes)
    transfer_fatal(who, me, "write error", LRL_file_name(rec));
}
void read_block(LRL_InRecord* rec, char* data, uint64_t bytes, const char* who, int me) {
  if (LRL_read_bytes(rec, data, bytes) != bytes) read_fatal(who, me, LRL_file_name(rec));
}

// Buffers of one bulk transfer, allocated on every node.
struct Buffers {
  char* data = nullptr;
  char* scratch = nullptr;
  int* coords = nullptr;
  size_t capacity = 0;  // sites
  ~Buffers() {
    std::free(data);
    std::free(scratch);
    std::free(coords);
  }
};

// Allocates the buffers and agrees with every node whether all of them
// succeeded; false when any node failed (each prints its own reason).
bool setup(Buffers* b, const char* who, const char* bufname, size_t datum_size, int word_size,
           int serpar, const DML_Layout* layout) {
  const int me = layout->this_node;
  int bad = 0;
  if (datum_size == 0 || datum_size > static_cast<size_t>(INT_MAX) ||
      (word_size != 4 && word_size != 8) || datum_size % static_cast<size_t>(word_size) != 0) {
    recordio_report("%s(%d): can't move a datum of %zu bytes in words of %d bytes\n", who, me,
                    datum_size, word_size);
    bad = 1;
  } else {
    b->capacity = serpar == DML_PARALLEL ? 1 : DML_max_buf_sites(datum_size, 1);
    // The buffer holds at most max(DML_BUF_BYTES, datum_size) bytes.
    b->data = static_cast<char*>(std::malloc(b->capacity * datum_size));
    if (b->data == nullptr) {
      recordio_report("%s(%d) can't malloc %s\n", who, me, bufname);
      bad = 1;
    }
    b->scratch = static_cast<char*>(std::calloc(4, 1));
    if (!bad && b->scratch == nullptr) {
      recordio_report("%s(%d) can't malloc scratch_buf\n", who, me);
      bad = 1;
    }
    if (!bad) {
      b->coords = DML_allocate_coords(layout->latdim, who, me);
      if (b->coords == nullptr) bad = 1;
    }
  }
  DML_sum_int(&bad);
  return bad == 0;
}

// The checksum started, and the buffer (whole sites, up to DML_BUF_BYTES)
// and coordinates of a transfer of this node's own sites; no agreement
// between nodes. False after "<who>(<node>)<no_buffer>" when the buffer
// can't be had, or after the line of DML_allocate_coords.
bool own_sites_setup(Buffers* b, const char* who, const char* no_buffer, size_t datum_size,
                     const DML_Layout* layout, DML_Checksum* checksum) {
  const int me = layout->this_node;
  DML_checksum_init(checksum);
  b->capacity = DML_max_buf_sites(datum_size, 1);
  b->data = b->capacity ? static_cast<char*>(std::malloc(b->capacity * datum_size)) : nullptr;
  b->coords = DML_allocate_coords(layout->latdim, who, me);
  if (b->data == nullptr) recordio_report("%s(%d)%s\n", who, me, no_buffer);
  return b->data != nullptr && b->coords != nullptr;
}

// Site i of this node's own sites: its coordinates into b->coords, and its
// lexicographic rank.
uint32_t own_rank(Buffers* b, size_t i, const DML_Layout* layout) {
  layout->get_coords(b->coords, layout->this_node, static_cast<int>(i));
  return DML_lex_rank(b->coords, layout->latdim, layout->latsize);
}

uint32_t rank_at(const DML_SiteList* sites, size_t k) {
  return sites->use_list ? sites->list[k] : sites->first + static_cast<uint32_t>(k);
}

int owner_of(uint32_t rank, int* coords, const DML_Layout* layout) {
  DML_lex_coords(coords, layout->latdim, layout->latsize, rank);
  return layout->node_number(coords);
}

size_t index_of(uint32_t rank, int* coords, const DML_Layout* layout) {
  DML_lex_coords(coords, layout->latdim, layout->latsize, rank);
  return static_cast<size_t>(layout->node_index(coords));
}

// The run starting at list position k, whose owner is `owner`: its length,
// and the owner of the site after it (-1 at the end of the list).
size_t run_length(const DML_SiteList* sites, size_t k, int owner, size_t capacity, int* coords,
                  const DML_Layout* layout, int* next_owner) {
  const size_t n = sites->number_of_io_sites;
  size_t m = 1;
  *next_owner = -1;
  while (k + m < n) {
    int o = owner_of(rank_at(sites, k + m), coords, layout);
    if (o != owner || (k + m) % capacity == 0) {
      *next_owner = o;
      break;
    }
    ++m;
  }
  return m;
}

void to_file_order(char* datum, size_t datum_size, int word_size) {
  if (!DML_big_endian()) DML_byterevn(datum, datum_size, word_size);
}

void write_at(LRL_OutRecord* rec, const char* datum, size_t datum_size, int64_t position,
              const char* who, int me) {
  if (position < 0) transfer_fatal(who, me, "site is not in this node's file", LRL_file_name(rec));
  if (LRL_seek_write_record(rec, static_cast<off_t>(position) * static_cast<off_t>(datum_size)) !=
      0)
    transfer_fatal(who, me, "seek error", LRL_file_name(rec));
  write_block(rec, datum, datum_size, who, me);
}

void read_at(LRL_InRecord* rec, char* datum, size_t datum_size, int64_t position, const char* who,
             int me) {
  if (position < 0) transfer_fatal(who, me, "site is not in this node's file", LRL_file_name(rec));
  if (LRL_seek_read_record(rec, static_cast<off_t>(position) * static_cast<off_t>(datum_size)) !=
      0)
    read_fatal(who, me, LRL_file_name(rec));
  read_block(rec, datum, datum_size, who, me);
}

}  // namespace

// ---- Field data through a site list -----------------------------------------------

uint64_t DML_partition_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                           int word_size, void* arg, DML_Layout* layout, DML_SiteList* sites,
                           int volfmt, int serpar, DML_Checksum* checksum) {
  static const char* who = "DML_partition_out";
  const int me = layout->this_node;
  Buffers b;
  if (!setup(&b, who, "outbuf", datum_size, word_size, serpar, layout)) return 0;
  DML_checksum_init(checksum);
  const size_t n = sites->number_of_io_sites;
  const size_t cap = b.capacity;
  int previous = DML_my_ionode(volfmt, serpar, layout);
  uint64_t nbytes = 0;
  int owner = n ? owner_of(rank_at(sites, 0), b.coords, layout) : -1;
  for (size_t k = 0; k < n;) {
    const int io = DML_site_ionode(owner, volfmt, serpar, layout);
    int next_owner;
    const size_t m = run_length(sites, k, owner, cap, b.coords, layout, &next_owner);
    if (owner != previous) {
      DML_clear_to_send(b.scratch, 4, io, owner);
      previous = owner;
    }
    char* slot = (me == io) ? b.data + datum_size * (k % cap) : b.data;
    if (me == owner)
      for (size_t j = 0; j < m; ++j)
        get(slot + j * datum_size, index_of(rank_at(sites, k + j), b.coords, layout), count, arg);
    if (owner != io) DML_route_bytes(slot, static_cast<int>(m * datum_size), owner, io);
    if (me == io) {
      for (size_t j = 0; j < m; ++j) {
        char* datum = slot + j * datum_size;
        to_file_order(datum, datum_size, word_size);
        DML_checksum_accum(checksum, rank_at(sites, k + j), datum, datum_size);
        if (serpar == DML_PARALLEL)
          write_at(lrl_rw, datum, datum_size, rank_at(sites, k + j), who, me);
      }
      if (serpar == DML_SERIAL && ((k + m) % cap == 0 || k + m == n)) {
        write_block(lrl_rw, b.data, static_cast<uint64_t>((k + m - 1) % cap + 1) * datum_size,
                    who, me);
      }
      nbytes += static_cast<uint64_t>(m) * datum_size;
    }
    k += m;
    owner = next_owner;
  }
  return nbytes;
}

uint64_t DML_partition_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                          int word_size, void* arg, DML_Layout* layout, DML_SiteList* sites,
                          int volfmt, int serpar, DML_Checksum* checksum) {
  static const char* who = "DML_partition_in";
  const int me = layout->this_node;
  Buffers b;
  if (!setup(&b, who, "inbuf", datum_size, word_size, serpar, layout)) return 0;
  DML_checksum_init(checksum);
  const size_t n = sites->number_of_io_sites;
  const size_t cap = b.capacity;
  uint64_t nbytes = 0;
  int owner = n ? owner_of(rank_at(sites, 0), b.coords, layout) : -1;
  for (size_t k = 0; k < n;) {
    const int io = DML_site_ionode(owner, volfmt, serpar, layout);
    int next_owner;
    const size_t m = run_length(sites, k, owner, cap, b.coords, layout, &next_owner);
    char* slot = b.data;
    if (me == io) {
      if (serpar == DML_SERIAL) {
        if (k % cap == 0) {
          const size_t fill = (n - k < cap) ? n - k : cap;
          read_block(lrl_rr, b.data, static_cast<uint64_t>(fill) * datum_size, who, me);
        }
        slot = b.data + datum_size * (k % cap);
      } else {
        read_at(lrl_rr, slot, datum_size, rank_at(sites, k), who, me);
      }
      nbytes += static_cast<uint64_t>(m) * datum_size;
    }
    if (owner != io) DML_route_bytes(slot, static_cast<int>(m * datum_size), io, owner);
    if (me == owner) {
      for (size_t j = 0; j < m; ++j) {
        char* datum = slot + j * datum_size;
        const uint32_t rank = rank_at(sites, k + j);
        DML_checksum_accum(checksum, rank, datum, datum_size);
        to_file_order(datum, datum_size, word_size);
        put(datum, index_of(rank, b.coords, layout), count, arg);
      }
    }
    k += m;
    owner = next_owner;
  }
  return nbytes;
}

// ---- A node's own sites -----------------------------------------------------------------

uint64_t DML_multifile_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                           int word_size, void* arg, DML_Layout* layout, DML_Checksum* checksum) {
  static const char* who = "DML_multifile_out";
  Buffers b;
  if (!own_sites_setup(&b, who, ": Can't malloc lbuf", datum_size, layout, checksum)) return 0;
  const size_t n = layout->sites_on_node;
  uint64_t nbytes = 0;
  for (size_t i = 0; i < n; ++i) {
    char* datum = b.data + datum_size * (i % b.capacity);
    get(datum, i, count, arg);
    to_file_order(datum, datum_size, word_size);
    DML_checksum_accum(checksum, own_rank(&b, i, layout), datum, datum_size);
    if ((i + 1) % b.capacity == 0 || i + 1 == n) {
      const uint64_t bytes = static_cast<uint64_t>(i % b.capacity + 1) * datum_size;
      write_block(lrl_rw, b.data, bytes, who, layout->this_node);
      nbytes += bytes;
    }
  }
  return nbytes;
}

uint64_t DML_multifile_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                          int word_size, void* arg, DML_Layout* layout, DML_Checksum* checksum) {
  static const char* who = "DML_multifile_in";
  Buffers b;
  if (!own_sites_setup(&b, who, " can't malloc inbuf", datum_size, layout, checksum)) return 0;
  const size_t n = layout->sites_on_node;
  uint64_t nbytes = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i % b.capacity == 0) {
      const size_t fill = (n - i < b.capacity) ? n - i : b.capacity;
      const uint64_t bytes = static_cast<uint64_t>(fill) * datum_size;
      read_block(lrl_rr, b.data, bytes, who, layout->this_node);
      nbytes += bytes;
    }
    char* datum = b.data + datum_size * (i % b.capacity);
    DML_checksum_accum(checksum, own_rank(&b, i, layout), datum, datum_size);
    to_file_order(datum, datum_size, word_size);
    put(datum, i, count, arg);
  }
  return nbytes;
}

// ---- Global data ------------------------------------------------------------------------

int DML_global_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                   int word_size, void* arg, DML_Layout* layout, int, DML_Checksum* checksum) {
  static const char* who = "DML_global_out";
  const int me = layout->this_node;
  DML_checksum_init(checksum);
  if (datum_size == 0 || datum_size > static_cast<size_t>(INT_MAX)) return 0;
  char* buf = static_cast<char*>(std::malloc(datum_size));
  if (buf == nullptr) {
    recordio_report("%s(%d) can't malloc buf\n", who, me);
    return 0;
  }
  int nbytes = 0;
  if (me == layout->master_io_node) {
    get(buf, 0, count, arg);
    to_file_order(buf, datum_size, word_size);
    DML_checksum_accum(checksum, 0, buf, datum_size);
    write_block(lrl_rw, buf, datum_size, who, me);
    nbytes = static_cast<int>(datum_size);
  }
  std::free(buf);
  return nbytes;
}

int DML_global_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                  int word_size, void* arg, DML_Layout* layout, int, int broadcast_flag,
                  DML_Checksum* checksum) {
  static const char* who = "DML_global_in";
  const int me = layout->this_node;
  DML_checksum_init(checksum);
  int bad = 0;
  char* buf = nullptr;
  if (datum_size == 0 || datum_size > static_cast<size_t>(INT_MAX)) {
    bad = 1;
  } else if ((buf = static_cast<char*>(std::malloc(datum_size))) == nullptr) {
    recordio_report("%s(%d) can't malloc buf\n", who, me);
    bad = 1;
  }
  // Other nodes wait for the master's datum: all must know that all can.
  if (broadcast_flag) DML_sum_int(&bad);
  if (bad) {
    std::free(buf);
    return 0;
  }
  int nbytes = 0;
  const int master = layout->master_io_node;
  if (me == master) {
    if (LRL_read_bytes(lrl_rr, buf, datum_size) != datum_size) {
      recordio_report_file(LRL_file_name(lrl_rr), "%s(%d) read error\n", who, me);
      transfer_fatal(who, me, "short read of the global datum", LRL_file_name(lrl_rr));
    }
    DML_checksum_accum(checksum, 0, buf, datum_size);
    to_file_order(buf, datum_size, word_size);
    nbytes = static_cast<int>(datum_size);
  }
  if (broadcast_flag) {
    DML_broadcast_bytes(buf, datum_size, me, master);
    put(buf, 0, count, arg);
  } else if (me == master) {
    put(buf, 0, count, arg);
  }
  std::free(buf);
  return nbytes;
}

// ---- Single sites ------------------------------------------------------------------------

namespace {

// The set-up shared by the single-site writer and reader (Handle is
// DML_RecordWriter or DML_RecordReader; `buffer` and `list_sites` name the
// members that differ): the handle with its one-datum buffer, coordinates,
// checksum, I/O node and site count. Null after
// "<who>(<node>): No space for <handle>", "<who>(<node>): can't move a
// datum of <n> bytes", "<who>(<node>) can't malloc <buffer name>" or the
// line of DML_allocate_coords.
template <typename Handle>
Handle* open_sites(char* Handle::*buffer, size_t Handle::*list_sites, const char* who,
                   const char* handle, const char* buffer_name, size_t datum_size, size_t buf_sites,
                   const DML_Layout* layout, const DML_SiteList* sites, int volfmt, int serpar,
                   DML_Checksum* checksum) {
  const int me = layout->this_node;
  auto* dr = static_cast<Handle*>(std::calloc(1, sizeof(Handle)));
  if (dr == nullptr) {
    recordio_report("%s(%d): No space for %s\n", who, me, handle);
    return nullptr;
  }
  // A datum travels as one message, whose size is an int.
  if (datum_size > static_cast<size_t>(INT_MAX)) {
    recordio_report("%s(%d): can't move a datum of %zu bytes\n", who, me, datum_size);
    std::free(dr);
    return nullptr;
  }
  char* data = datum_size ? static_cast<char*>(std::malloc(datum_size)) : nullptr;
  if (data == nullptr) {
    recordio_report("%s(%d) can't malloc %s\n", who, me, buffer_name);
    std::free(dr);
    return nullptr;
  }
  dr->coords = DML_allocate_coords(layout->latdim, who, me);
  if (dr->coords == nullptr) {
    std::free(data);
    std::free(dr);
    return nullptr;
  }
  dr->*buffer = data;
  dr->buf = data;
  dr->datum_size = datum_size;
  DML_checksum_init(&dr->checksum);
  if (checksum) DML_checksum_init(checksum);
  dr->my_io_node = DML_my_ionode(volfmt, serpar, layout);
  dr->current_node = dr->my_io_node;
  dr->max_buf_sites = buf_sites ? buf_sites : DML_max_buf_sites(datum_size, 1);
  dr->*list_sites = sites ? sites->number_of_io_sites : 0;
  dr->volfmt = volfmt;
  dr->serpar = serpar;
  dr->sites = sites;
  return dr;
}

// Every site of the list in turn through the single-site call `one` (the
// writer's or the reader's); 1 at the first failure, else 0.
template <typename Handle, typename Callback>
int every_site(int (*one)(Handle*, Callback, uint32_t, int, size_t, int, void*, DML_Layout*),
               Handle* dr, Callback callback, int count, size_t datum_size, int word_size,
               void* arg, DML_Layout* layout, const DML_SiteList* sites) {
  for (size_t k = 0; k < sites->number_of_io_sites; ++k)
    if (one(dr, callback, rank_at(sites, k), count, datum_size, word_size, arg, layout) != 0)
      return 1;
  return 0;
}

// Frees a handle of open_sites (null accepted: 0); returns its byte count.
template <typename Handle>
uint64_t close_sites(Handle* dr, char* Handle::*buffer) {
  if (dr == nullptr) return 0;
  const uint64_t nbytes = dr->nbytes;
  std::free(dr->*buffer);
  std::free(dr->coords);
  std::free(dr);
  return nbytes;
}

}  // namespace

DML_RecordWriter* DML_partition_open_out(LRL_OutRecord* lrl_rw, size_t datum_size, size_t buf_sites,
                                         DML_Layout* layout, DML_SiteList* sites, int volfmt,
                                         int serpar, DML_Checksum* checksum) {
  auto* dr = open_sites(&DML_RecordWriter::outbuf, &DML_RecordWriter::max_dest_sites,
                        "DML_partition_open_out", "DML_RecordWriter", "outbuf", datum_size,
                        buf_sites, layout, sites, volfmt, serpar, checksum);
  if (dr != nullptr) dr->lrl_rw = lrl_rw;
  return dr;
}

int DML_partition_sitedata_out(DML_RecordWriter* dr, DML_get_func get, uint32_t rank, int count,
                               size_t datum_size, int word_size, void* arg, DML_Layout* layout) {
  static const char* who = "DML_partition_sitedata_out";
  const int me = layout->this_node;
  if (rank >= layout->volume || datum_size != dr->datum_size) return 1;
  const int owner = owner_of(rank, dr->coords, layout);
  const int io = DML_site_ionode(owner, dr->volfmt, dr->serpar, layout);
  if (owner != dr->current_node) {
    char permission[4] = {0, 0, 0, 0};
    DML_clear_to_send(permission, 4, io, owner);
    dr->current_node = owner;
  }
  if (me == owner) get(dr->outbuf, static_cast<size_t>(layout->node_index(dr->coords)), count, arg);
  if (owner != io) DML_route_bytes(dr->outbuf, static_cast<int>(datum_size), owner, io);
  if (me == io) {
    to_file_order(dr->outbuf, datum_size, word_size);
    DML_checksum_accum(&dr->checksum, rank, dr->outbuf, datum_size);
    write_at(dr->lrl_rw, dr->outbuf, datum_size,
             DML_site_position(rank, dr->volfmt, dr->sites, layout), who, me);
    dr->nbytes += datum_size;
  }
  ++dr->isite;
  return 0;
}

int DML_partition_allsitedata_out(DML_RecordWriter* dr, DML_get_func get, int count,
                                  size_t datum_size, int word_size, void* arg, DML_Layout* layout,
                                  DML_SiteList* sites) {
  return every_site(DML_partition_sitedata_out, dr, get, count, datum_size, word_size, arg, layout,
                    sites);
}

uint64_t DML_partition_close_out(DML_RecordWriter* dr) {
  return close_sites(dr, &DML_RecordWriter::outbuf);
}

DML_RecordReader* DML_partition_open_in(LRL_InRecord* lrl_rr, size_t datum_size, size_t buf_sites,
                                        DML_Layout* layout, DML_SiteList* sites, int volfmt,
                                        int serpar, DML_Checksum* checksum) {
  auto* dr = open_sites(&DML_RecordReader::inbuf, &DML_RecordReader::max_send_sites,
                        "DML_partition_open_in", "DML_RecordReader", "inbuf", datum_size, buf_sites,
                        layout, sites, volfmt, serpar, checksum);
  if (dr != nullptr) dr->lrl_rr = lrl_rr;
  return dr;
}

int DML_partition_sitedata_in(DML_RecordReader* dr, DML_put_func put, uint32_t rank, int count,
                              size_t datum_size, int word_size, void* arg, DML_Layout* layout) {
  static const char* who = "DML_partition_sitedata_in";
  const int me = layout->this_node;
  if (rank >= layout->volume || datum_size != dr->datum_size) return 1;
  const int owner = owner_of(rank, dr->coords, layout);
  const int io = DML_site_ionode(owner, dr->volfmt, dr->serpar, layout);
  if (me == io) {
    read_at(dr->lrl_rr, dr->inbuf, datum_size,
            DML_site_position(rank, dr->volfmt, dr->sites, layout), who, me);
    dr->nbytes += datum_size;
  }
  if (owner != io) DML_route_bytes(dr->inbuf, static_cast<int>(datum_size), io, owner);
  if (me == owner) {
    DML_checksum_accum(&dr->checksum, rank, dr->inbuf, datum_size);
    to_file_order(dr->inbuf, datum_size, word_size);
    put(dr->inbuf, static_cast<size_t>(layout->node_index(dr->coords)), count, arg);
  }
  dr->current_node = owner;
  ++dr->isite;
  return 0;
}

int DML_partition_allsitedata_in(DML_RecordReader* dr, DML_put_func put, int count,
                                 size_t datum_size, int word_size, void* arg, DML_Layout* layout,
                                 DML_SiteList* sites) {
  return every_site(DML_partition_sitedata_in, dr, put, count, datum_size, word_size, arg, layout,
                    sites);
}

uint64_t DML_partition_close_in(DML_RecordReader* dr) {
  return close_sites(dr, &DML_RecordReader::inbuf);
}
