// The asqtad hopping term D on staggered fields, one checkerboard at a
// time: the fat-link one-hop and Naik three-hop terms of all four
// directions, forward minus backward. The phases and boundary signs are in
// the state's links; D carries no factor of its own and D^dag = -D.
//
// ZAMStaggeredDslash  a DslashLinearOperator on LatticeStaggeredFermion.
//  create(state)   holds the asqtad state (releasing one held before) and
//      builds the stencil of the current layout (collective).
//  apply(chi, psi, isign, cb)  on the sites of rb[cb]:
//      chi(x) = sum_mu F_mu(x) psi(x+mu) + N_mu(x) psi(x+3mu)
//                      - F_mu^dag(x-mu) psi(x-mu) - N_mu^dag(x-3mu) psi(x-3mu)
//      for PLUS, its negative for MINUS; the forward terms of mu = 0..3
//      first, then the backward ones, each a matrix times a vector formed
//      and then added. Other sites of chi keep their values; with even
//      extents only the other checkerboard of psi is read. One site pass
//      over rb[cb] on the state's packed links with one face exchange of
//      psi for the sixteen terms (one message to each neighbour, holding
//      only the sites rb[cb] reads), the sites that need no face computed
//      while the faces travel. Requires create first; collective.
//  applyByShifts(chi, psi, isign, cb)  the same sums as whole-field shifts
//      and products; the portable site loop gives the same bits. apply
//      takes this form when a node's block is thinner than three sites in
//      a direction split over nodes (a three-hop would then reach past the
//      neighbouring node).
//  usesStencil()  whether apply takes the site pass.
//  subset() all; getFermBC() the state's BC; the forces end the job with
//      "deriv: not implemented".
//
// The site loop: a portable one and SIMD ones (simd_paths.h), the widest
// the processor runs chosen at start. staggeredSetPath(path) selects
// another for the following applications (0, or -1 when the processor or
// the build lacks it; every node must select the same);
// staggeredBestPath, staggeredPathAvailable and staggeredGetPath as the
// Wilson kernel's.
#ifndef VELTRA_ASQTAD_DSLASH_H
#define VELTRA_ASQTAD_DSLASH_H

#include <memory>

#include "actions/ferm/fermstates/asqtad_state.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

int staggeredBestPath();
int staggeredPathAvailable(int path);
int staggeredGetPath();
int staggeredSetPath(int path);

class ZAMStaggeredDslash
    : public DslashLinearOperator<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeStaggeredFermion T;

  ZAMStaggeredDslash();
  explicit ZAMStaggeredDslash(const Handle<AsqtadConnectStateBase>& state);
  ~ZAMStaggeredDslash() override;

  void create(const Handle<AsqtadConnectStateBase>& state);

  using DslashLinearOperator<T, LinkFields, LinkFields>::operator();
  void apply(T& chi, const T& psi, PlusMinus isign, int cb) const override;
  void applyByShifts(T& chi, const T& psi, PlusMinus isign, int cb) const;
  bool usesStencil() const { return stencil_ != nullptr; }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  const StaggeredFermBC& getFermBC() const override { return state_->getBC(); }

 private:
  struct Stencil;
  Handle<AsqtadConnectStateBase> state_;
  std::shared_ptr<const Stencil> stencil_;
};

}  // namespace Veltra

#endif
