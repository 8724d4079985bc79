// Message operations of the data-movement layer over KIV; contracts in
// dml.h.
//   DML_sum_int, DML_sum_uint64_t, DML_peq_uint64_t, DML_global_xor,
//   DML_sync                       global reductions (collective)
//   DML_send_bytes, DML_get_bytes  one blocking message between two nodes
//   DML_broadcast_bytes            from any node to all (collective)
//   DML_clear_to_send              the permission handshake of writes
//   DML_route_bytes, DML_grid_route, get_path_dir
//                                  bytes from one node to another, directly
//                                  or hop by hop over the logical grid
//   DML_synchronize_out, DML_synchronize_in  share a record's position
//   DML_max_buf_sites, DML_allocate_msg, DML_msg_*, DML_allocate_coords
// A transfer between nodes that fails cannot be recovered without leaving
// the other side waiting, and would leave data missing: every such failure
// ends the job through recordio_fatal with status 1 and a line naming the
// function, the node and what failed (a failure on the grid route names the
// step that failed).
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dml.h"
#include "kiv.h"
#include "recordio_report.h"

namespace {

int checked_int_size(size_t size, const char* who) {
  if (size > static_cast<size_t>(INT_MAX)) {
    char detail[96];
    std::snprintf(detail, sizeof detail, "message of %zu bytes is too large", size);
    recordio_fail(who, KIV_get_node_number(), detail);
  }
  return static_cast<int>(size);
}

// One blocking message, sent (send true) to or received from `node`.
void transfer(char* buf, size_t size, int node, bool send) {
  const char* who = send ? "DML_send_bytes" : "DML_get_bytes";
  int n = checked_int_size(size, who);
  KIV_msgmem_t* mem = KIV_declare_msgmem(buf, n);
  KIV_msghandle_t* h = nullptr;
  if (mem != nullptr)
    h = send ? KIV_declare_send_to(mem, node, 0) : KIV_declare_receive_from(mem, node, 0);
  bool ok = h != nullptr && KIV_start(h) == 0 && KIV_wait(h) == 0;
  if (h) KIV_free_msghandle(h);
  KIV_free_msgmem(mem);
  if (!ok) {
    char detail[128];
    std::snprintf(detail, sizeof detail, "failed to %s %zu bytes %s node %d",
                  send ? "send" : "receive", size, send ? "to" : "from", node);
    recordio_fail(who, KIV_get_node_number(), detail);
  }
}

}  // namespace

// ---- Reductions ---------------------------------------------------------------------

int DML_sum_int(int* value) {
  if (KIV_sum_int(value) != 0)
    recordio_fail("DML_sum_int", KIV_get_node_number(), "global sum failed");
  return 0;
}

void DML_peq_uint64_t(void* a, void* b) {
  uint64_t x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  x += y;
  std::memcpy(a, &x, sizeof x);
}

int DML_sum_uint64_t(uint64_t* value) {
  if (KIV_binary_reduction(value, sizeof(uint64_t), DML_peq_uint64_t) != 0)
    recordio_fail("DML_sum_uint64_t", KIV_get_node_number(), "global sum failed");
  return 0;
}

int DML_global_xor(uint32_t* value) {
  unsigned long work = *value;
  if (KIV_xor_ulong(&work) != 0)
    recordio_fail("DML_global_xor", KIV_get_node_number(), "global exclusive-or failed");
  *value = static_cast<uint32_t>(work);
  return 0;
}

void DML_sync() {
  int dummy = 0;
  DML_sum_int(&dummy);
}

// ---- Point to point ---------------------------------------------------------------

int DML_send_bytes(char* buf, size_t size, int tonode) {
  transfer(buf, size, tonode, true);
  return 0;
}

int DML_get_bytes(char* buf, size_t size, int fromnode) {
  transfer(buf, size, fromnode, false);
  return 0;
}

int DML_broadcast_bytes(char* buf, size_t size, int this_node, int from_node) {
  if (from_node != 0) {
    if (this_node == from_node) DML_send_bytes(buf, size, 0);
    if (this_node == 0) DML_get_bytes(buf, size, from_node);
  }
  int n = checked_int_size(size, "DML_broadcast_bytes");
  if (KIV_broadcast(buf, n) != 0)
    recordio_fail("DML_broadcast_bytes", this_node, "broadcast failed");
  return 0;
}

