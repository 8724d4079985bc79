// Small node-to-node services of the data-parallel layer: broadcasts from
// the primary node, global sums, blocking point-to-point messages and the
// routing of bytes between two nodes, all over the message-passing layer.
// All are collective in the sense given with each; failures are fatal
// through ZAM_error_exit with a message naming what failed.
#ifndef ZAM_INTERNAL_H
#define ZAM_INTERNAL_H

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace ZAM {
namespace Internal {

// Every node receives the primary node's nbytes bytes at buf. Collective.
void broadcast(void* buf, size_t nbytes);

// Every node receives the primary node's value; sizeof(T) bytes are sent.
template <typename T>
inline void broadcast(T& value) {
  static_assert(std::is_trivially_copyable<T>::value,
                "broadcast sends the bytes of a plain value");
  broadcast(static_cast<void*>(&value), sizeof(T));
}

// Every node receives the primary node's string (cut at an embedded NUL).
void broadcast_str(std::string& s);

// Sums n doubles over all nodes in place. Collective.
void globalSumArray(double* values, int n);
// How many global sums this process has made (for checks that a
// reduction communicates exactly once).
long globalSumCount();
// Sums one int over all nodes in place. Collective.
void globalSum(int& value);

// Combining function for KIV_binary_reduction: adds the incoming 32-bit
// unsigned integer to the accumulated one.
void sumAnUnsigned(void* accumulated, void* incoming);

// True when a machine geometry was given with "-kiv-geom".
bool gridArch();

// One blocking message of nbytes bytes to or from a node.
void sendToWait(void* buffer, int node, int nbytes);
void recvFromWait(void* buffer, int node, int nbytes);

// Handshake before a node sends data to the primary node: the primary
// node sends nbytes to that node. Nothing on a grid machine or for node 0.
void clearToSend(void* buffer, int nbytes, int node);

// Moves nbytes bytes from the buffer of node `from` into the buffer of node
// `to`. Collective: every node calls it with the same arguments (its own
// buffer); afterwards the buffer of `to` holds the bytes of `from` and every
// other node's buffer is unchanged. Without a machine geometry ("-kiv-geom")
// the two nodes exchange one blocking message; on a grid machine the bytes
// go hop by hop along gridRoute over the logical topology, each node in
// between receiving them into a buffer of its own and sending them on.
// Blocks larger than an int can count travel in pieces. Nothing moves when
// from == to. Node numbers outside the job, a grid machine without a
// logical topology and a failed message are fatal (ZAM_error_exit).
void route(void* buffer, int from, int to, size_t nbytes);

// The nodes that bytes routed from node `from` to node `to` pass through on
// a periodic grid of ndim axes with the given extents (nodes numbered
// lexicographically, axis 0 fastest): `from` first, `to` last, each the
// next one's neighbour. The route goes axis by axis in increasing axis
// order, each the shorter way round its ring; when both ways are equally
// long, the way that does not cross the ring's seam. One entry when
// from == to. The nodes must lie on the grid.
std::vector<int> gridRoute(int from, int to, const int* extents, int ndim);

}  // namespace Internal
}  // namespace ZAM

#endif
