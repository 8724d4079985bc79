// DML: the data-movement layer of lattice record files, between the record
// reader and writer (vorn.h) and the LIME record layer (lrl.h).
//
// It decides which node reads or writes which sites and in which order the
// sites stand in a file (site lists), moves each site's bytes between the
// node that holds the site and the node that does the file I/O, puts words
// into big-endian file order and back, and accumulates the record checksum.
// It also holds the small message operations the record layer and the
// data-parallel layer use: global sums and exclusive-or, broadcasts,
// blocking byte transfers, and the routing of bytes between two nodes,
// directly or hop by hop over a logical grid (DML_route_bytes).
//
// Every operation is entered by all nodes in the same order (SPMD) unless
// its comment says otherwise. A site is an opaque datum of datum_size bytes
// made of words of word_size bytes, fetched and stored by callbacks of the
// caller; it is never interpreted here.
//
// Failures of set-up (memory, bad codes, a site list that does not conform)
// are returned (0 bytes, 1, null) after a message on the standard error
// stream of the node that meets them (recordio_report.h), "<operation>(<node>): ...". A failure in
// the middle of a transfer (a failed message between nodes, a short write or read, a failed seek, a
// failed global reduction) cannot be reported without leaving other nodes waiting for data, and
// would leave a file that looks whole: it ends the job with status 1 after a message naming what
// failed. The messages about a record name its file (" (file PATH)", recordio_report.h).
#ifndef VELTRA_DML_H
#define VELTRA_DML_H

#include <cstddef>
#include <cstdint>

#include "lrl.h"

// Volume formats and modes.
enum {
  DML_SINGLEFILE = 0,  // one file, all sites in rank order
  DML_MULTIFILE = 1,   // one file per node, its own sites in on-node order
  DML_PARTFILE = 2     // one file per I/O node, its nodes' sites in rank order
};
enum { DML_SERIAL = 0, DML_PARALLEL = 1 };

// Bytes of site data an I/O node buffers before it writes or reads.
enum { DML_BUF_BYTES = 262144 };

// ---- Callbacks of the caller ----------------------------------------------------
// Node holding the site at coords (coords[0..latdim-1], direction 0 first).
typedef int (*DML_node_number_func)(const int coords[]);
// The site's index on the node that holds it.
typedef int (*DML_node_index_func)(const int coords[]);
// Coordinates of on-node index `index` of node `node`.
typedef void (*DML_coords_func)(int coords[], int node, int index);
// Number of sites held by node `node`.
typedef int (*DML_sites_func)(int node);
// The node that does the file I/O of node `node`.
typedef int (*DML_ionode_func)(int node);
// Site data: copies the datum of on-node site `index` into buf (get) or
// from buf into that site (put); count and arg are passed through from the
// caller unchanged. For global data index is 0.
typedef void (*DML_get_func)(char* buf, size_t index, int count, void* arg);
typedef void (*DML_put_func)(char* buf, size_t index, int count, void* arg);

// The lattice description the layer works from: the ten fields of the
// caller's VORN_Layout, then four of the record layer's own.
struct DML_Layout {
  DML_node_number_func node_number;
  DML_node_index_func node_index;
  DML_coords_func get_coords;
  DML_sites_func num_sites;
  int* latsize;          // extents, direction 0 first
  int latdim;            // number of dimensions
  size_t volume;         // product of the extents (below 2^32)
  size_t sites_on_node;  // sites on this node
  int this_node;
  int number_of_nodes;
  int broadcast_globaldata;  // 1: global data read by the master go to all nodes
  int discover_dims_mode;    // 1: no dimensions given, file site lists unchecked
  DML_ionode_func ionode;    // DML_io_node
  int master_io_node;        // DML_master_io_node()
};

// The sites one node handles for one file: listed ranks, or the contiguous
// ranks first, first + 1, ... .
struct DML_SiteList {
  uint32_t* list;             // owned; null for a contiguous range
  int use_list;               // 1 when list holds the ranks
  uint32_t first;             // first rank of a contiguous range (0)
  uint32_t current_rank;      // loop cursor
  size_t current_index;       // loop cursor
  size_t number_of_io_sites;  // sites in the list or range
  int number_of_my_ionodes;   // nodes sharing this node's I/O node (partition lists)
};

struct DML_Checksum {
  uint32_t suma;
  uint32_t sumb;
};

