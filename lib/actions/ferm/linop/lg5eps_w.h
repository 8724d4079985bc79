// gamma5 eps(H), the sign function of the hermitian auxiliary operator H =
// gamma5 M times gamma5, with eps(H) formed as overlap_core_w.h says: the
// projected low modes exactly, the constant term and the pole terms of the
// partial fraction.
//
// lg5eps(aux, state, numPoles, constCoeff, resP, rootQ, numEig, eigFactor,
//        EigVec, MaxCG, RsdCG, ReorthFreq)         single-pass inner solve
// lg5eps_double_pass(... the same ...)             double-pass inner solve
//  operator()(chi, psi, isign, epsilon)  chi = gamma5 eps(H) psi (PLUS) or
//      eps(H) gamma5 psi (MINUS); epsilon is the relative residual of the
//      inner solve (its target is |psi|^2 epsilon^2). Prints "Overlap Inner
//      Solve (lg5eps): N iterations " (or lg5eps_double_pass) unless psi is
//      zero, which gives zero. A source whose projected part vanishes keeps
//      its low-mode part and needs no inner solve (N = 0). lg5eps takes the
//      low-mode coefficients from the unprojected source, the double-pass
//      class from the source as projected so far.
//  operator()(chi, psi, isign)  the same with epsilon = RsdCG.
//  subset() all.
// The constructor fails as OverlapCore's does.
#ifndef VELTRA_LG5EPS_W_H
#define VELTRA_LG5EPS_W_H

#include "actions/ferm/linop/overlap_core_w.h"

namespace Veltra {

template <bool DoublePass>
class lg5epsT : public LinearOperator<ZAM::LatticeFermion> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef LinearOperator<ZAM::LatticeFermion> Base_t;
  lg5epsT(const UnprecWilsonTypeFermAction& aux, OverlapCore::StateHandle state, int numPoles,
          const ZAM::Real& constCoeff, const OverlapCore::Reals& resP,
          const OverlapCore::Reals& rootQ, int numEig, const OverlapCore::Reals& eigFactor,
          const OverlapCore::Fields& EigVec, int MaxCG, const ZAM::Real& RsdCG, int ReorthFreq);
  ~lg5epsT() override {}

  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    (*this)(chi, psi, isign, core.rsdCG());
  }
  void operator()(T& chi, const T& psi, PlusMinus isign, ZAM::Real epsilon) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  OverlapCore core;
};

typedef lg5epsT<false> lg5eps;
typedef lg5epsT<true> lg5eps_double_pass;

}  // namespace Veltra

#endif
