// The asqtad fermion matrix M = 2 Mass + D on staggered fields (D the
// hopping term of asqtad_dslash.h) in even-odd blocks, and the even block
// of M^dag M that the even-odd solve inverts.
//
// AsqtadLinOp(state, Mass)  an EvenOddLinearOperator: evenEvenLinOp and
//     oddOddLinOp give 2 Mass psi on their checkerboard (isign ignored),
//     evenOddLinOp D psi onto the even sites and oddEvenLinOp onto the odd
//     ones (-D for MINUS). operator() is the whole M (M^dag = 2 Mass - D for
//     MINUS) on all sites; the block forces end the job with "EvenOdd: not
//     implemented".
// AsqtadMdagM(state, Mass)  chi_e = 4 Mass^2 psi_e - D_eo D_oe psi_e on
//     rb[0] only (the odd sites of chi are not written), the same for PLUS
//     and MINUS; subset() rb[0]; deriv ends the job with "deriv: not
//     implemented".
// getFermBC() of both is the state's BC. Both are immutable and keep the
// state alive; applications are collective.
#ifndef VELTRA_ASQTAD_LINOP_S_H
#define VELTRA_ASQTAD_LINOP_S_H

#include "actions/ferm/linop/asqtad_dslash.h"
#include "actions/ferm/linop/eoprec_linop.h"

namespace Veltra {

typedef EvenOddLinearOperator<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields>
    StaggeredEvenOddLinOp;
typedef DiffLinearOperator<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields>
    StaggeredDiffLinOp;

class AsqtadLinOp : public StaggeredEvenOddLinOp {
 public:
  typedef ZAM::LatticeStaggeredFermion T;
  AsqtadLinOp(const Handle<AsqtadConnectStateBase>& state, double Mass)
      : Mass_(Mass), D_(state) {}
  ~AsqtadLinOp() override {}

  const StaggeredFermBC& getFermBC() const override { return D_.getFermBC(); }
  void evenEvenLinOp(T& chi, const T& psi, PlusMinus isign) const override;
  void evenOddLinOp(T& chi, const T& psi, PlusMinus isign) const override;
  void oddEvenLinOp(T& chi, const T& psi, PlusMinus isign) const override;
  void oddOddLinOp(T& chi, const T& psi, PlusMinus isign) const override;

 private:
  double Mass_;
  ZAMStaggeredDslash D_;
};

class AsqtadMdagM : public StaggeredDiffLinOp {
 public:
  typedef ZAM::LatticeStaggeredFermion T;
  AsqtadMdagM(const Handle<AsqtadConnectStateBase>& state, double Mass)
      : Mass_(Mass), D_(state) {}
  ~AsqtadMdagM() override {}

  using StaggeredDiffLinOp::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[0]; }
  const StaggeredFermBC& getFermBC() const override { return D_.getFermBC(); }

 private:
  double Mass_;
  ZAMStaggeredDslash D_;
};

}  // namespace Veltra

#endif