// Per-site writing state (DML_partition_open_out .. DML_partition_close_out).
struct DML_RecordWriter {
  LRL_OutRecord* lrl_rw;  // this node's record, or null
  char* outbuf;           // one datum
  char* buf;              // current datum position
  size_t datum_size;      // bytes of a datum, fixed at open
  int* coords;
  DML_Checksum checksum;
  int current_node;  // node of the previous site
  int my_io_node;
  uint64_t nbytes;        // bytes written by this node
  size_t isite;           // sites handled
  size_t buf_sites;       // sites in the buffer
  size_t max_buf_sites;   // buffer capacity in sites
  size_t max_dest_sites;  // sites of the site list
  int volfmt;
  int serpar;
  const DML_SiteList* sites;
};

// Per-site reading state (DML_partition_open_in .. DML_partition_close_in).
struct DML_RecordReader {
  LRL_InRecord* lrl_rr;
  char* inbuf;
  char* buf;
  size_t datum_size;
  int* coords;
  DML_Checksum checksum;
  int current_node;
  int my_io_node;
  uint64_t nbytes;
  size_t isite;
  size_t buf_sites;
  size_t max_buf_sites;
  size_t max_send_sites;
  size_t next_datum;  // index of the next datum to take from the buffer
  int volfmt;
  int serpar;
  const DML_SiteList* sites;
};

// ---- Site order ---------------------------------------------------------------------
// Lexicographic rank, direction 0 fastest: x0 + L0*(x1 + L1*(x2 + ...)).
uint32_t DML_lex_rank(const int coords[], int latdim, const int latsize[]);
// The inverse: x[i] = r mod L[i], r = r div L[i], for i = 0, 1, ... .
void DML_lex_coords(int coords[], int latdim, const int latsize[], uint32_t rank);
// Sets coords to the origin.
void DML_lex_init(int coords[], int latdim);
// Steps coords to the next site in rank order; 1 while there is one, 0 with
// coords back at the origin after the last site.
int DML_lex_next(int coords[], int latdim, const int latsize[]);

// ---- Site lists and I/O nodes ----------------------------------------------------------
// A new site list header for the format and mode (listed lists not yet
// filled); for partition lists the nodes served and their sites are
// counted. Null after "<caller>: Can't allocate small sitelist structure"
// or "DML_init_sitelist(<node>): bad volume format code = <code>".
DML_SiteList* DML_init_sitelist(int volfmt, int serpar, const DML_Layout* layout);
// Allocates and fills a listed site list (nothing for a range): multifile
// lists hold the node's sites by on-node index, partition lists (and
// single-file parallel ones) the sorted ranks of all nodes served by this
// node's I/O node. 0, or 1 after a message (memory, count mismatch, code).
int DML_fill_sitelist(DML_SiteList* sites, int volfmt, int serpar, const DML_Layout* layout);
int DML_fill_multifile_sitelist(DML_SiteList* sites, const DML_Layout* layout);
int DML_fill_partition_sitelist(DML_SiteList* sites, const DML_Layout* layout);
// Number of sites of the nodes whose I/O node is this node's; also stores
// the number of such nodes in sites->number_of_my_ionodes.
size_t DML_count_partition_sitelist(DML_SiteList* sites, const DML_Layout* layout);
// Frees the list and its array; null accepted.
void DML_free_sitelist(DML_SiteList* sites);
// 0 when the first n ranks agree, else 1.
int DML_compare_sitelists(const uint32_t* a, const uint32_t* b, size_t n);
// Resets the loop cursor and returns the first rank.
uint32_t DML_init_site_loop(DML_SiteList* sites);
// Advances the cursor: 1 with the next rank in *rank, 0 when exhausted.
int DML_next_site_loop(uint32_t* rank, DML_SiteList* sites);
// Which node does this node's I/O: the master for a single file in serial
// mode, this node for single-file parallel and multifile, this node's I/O
// node for partition files; another code prints "DML_my_ionode: Bad volfmt
// code <code>" and gives 0.
int DML_my_ionode(int volfmt, int serpar, const DML_Layout* layout);
// The node that writes or reads the site held by `owner` (the master for a
// single file in serial mode, else the owner's I/O node).
int DML_site_ionode(int owner, int volfmt, int serpar, const DML_Layout* layout);
// The place of a site in its file, counted in sites: its rank in a single
// file, its on-node index in a multifile volume, its index in the sorted
// list of a partition volume. -1 when the rank is not in this node's list.
int64_t DML_site_position(uint32_t rank, int volfmt, const DML_SiteList* sites,
                          const DML_Layout* layout);
