// Broadcasts, global sums, blocking messages and routing between nodes.
#include "zam_internal.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "dml.h"
#include "kiv.h"
#include "zam_init.h"
#include "zam_layout.h"

namespace ZAM {
namespace Internal {

void broadcast(void* buf, size_t nbytes) {
  // KIV counts bytes in an int: send larger blocks in pieces.
  char* p = static_cast<char*>(buf);
  const size_t chunk = static_cast<size_t>(std::numeric_limits<int>::max() / 2);
  while (nbytes > 0) {
    size_t n = nbytes < chunk ? nbytes : chunk;
    int rc = KIV_broadcast(p, static_cast<int>(n));
    if (rc != 0) ZAM_error_exit("broadcast of %zu bytes failed: %s", n, KIV_error_string(rc));
    p += n;
    nbytes -= n;
  }
}

void broadcast_str(std::string& s) {
  int len = 0;
  if (Layout::primaryNode()) {
    if (s.size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
      ZAM_error_exit("broadcast_str: string of %zu bytes is too long", s.size());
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

void sumAnUnsigned(void* accumulated, void* incoming) {
  uint32_t a, b;
  std::memcpy(&a, accumulated, sizeof(a));
  std::memcpy(&b, incoming, sizeof(b));
  a += b;
  std::memcpy(accumulated, &a, sizeof(a));
}

bool gridArch() { return KIV_get_msg_passing_type() == 1; }

namespace {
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

void route(void* buffer, int from, int to, size_t nbytes) {
  const int nodes = Layout::numNodes();
  if (from < 0 || from >= nodes || to < 0 || to >= nodes)
    ZAM_error_exit("route: node %d or %d outside the %d nodes of the job", from, to, nodes);
  if (from == to) return;
  // Every node enters DML_route_bytes for every piece: on a grid machine
  // the nodes between the two ends relay the bytes.
  char* p = static_cast<char*>(buffer);
  const size_t chunk = static_cast<size_t>(std::numeric_limits<int>::max() / 2);
  while (nbytes > 0) {
    const size_t n = nbytes < chunk ? nbytes : chunk;
    DML_route_bytes(p, static_cast<int>(n), from, to);
    p += n;
    nbytes -= n;
  }
}

}  // namespace Internal
}  // namespace ZAM
