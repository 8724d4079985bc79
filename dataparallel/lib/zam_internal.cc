// Broadcasts, global sums, blocking messages and routing between nodes.
#include "zam_internal.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "kiv.h"
#include "zam_init.h"
#include "zam_layout.h"

namespace ZAM {
namespace Internal {

// Every node must pass the same nbytes, because each works out the number and size of the pieces
// from its own argument. Zero bytes makes no KIV call.
void broadcast(void* buf, size_t nbytes) {
  // KIV counts bytes in an int: send larger blocks in pieces.
  char* p = static_cast<char*>(buf);
  // The limit is 1073741823 bytes, so a block of 3000000000 goes as two full pieces and one of
  // 852516354.
  const size_t chunk = static_cast<size_t>(std::numeric_limits<int>::max() / 2);
  while (nbytes > 0) {
    size_t n = nbytes < chunk ? nbytes : chunk;
    int rc = KIV_broadcast(p, static_cast<int>(n));
    if (rc != 0) ZAM_error_exit("broadcast of %zu bytes failed: %s", n, KIV_error_string(rc));
    p += n;
    nbytes -= n;
  }
}

// The length travels first so that the other nodes can size tmp before the text arrives. The
// primary node also assigns from tmp as a C string, so on all nodes the text ends at its first
// zero byte.
void broadcast_str(std::string& s) {
  int len = 0;
  if (Layout::primaryNode()) {
    if (s.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
      ZAM_error_exit("broadcast_str: string of %zu bytes is too long", s.size());
    // Counts the terminating zero: "abc" gives 4 and an empty string 1, so tmp[len - 1] always
    // exists.
    len = static_cast<int>(s.size()) + 1;
  }
  broadcast(len);
  char* tmp = new (std::nothrow) char[static_cast<size_t>(len)];
  if (tmp == nullptr) ZAM_error_exit("Unable to allocate dd_tmp\n");
  if (Layout::primaryNode()) std::memcpy(tmp, s.c_str(), static_cast<size_t>(len));
  broadcast(tmp, static_cast<size_t>(len));
  tmp[len - 1] = '\0';
  s.assign(tmp);
  delete[] tmp;
}

namespace {
long global_sums = 0;
}  // namespace

long globalSumCount() { return global_sums; }

void globalSumArray(double* values, int n) {
  ++global_sums;
  int rc = KIV_sum_double_array(values, n);
  if (rc != 0) ZAM_error_exit("global sum of %d doubles failed: %s", n, KIV_error_string(rc));
}

void globalSum(int& value) {
  ++global_sums;
  int rc = KIV_sum_int(&value);
  if (rc != 0) ZAM_error_exit("global sum of an int failed: %s", KIV_error_string(rc));
}

// Folds incoming into accumulated, as one step of a reduction. memcpy asks no alignment of either
// pointer, and the sum wraps modulo 2^32: 4294967295 plus 2 gives 1.
void sumAnUnsigned(void* accumulated, void* incoming) {
  uint32_t a, b;
  std::memcpy(&a, accumulated, sizeof(a));
  std::memcpy(&b, incoming, sizeof(b));
  a += b;
  std::memcpy(accumulated, &a, sizeof(a));
}

bool gridArch() { return KIV_get_msg_passing_type() == 1; }

namespace {
// Returns after KIV_wait, when the buffer may be used again. The handle and message memory serve
// this one call, and the handle is freed before the memory it refers to.
void blockingMessage(void* buffer, int node, int nbytes, bool send) {
  const char* what = send ? "sendToWait failed\n" : "recvFromWait failed\n";
  KIV_msgmem_t* mm = KIV_declare_msgmem(buffer, nbytes);
  if (mm == nullptr) ZAM_error_exit("%s", what);
  KIV_msghandle_t* mh = send ? KIV_declare_send_to(mm, node, 0)
                             : KIV_declare_receive_from(mm, node, 0);
  if (mh == nullptr) ZAM_error_exit("%s", what);
  if (KIV_start(mh) != 0) ZAM_error_exit("%s", what);
  if (KIV_wait(mh) != 0) ZAM_error_exit("%s", what);
  KIV_free_msghandle(mh);
  KIV_free_msgmem(mm);
}
}  // namespace

void sendToWait(void* buffer, int node, int nbytes) { blockingMessage(buffer, node, nbytes, true); }

void recvFromWait(void* buffer, int node, int nbytes) {
  blockingMessage(buffer, node, nbytes, false);
}

void clearToSend(void* buffer, int nbytes, int node) {
  if (gridArch() || node == 0) return;
  if (Layout::primaryNode()) sendToWait(buffer, node, nbytes);
  if (Layout::nodeNumber() == node) recvFromWait(buffer, 0, nbytes);
}

// Corrects one direction at a time, direction 0 first, and lists the nodes passed with both ends
// included. Equal ends give a path of one node.
std::vector<int> gridRoute(int from, int to, const int* extents, int ndim) {
  std::vector<int> at(static_cast<size_t>(ndim)), dest(static_cast<size_t>(ndim));
  crtesn_coord(from, at.data(), extents, ndim);
  crtesn_coord(to, dest.data(), extents, ndim);
  std::vector<int> path{from};
  for (int a = 0; a < ndim; ++a) {
    const int e = extents[a];
    const int t = dest[a] - at[a];
    // Straight from at to dest is |t| steps, round the seam e - |t|.
    const int straight = t > 0 ? 1 : -1;
    // Takes the shorter way round the ring, and the straight one on a tie. With e = 8, going from
    // 1 to 7 has t = 6 and 12 > 8, so the step is -1 and the path 1, 0, 7.
    const int step = 2 * (t < 0 ? -t : t) <= e ? straight : -straight;
    while (at[a] != dest[a]) {
      at[a] = (at[a] + step + e) % e;
      path.push_back(crtesn_pos(at.data(), extents, ndim));
    }
  }
  return path;
}

namespace {

// One piece of a route on a grid machine: this node, when on the path,
// receives from the node before it and sends to the node after it. A node
// in between relays through a buffer of its own, so its own is unchanged.
void gridRoutePiece(char* buffer, int from, int to, int nbytes) {
  if (!KIV_logical_topology_is_declared())
    ZAM_error_exit("route: no logical topology is declared on a grid machine");
  // Each node computes the same path from the same arguments, so neighbours on it agree on who
  // sends and who receives without asking.
  const std::vector<int> path = gridRoute(from, to, KIV_get_logical_dimensions(),
                                          KIV_get_logical_number_of_dimensions());
  const int me = Layout::nodeNumber();
  size_t k = 0;
  while (k < path.size() && path[k] != me) ++k;
  if (k == path.size()) return;
  const bool source = k == 0, dest = k + 1 == path.size();
  std::unique_ptr<char[]> hop;
  char* data = buffer;
  if (!source && !dest) {
    hop.reset(new (std::nothrow) char[static_cast<size_t>(nbytes)]);
    if (!hop) ZAM_error_exit("route: can't allocate the %d bytes of a hop buffer", nbytes);
    data = hop.get();
  }
  // Receiving first gives a relay its data before it sends. The source skips the receive, which
  // starts the chain, so the blocking calls cannot wait in a circle.
  if (!source) recvFromWait(data, path[k - 1], nbytes);
  if (!dest) sendToWait(data, path[k + 1], nbytes);
}

}  // namespace

// On a grid machine the nodes along the path must call this too, with the same arguments, or the
// relay stops. Otherwise just the two end nodes exchange anything.
void route(void* buffer, int from, int to, size_t nbytes) {
  const int nodes = Layout::numNodes();
  if (from < 0 || from >= nodes || to < 0 || to >= nodes)
    ZAM_error_exit("route: node %d or %d outside the %d nodes of the job", from, to, nodes);
  if (from == to) return;
  const bool grid = gridArch();
  const int me = Layout::nodeNumber();
  char* p = static_cast<char*>(buffer);
  const size_t chunk = static_cast<size_t>(std::numeric_limits<int>::max() / 2);
  while (nbytes > 0) {
    const int n = static_cast<int>(nbytes < chunk ? nbytes : chunk);
    if (grid) {
      gridRoutePiece(p, from, to, n);
    } else {
      if (me == to) recvFromWait(p, from, n);
      if (me == from) sendToWait(p, to, n);
    }
    p += n;
    nbytes -= static_cast<size_t>(n);
  }
}

}  // namespace Internal
}  // namespace ZAM
