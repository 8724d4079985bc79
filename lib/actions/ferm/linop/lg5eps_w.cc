// gamma5 eps(H) (see lg5eps_w.h).
#include "actions/ferm/linop/lg5eps_w.h"

namespace Veltra {

// Sums the result into chi in stages: the core's low-mode part, then the constant term on Ht, then
// the pole terms of the inner solve. The template flag selects the pass kind inside the core calls
// and the name that is printed.
template <bool DoublePass>
lg5epsT<DoublePass>::lg5epsT(const UnprecWilsonTypeFermAction& aux,
                             OverlapCore::StateHandle state, int numPoles,
                             const ZAM::Real& constCoeff, const OverlapCore::Reals& resP,
                             const OverlapCore::Reals& rootQ, int numEig,
                             const OverlapCore::Reals& eigFactor,
                             const OverlapCore::Fields& EigVec, int MaxCG, const ZAM::Real& RsdCG,
                             int ReorthFreq)
    : core(DoublePass ? "lg5eps_double_pass" : "lg5eps", aux, state, numPoles, constCoeff, resP,
           rootQ, numEig, eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq) {}

template <bool DoublePass>
void lg5epsT<DoublePass>::operator()(T& chi, const T& psi, PlusMinus isign,
                                     ZAM::Real epsilon) const {
  T Ht;
  double c;
  const double psi_norm = core.lowModes(chi, Ht, c, psi, isign, DoublePass);
  if (psi_norm == 0) return;
  chi += core.constCoeff() * Ht;

  const double eps = toDouble(epsilon);
  // The target is a squared norm, so epsilon enters squared: psi_norm = 4 and epsilon = 0.001 give
  // 4e-6.
  const double target = psi_norm * eps * eps;
  const int n = core.addPoleTerms(chi, Ht, c, target, DoublePass);
  // For MINUS gamma5 acts on the source, which is why lowModes receives isign; only PLUS
  // multiplies the finished sum.
  if (isign == PLUS) {
    const T tmp = chi;
    chi = ZAM::GammaConst<ZAM::Ns, 15>() * tmp;
  }
  ZARIR::cout << "Overlap Inner Solve (" << core.name() << "): " << n << " iterations "
              << std::endl;
}

template class lg5epsT<false>;
template class lg5epsT<true>;

}  // namespace Veltra