void DML_clear_to_send(char* scratch, size_t size, int my_io_node, int new_node) {
  if (KIV_get_msg_passing_type() == 1) return;
  if (my_io_node == new_node) return;
  int me = KIV_get_node_number();
  if (me == my_io_node) DML_send_bytes(scratch, size, new_node);
  if (me == new_node) DML_get_bytes(scratch, size, my_io_node);
}

// ---- Routing --------------------------------------------------------------------------

int get_path_dir(int a, int b, int e) {
  int t = b - a;
  int abs_t = t < 0 ? -t : t;
  int direct = t >= 0 ? 1 : -1;
  return (2 * abs_t <= e) ? direct : -direct;
}

namespace {

// Steps from a to b going dir (+1 or -1) round a ring of e positions.
int ring_steps(int a, int b, int e, int dir) {
  int d = dir > 0 ? b - a : a - b;
  d %= e;
  return d < 0 ? d + e : d;
}

}  // namespace

int DML_grid_route(void* buf, size_t size, int fromnode, int tonode) {
  if (!KIV_logical_topology_is_declared())
    recordio_fatal(1, "DML_grid_route: KIV logical topology not declared\n");
  const int me = KIV_get_node_number();
  const int n = KIV_get_logical_number_of_dimensions();
  const int* E = KIV_get_logical_dimensions();
  int* S = KIV_get_logical_coordinates_from(fromnode);
  int* D = KIV_get_logical_coordinates_from(tonode);
  int* M = KIV_get_logical_coordinates_from(me);
  if (S == nullptr || D == nullptr || M == nullptr)
    recordio_fatal(1, "DML_grid_route: KIV_get_logical_coordinates_from failed\n");

  int i = 0;
  while (i < n && M[i] == D[i]) ++i;
  bool on_path = true;
  for (int j = i + 1; j < n; ++j)
    if (M[j] != S[j]) on_path = false;
  if (on_path && i < n) {
    int dir = get_path_dir(S[i], D[i], E[i]);
    on_path = ring_steps(S[i], M[i], E[i], dir) <= ring_steps(S[i], D[i], E[i], dir);
  }
  const bool source = me == fromnode, dest = me == tonode;
  if (!on_path || (source && dest)) {
    std::free(S);
    std::free(D);
    std::free(M);
    return on_path ? 1 : 0;
  }
  int nbytes = checked_int_size(size, "DML_grid_route");

  // A hop receives into a buffer of its own and sends it on.
  KIV_mem_t* hop_mem = nullptr;
  char* data = static_cast<char*>(buf);
  if (!source && !dest) {
    hop_mem = KIV_allocate_memory(size);
    if (hop_mem == nullptr) recordio_fatal(1, "DML_grid_route: can't allocate the hop buffer\n");
    data = static_cast<char*>(KIV_get_memory_pointer(hop_mem));
  }
  if (!source) {
    int a = dest ? n - 1 : i;
    while (a >= 0 && M[a] == S[a]) --a;
    KIV_msgmem_t* mem = KIV_declare_msgmem(data, nbytes);
    KIV_msghandle_t* h =
        mem ? KIV_declare_receive_relative(mem, a, -get_path_dir(S[a], D[a], E[a]), 0) : nullptr;
    if (h == nullptr) recordio_fatal(1, "KIV_declare_receive_relative returned NULL\n");
    if (KIV_start(h) != 0) recordio_fatal(1, "KIV_start() failed on receive in DML_route\n");
    if (KIV_wait(h) != 0) recordio_fatal(1, "KIV_wait() recv on send in DML_route\n");
    KIV_free_msghandle(h);
    KIV_free_msgmem(mem);
  }
  if (!dest) {
    KIV_msgmem_t* mem = KIV_declare_msgmem(data, nbytes);
    KIV_msghandle_t* h =
        mem ? KIV_declare_send_relative(mem, i, get_path_dir(S[i], D[i], E[i]), 0) : nullptr;
    if (h == nullptr) recordio_fatal(1, "KIV_declare_send_relative returned NULL\n");
    if (KIV_start(h) != 0) recordio_fatal(1, "KIV_start() failed on send in DML_route\n");
    if (KIV_wait(h) != 0) recordio_fatal(1, "KIV_wait() failed on send in DML_route\n");
    KIV_free_msghandle(h);
    KIV_free_msgmem(mem);
  }
  KIV_free_memory(hop_mem);
  std::free(S);
  std::free(D);
  std::free(M);
  return 1;
}

