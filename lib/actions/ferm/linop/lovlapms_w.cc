// The overlap operator (see lovlapms_w.h).
#include "actions/ferm/linop/lovlapms_w.h"

#include <cmath>

namespace Veltra {

// The comparison with 1 is exact, so a mass close to it passes: m = 0.999 gives (1 + m)/(1 - m) =
// 1999. NaN compares unequal to everything and is caught only by the isfinite test.
void checkOverlapMass(const char* who, const ZAM::Real& mass, bool both_signs) {
  const double m = toDouble(mass);
  if (!std::isfinite(m) || m == 1.0 || (both_signs && m == -1.0))
    ZAM::fatal(who, ": quarkMass = ", m, " is refused: the operator divides by ",
               both_signs ? "1 - m and 1 + m" : "1 - m");
}

template <bool DoublePass>
lovlapmsT<DoublePass>::lovlapmsT(const UnprecWilsonTypeFermAction& aux,
                                 OverlapCore::StateHandle state, const ZAM::Real& quarkMass_,
                                 int numPoles, const ZAM::Real& constCoeff,
                                 const OverlapCore::Reals& resP, const OverlapCore::Reals& rootQ,
                                 int numEig, const OverlapCore::Reals& eigFactor,
                                 const OverlapCore::Fields& EigVec, int MaxCG,
                                 const ZAM::Real& RsdCG, int ReorthFreq)
    : fbc(state->getFermBC()),
      quarkMass(quarkMass_),
      core(DoublePass ? "lovlap_double_pass" : "lovlapms", aux, state, numPoles, constCoeff, resP,
           rootQ, numEig, eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq) {
  checkOverlapMass(core.name().c_str(), quarkMass, false);
}

template <bool DoublePass>
void lovlapmsT<DoublePass>::operator()(T& chi, const T& psi, PlusMinus isign,
                                       ZAM::Real epsilon) const {
  typedef ZAM::GammaConst<ZAM::Ns, 15> G5;
  const double m = toDouble(quarkMass);
  // D is built up to the common factor (1 - m)/2, which is applied last. For m = 0.5, mu is 3 and
  // the factor 0.25, which gives the mass term (1 + m)/2 = 0.75.
  const ZAM::Real mu((1 + m) / (1 - m));
  T Ht;
  double c;
  const double psi_norm = core.lowModes(chi, Ht, c, psi, isign, DoublePass);
  if (psi_norm == 0) return;

  const double eps = toDouble(epsilon);
  double target;
  if (DoublePass) {
    target = psi_norm * eps * eps * (1 - m) * (1 - m) / 4;
  } else {
    // With epsilon = 0.1 and m = 0, x is 0.05 and y about 0.0244, so the target is about 0.0006
    // psi_norm. The double pass uses x^2 = 0.0025, looser by (2 + x)^2.
    const double x = eps * (1 - m) / 2, y = x / (2 + x);
    target = psi_norm * y * y;
  }

  // For PLUS the closing gamma5 multiplies the whole sum, so the mass term carries a gamma5 of its
  // own that cancels it.
  if (isign == PLUS) {
    const T g5psi = G5() * psi;
    chi += mu * g5psi;
  } else {
    chi += mu * psi;
  }
  chi += core.constCoeff() * Ht;

  const int n = core.addPoleTerms(chi, Ht, c, target, DoublePass);
  ZARIR::cout << "Overlap Inner Solve (" << core.name() << "): " << n << " iterations "
              << std::endl;
  if (isign == PLUS) {
    const T tmp = chi;
    chi = G5() * tmp;
  }
  // Scaling comes last because the low-mode, mass, constant and pole terms all share this factor.
  const ZAM::Real half(0.5 * (1 - m));
  chi *= half;
}

template class lovlapmsT<false>;
template class lovlapmsT<true>;

}  // namespace Veltra
