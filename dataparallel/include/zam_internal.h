// Small node-to-node services of the data-parallel layer: broadcasts from
// the primary node, global sums, blocking point-to-point messages and the
// routing of bytes between two nodes.
// All are collective in the sense given with each; failures are fatal
// through ZAM_error_exit with a message naming what failed.
#ifndef ZAM_INTERNAL_H
#define ZAM_INTERNAL_H

#include <cstddef>
#include <string>
#include <type_traits>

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
// `to` through the record layer's DML_route_bytes: one blocking message
// between the two, or hop by hop over the logical grid on a grid machine,
// where the nodes between them relay the bytes. Collective: every node
// calls it with the same arguments (its own buffer; only the nodes on the
// route touch it). Blocks larger than an int can count travel in pieces.
// Nothing moves when from == to. Node numbers outside the job are fatal.
void route(void* buffer, int from, int to, size_t nbytes);

}  // namespace Internal
}  // namespace ZAM

#endif