int DML_route_bytes(void* buf, int size, int fromnode, int tonode) {
  if (fromnode == tonode || size <= 0) return 0;
  if (KIV_get_msg_passing_type() == 1) {
    DML_grid_route(buf, static_cast<size_t>(size), fromnode, tonode);
    return 0;
  }
  int me = KIV_get_node_number();
  if (me == tonode) DML_get_bytes(static_cast<char*>(buf), static_cast<size_t>(size), fromnode);
  if (me == fromnode) DML_send_bytes(static_cast<char*>(buf), static_cast<size_t>(size), tonode);
  return 0;
}

// ---- Shared records -------------------------------------------------------------------

namespace {

// Copies the master I/O node's LIME state (State, a LimeFileWriter or
// LimeFileReader, of `kind` "writer" or "reader") of the record into the
// record on every other node. Fatal when the master has no state to give
// or a node can't take it.
template <typename State, typename Record>
void share_state(Record* rec, DML_Layout* layout, const char* who, const char* kind,
                 void (*get)(Record*, void**, size_t*), int (*set)(Record*, const void*),
                 void (*destroy)(void*)) {
  const int me = layout->this_node, master = layout->master_io_node;
  char state[sizeof(State)];
  std::memset(state, 0, sizeof state);
  void* copy = nullptr;
  size_t copy_size = 0;
  get(rec, &copy, &copy_size);
  char detail[64];
  if (me == master) {
    if (copy == nullptr || copy_size != sizeof state) {
      std::snprintf(detail, sizeof detail, "no %s state to share", kind);
      recordio_fail(who, me, detail);
    }
    std::memcpy(state, copy, sizeof state);
  }
  DML_broadcast_bytes(state, sizeof state, me, master);
  if (me != master && set(rec, state) != 0) {
    std::snprintf(detail, sizeof detail, "can't take the master's %s state", kind);
    recordio_fail(who, me, detail);
  }
  destroy(copy);
}

}  // namespace

int DML_synchronize_out(LRL_OutRecord* lrl_rw, DML_Layout* layout) {
  share_state<LimeFileWriter>(lrl_rw, layout, "DML_synchronize_out", "writer", LRL_get_writer_state,
                              LRL_set_writer_state, LRL_destroy_writer_state_copy);
  return 0;
}

int DML_synchronize_in(LRL_InRecord* lrl_rr, DML_Layout* layout) {
  share_state<LimeFileReader>(lrl_rr, layout, "DML_synchronize_in", "reader", LRL_get_reader_state,
                              LRL_set_reader_state, LRL_destroy_reader_state_copy);
  return 0;
}

// ---- Buffers ------------------------------------------------------------------------------

size_t DML_max_buf_sites(size_t datum_size, int factor) {
  if (datum_size == 0) return 0;
  size_t sites = static_cast<size_t>(DML_BUF_BYTES) / datum_size;
  if (sites == 0) sites = 1;  // a datum larger than the buffer travels alone
  if (factor > 1) sites *= static_cast<size_t>(factor);
  return sites;
}

size_t DML_msg_sizeof(size_t datum_size) { return datum_size + 4; }
char* DML_msg_datum(char* msg, size_t) { return msg; }
char* DML_msg_rank(char* msg, size_t datum_size) { return msg + datum_size; }

char* DML_allocate_msg(size_t datum_size, const char* name, int node) {
  char* msg = datum_size > SIZE_MAX - 4
                  ? nullptr
                  : static_cast<char*>(std::malloc(DML_msg_sizeof(datum_size)));
  if (msg == nullptr) recordio_report("%s(%d) can't malloc msg\n", name, node);
  return msg;
}

int* DML_allocate_coords(int latdim, const char* name, int node) {
  int* coords = latdim < 0
                    ? nullptr
                    : static_cast<int*>(std::malloc(sizeof(int) * (latdim > 0 ? latdim : 1)));
  if (coords == nullptr) recordio_report("%s(%d) can't malloc coords\n", name, node);
  return coords;
}