// KIV_io_node and KIV_master_io_node.
int DML_io_node(int node);
int DML_master_io_node();
// Reads this file's "trelvo-sitelist" record (the next record) and checks it
// against the node's own list (unless the layout is in dimension
// discovery). A range returns 0 at once. 1 on failure (no record, wrong
// size, short read, other order), after the message; the record type found
// is returned in *type when type is not null.
int DML_read_sitelist(DML_SiteList* sites, LRL_InFile* fr, const DML_Layout* layout,
                      const char** type);

// ---- Checksums ------------------------------------------------------------------------
void DML_checksum_init(DML_Checksum* c);
// Folds one site (datum bytes as they stand in the file, global rank) into
// the sums: crc = CRC-32 of the bytes; suma ^= rotl(crc, rank % 29);
// sumb ^= rotl(crc, rank % 31).
void DML_checksum_accum(DML_Checksum* c, uint32_t rank, const char* buf, size_t size);
// Replaces each sum by its exclusive-or over all nodes (collective).
void DML_checksum_combine(DML_Checksum* c);
// total ^= c, word by word.
void DML_checksum_peq(DML_Checksum* total, const DML_Checksum* c);
// CRC-32 continued from crc (the same function as ZAMUtil::crc32).
uint32_t DML_crc32(uint32_t crc, const unsigned char* buf, size_t len);

// ---- Byte order -------------------------------------------------------------------------
int DML_big_endian();
// Reverses the bytes of each word of word_size 4 or 8 over nbytes /
// word_size words; another word size prints "DML_byterevn: illegal
// word_size <n>" and changes nothing.
void DML_byterevn(char* buf, size_t nbytes, int word_size);
void DML_byterevn32(uint32_t* w, size_t n);
void DML_byterevn64(uint64_t* w, size_t n);

// ---- Buffers ---------------------------------------------------------------------------
// Sites of datum_size bytes in an I/O buffer, times factor: DML_BUF_BYTES /
// datum_size, but at least one site, so that a datum larger than the buffer
// travels on its own. 0 only for datum_size 0.
size_t DML_max_buf_sites(size_t datum_size, int factor);
// A message of a datum followed by a 4-byte rank: DML_msg_sizeof bytes;
// null after "<name>(<node>) can't malloc msg".
char* DML_allocate_msg(size_t datum_size, const char* name, int node);
size_t DML_msg_sizeof(size_t datum_size);
char* DML_msg_datum(char* msg, size_t datum_size);
char* DML_msg_rank(char* msg, size_t datum_size);
// A coordinate vector; null after "<name>(<node>) can't malloc coords".
int* DML_allocate_coords(int latdim, const char* name, int node);

// ---- Bulk transfers ------------------------------------------------------------------
// Field data through this node's site list (collective over the nodes that
// share a list; every node calls it). On each node the get (put) callback
// is called for the sites it holds; the I/O node buffers whole sites in big-
// endian order and writes (reads) them in blocks of up to DML_BUF_BYTES.
// Runs of consecutive sites of one owner travel to (from) the I/O node as one
// message. The checksum is reset and holds this node's share afterwards
// (combine it). Returns the bytes this node wrote (read); 0 on a set-up
// failure, which every node of the transfer returns together.
uint64_t DML_partition_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                           int word_size, void* arg, DML_Layout* layout, DML_SiteList* sites,
                           int volfmt, int serpar, DML_Checksum* checksum);
uint64_t DML_partition_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                          int word_size, void* arg, DML_Layout* layout, DML_SiteList* sites,
                          int volfmt, int serpar, DML_Checksum* checksum);
// This node's own sites in on-node order, to (from) its own file; no
// messages, may be called by one node alone.
uint64_t DML_multifile_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                           int word_size, void* arg, DML_Layout* layout, DML_Checksum* checksum);
uint64_t DML_multifile_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                          int word_size, void* arg, DML_Layout* layout, DML_Checksum* checksum);
// One global datum, written by the master I/O node (get with index 0) or
// read by it and, with broadcast set, given to every node (put with index 0
// everywhere; else only on the master). Returns the bytes this node wrote
// or read (0 on other nodes and on failure).
int DML_global_out(LRL_OutRecord* lrl_rw, DML_get_func get, int count, size_t datum_size,
                   int word_size, void* arg, DML_Layout* layout, int volfmt,
                   DML_Checksum* checksum);
int DML_global_in(LRL_InRecord* lrl_rr, DML_put_func put, int count, size_t datum_size,
                  int word_size, void* arg, DML_Layout* layout, int volfmt, int broadcast_flag,
                  DML_Checksum* checksum);

