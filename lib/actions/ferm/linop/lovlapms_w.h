// The unpreconditioned four-dimensional overlap operator of quark mass m,
//
//   D = (1 + m)/2 + (1 - m)/2 gamma5 eps(H),   D^dag = (1 + m)/2 + (1 - m)/2 eps(H) gamma5,
//
// eps(H) formed as overlap_core_w.h says.
//
// lovlapms(aux, state, quarkMass, numPoles, constCoeff, resP, rootQ, numEig,
//          eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq)   single pass
// lovlap_double_pass(... the same ...)                    double pass
//  operator()(chi, psi, isign, epsilon)  chi = D psi (PLUS) or D^dag psi
//      (MINUS); epsilon the requested relative residual: the inner target
//      is |psi|^2 y^2 with x = epsilon (1 - m)/2, y = x/(2 + x) for the
//      single pass, |psi|^2 epsilon^2 (1 - m)^2/4 for the double pass.
//      Prints "Overlap Inner Solve (lovlapms): N iterations " (or
//      lovlap_double_pass) unless psi is zero, which gives zero; a source
//      whose projected part vanishes keeps its mass and low-mode terms.
//  operator()(chi, psi, isign)  with epsilon = RsdCG.
//  subset() all; getFermBC() the state's BC.
// quarkMass = 1 (or not finite) ends the job: (1 + m)/(1 - m) is formed.
// Otherwise the constructor fails as OverlapCore's does.
#ifndef VELTRA_LOVLAPMS_W_H
#define VELTRA_LOVLAPMS_W_H

#include "actions/ferm/linop/overlap_core_w.h"

namespace Veltra {

template <bool DoublePass>
class lovlapmsT : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> Base_t;
  lovlapmsT(const UnprecWilsonTypeFermAction& aux, OverlapCore::StateHandle state,
            const ZAM::Real& quarkMass, int numPoles, const ZAM::Real& constCoeff,
            const OverlapCore::Reals& resP, const OverlapCore::Reals& rootQ, int numEig,
            const OverlapCore::Reals& eigFactor, const OverlapCore::Fields& EigVec, int MaxCG,
            const ZAM::Real& RsdCG, int ReorthFreq);
  ~lovlapmsT() override {}

  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    (*this)(chi, psi, isign, core.rsdCG());
  }
  void operator()(T& chi, const T& psi, PlusMinus isign, ZAM::Real epsilon) const override;
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }

 private:
  Handle<WilsonTypeFermBC> fbc;
  ZAM::Real quarkMass;
  OverlapCore core;
};

typedef lovlapmsT<false> lovlapms;
typedef lovlapmsT<true> lovlap_double_pass;

// Ends the job unless (1 + m)/(1 - m) and, with both_signs, (1 - m)/(1 + m)
// are finite: m = 1 (and -1) divide by zero.
void checkOverlapMass(const char* who, const ZAM::Real& m, bool both_signs);

}  // namespace Veltra

#endif
