// Helpers of the KIV tests: this node's number, the node count, and the
// next and previous nodes round the ring of node numbers.
#ifndef VELTRA_TESTS_KIV_TEST_UTIL_H
#define VELTRA_TESTS_KIV_TEST_UTIL_H

#include "kiv.h"

namespace kivtest {

inline int nodes() { return KIV_get_number_of_nodes(); }
inline int me() { return KIV_get_node_number(); }
inline int next() { return (me() + 1) % nodes(); }
inline int prev() { return (me() + nodes() - 1) % nodes(); }

}  // namespace kivtest

#endif