// ---- Per-site transfers ----------------------------------------------------------------
// A writer (reader) of single sites at their places in the record. Every
// node calls each operation with the same rank; the owner of the site gets
// (puts) it, the node that writes (reads) it does the file I/O at the
// site's position (DML_site_position). Buffer sites 0 means
// DML_max_buf_sites; a datum is always written at once. An open gives null
// after its message when memory runs out or the datum size is 0 or too
// large for one message (above INT_MAX bytes).
DML_RecordWriter* DML_partition_open_out(LRL_OutRecord* lrl_rw, size_t datum_size, size_t buf_sites,
                                         DML_Layout* layout, DML_SiteList* sites, int volfmt,
                                         int serpar, DML_Checksum* checksum);
// 0, or 1 when the rank is outside the lattice or the datum size is not the
// one of the open (nothing moved).
int DML_partition_sitedata_out(DML_RecordWriter* dr, DML_get_func get, uint32_t rank, int count,
                               size_t datum_size, int word_size, void* arg, DML_Layout* layout);
// Every site of the list in turn; stops at the first failure (1).
int DML_partition_allsitedata_out(DML_RecordWriter* dr, DML_get_func get, int count,
                                  size_t datum_size, int word_size, void* arg, DML_Layout* layout,
                                  DML_SiteList* sites);
// Frees the writer (null accepted: 0) and returns this node's byte count.
uint64_t DML_partition_close_out(DML_RecordWriter* dr);
DML_RecordReader* DML_partition_open_in(LRL_InRecord* lrl_rr, size_t datum_size, size_t buf_sites,
                                        DML_Layout* layout, DML_SiteList* sites, int volfmt,
                                        int serpar, DML_Checksum* checksum);
int DML_partition_sitedata_in(DML_RecordReader* dr, DML_put_func put, uint32_t rank, int count,
                              size_t datum_size, int word_size, void* arg, DML_Layout* layout);
int DML_partition_allsitedata_in(DML_RecordReader* dr, DML_put_func put, int count,
                                 size_t datum_size, int word_size, void* arg, DML_Layout* layout,
                                 DML_SiteList* sites);
uint64_t DML_partition_close_in(DML_RecordReader* dr);

// ---- Sharing a record between nodes ----------------------------------------------------
// Every node holds a record of the same file; the master I/O node's writer
// (reader) state is copied to all, so that every node stands at the first
// data byte of the record whose header the master wrote (read). Returns 0.
int DML_synchronize_out(LRL_OutRecord* lrl_rw, DML_Layout* layout);
int DML_synchronize_in(LRL_InRecord* lrl_rr, DML_Layout* layout);

// ---- Messages ---------------------------------------------------------------------------
// Global sum of an int, of an unsigned 64-bit value, exclusive-or of an
// unsigned 32-bit value; each writes the result back and returns 0 (a
// failed reduction is fatal).
int DML_sum_int(int* value);
int DML_sum_uint64_t(uint64_t* value);
int DML_global_xor(uint32_t* value);
// *a += *b for two unsigned 64-bit values given as bytes (the combining
// function of DML_sum_uint64_t).
void DML_peq_uint64_t(void* a, void* b);
// A barrier (a global sum of a dummy value).
void DML_sync();
// Blocking send to / receive from one node of size bytes; called by the two
// nodes concerned only. 0; a failed transfer is fatal.
int DML_send_bytes(char* buf, size_t size, int tonode);
int DML_get_bytes(char* buf, size_t size, int fromnode);
// Gives every node from_node's size bytes at buf (collective). 0; a failed
// transfer is fatal.
int DML_broadcast_bytes(char* buf, size_t size, int this_node, int from_node);
// Permission handshake: on a machine without a grid geometry, when the two
// nodes differ, the I/O node sends size bytes of scratch (4 zero bytes) to
// the sending node, which waits for them. Called by every node.
void DML_clear_to_send(char* scratch, size_t size, int my_io_node, int new_node);
// Moves size bytes from the buffer of fromnode into the buffer of tonode:
// over the logical grid hop by hop when KIV's message-passing type is 1,
// else by one blocking message; nodes not involved do nothing. Returns 0; a
// failed transfer is fatal (the bytes would otherwise be missing).
int DML_route_bytes(void* buf, int size, int fromnode, int tonode);
// Hop-by-hop routing over the declared logical topology, axis by axis in
// increasing axis order, each the shorter way round its ring. Every node
// may call it; returns 1 when this node was on the route (source, hop or
// destination), else 0. Failures print their message (on the error stream,
// like every message of the layer) and are fatal.
int DML_grid_route(void* buf, size_t size, int fromnode, int tonode);
// Direction of the shorter way from a to b on a ring of e positions: +1 or
// -1; a tie goes the direct way.
int get_path_dir(int a, int b, int e);

#endif
