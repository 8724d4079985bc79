// The face exchange of the asqtad hopping term's site pass, one table set
// for the current layout.
//
// The term of an output site reads sources one and three sites away, on
// the other checkerboard (with even extents). Where a direction is split
// over nodes, each node sends each neighbour, in one message, the sites of
// its three boundary layers that the neighbour's output checkerboard
// reads, one- and three-hop terms together; a direction with two nodes
// (the node above is the node below) carries both faces in one message.
//
// HopFaces()  builds the tables and declares the persistent messages of
//     both output checkerboards; requires every split direction's block to
//     be at least three sites thick (a three-hop then reaches no further
//     than the neighbouring node). Sends nothing. Fatal (ZAM_error_exit)
//     when a table is inconsistent or a message cannot be declared.
// gather()  kTerms entries a site, site major, in the term order of
//     kernels/staggered_sites.h: for output site j, below sitesOnNode the
//     on-node source site of term k, otherwise sitesOnNode plus its slot in
//     the face received for j's checkerboard.
// inner(cb), outer(cb)  the sites of rb[cb] that read only on-node sites,
//     and the others, each in increasing order.
// start(psi, cb)  copies the face sites of psi (site array of 6 doubles a
//     site) that the neighbours need for output checkerboard cb into the
//     send area and starts the messages; finish(cb) waits for them and
//     returns the received face (6 doubles a slot), null when no direction
//     is split. Both collective between neighbours (every node calls them
//     with the same cb at the same point); a failed message ends the job.
// The messages are freed with the object while message passing runs.
#ifndef VELTRA_ASQTAD_DSLASH_FACES_H
#define VELTRA_ASQTAD_DSLASH_FACES_H

#include <vector>

#include "kiv.h"

namespace Veltra {
namespace asqtad_detail {

class HopFaces {
 public:
  HopFaces();
  ~HopFaces();
  HopFaces(const HopFaces&) = delete;
  HopFaces& operator=(const HopFaces&) = delete;

  const int* gather() const { return gather_.data(); }
  const std::vector<int>& inner(int cb) const { return boards_[cb].inner; }
  const std::vector<int>& outer(int cb) const { return boards_[cb].outer; }
  void start(const double* psi, int cb) const;
  const double* finish(int cb) const;

 private:
  // Everything one output checkerboard needs.
  struct Board {
    std::vector<int> send;  // on-node sites in the order of the send area
    std::vector<int> inner, outer;
    std::vector<KIV_msgmem_t*> mems;
    KIV_msghandle_t* exchange = nullptr;
  };
  std::vector<int> gather_;
  Board boards_[2];
  KIV_mem_t* sendMem_ = nullptr;
  KIV_mem_t* recvMem_ = nullptr;
  double* send_ = nullptr;
  double* recv_ = nullptr;
};

}  // namespace asqtad_detail
}  // namespace Veltra

#endif
