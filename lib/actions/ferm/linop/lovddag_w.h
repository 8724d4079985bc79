// One chirality block of D^dag D, D the overlap operator of quark mass m
// (lovlapms_w.h), with mu = (1 + m)/(1 - m):
//
//   chi = (1 - m^2)/4 ((mu + 1/mu) psi + (gamma5 +- 1) eps(H) psi),
//
// + for CH_PLUS, - for CH_MINUS; for psi of that chirality this is the
// block of D^dag D (the input is not projected). eps(H) is formed as
// overlap_core_w.h says.
//
// lovddag(aux, state, quarkMass, numPoles, constCoeff, resP, rootQ, numEig,
//         eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq, ichiral)  single pass
// lovddag_double_pass(... the same ...)                           double pass
//  operator()(chi, psi, isign, epsilon)  chi as above; hermitian, so isign
//      is ignored; the inner target is |psi|^2 y^2 with x = epsilon (1 -
//      m^2)/4, y = x/(2 + x) (single pass) or |psi|^2 epsilon^2 (1 -
//      m^2)^2/16 (double pass). Prints "Overlap Inner Solve (lovddag(C)) =
//      N iterations" (or lovddag_double_pass) unless psi is zero, which
//      gives zero; a source whose projected part vanishes keeps its mass
//      and low-mode terms.
//      With numEig > 0 and ichiral 0 it throws "Should not use lovddag
//      unless the chirality is either CH_PLUS or CH_MINUS\n" (or
//      lovddag_double_pass); another value outside +-1 ends the job with
//      "ichiral is outside allowed range: C\n" at the first eigenvector, or
//      "unsupported chirality" where the chirality is first used.
//  operator()(chi, psi, isign)  with epsilon = RsdCG.
//  subset() all; getFermBC() the state's BC.
// quarkMass = 1 or -1 (or not finite) ends the job: both mu and 1/mu are
// formed. Otherwise the constructor fails as OverlapCore's does.
#ifndef VELTRA_LOVDDAG_W_H
#define VELTRA_LOVDDAG_W_H

#include "actions/ferm/linop/overlap_core_w.h"

namespace Veltra {

template <bool DoublePass>
class lovddagT : public DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef DiffLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> Base_t;
  lovddagT(const UnprecWilsonTypeFermAction& aux, OverlapCore::StateHandle state,
           const ZAM::Real& quarkMass, int numPoles, const ZAM::Real& constCoeff,
           const OverlapCore::Reals& resP, const OverlapCore::Reals& rootQ, int numEig,
           const OverlapCore::Reals& eigFactor, const OverlapCore::Fields& EigVec, int MaxCG,
           const ZAM::Real& RsdCG, int ReorthFreq, const Chirality& ichiral);
  ~lovddagT() override {}

  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    (*this)(chi, psi, isign, core.rsdCG());
  }
  void operator()(T& chi, const T& psi, PlusMinus isign, ZAM::Real epsilon) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }

 private:
  // out = (gamma5 + 1) in for CH_PLUS, (gamma5 - 1) in for CH_MINUS; another
  // chirality ends the job with "unsupported chirality".
  void chiralFactor(T& out, const T& in) const;

  Handle<WilsonTypeFermBC> fbc;
  ZAM::Real quarkMass;
  OverlapCore core;
  int ichiral;
};

typedef lovddagT<false> lovddag;
typedef lovddagT<true> lovddag_double_pass;

}  // namespace Veltra

#endif
