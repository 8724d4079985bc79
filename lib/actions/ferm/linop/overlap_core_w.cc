// The shared part of the overlap operators (see overlap_core_w.h).
#include "actions/ferm/linop/overlap_core_w.h"

#include "util/ferm/gramschm.h"
#include "zam_init.h"

namespace Veltra {

// Checks and stores the coefficients and eigenvectors of the sign-function approximation, and
// supplies the steps that the two templated solves call back: shiftedNormal, reorth and warn.
// lowModes splits the low modes off a source and leaves H times the remainder in Ht, with its
// squared norm in c. That is the pair addPoleTerms expects as t and c, so the two calls chain in
// this order. The methods are const and keep their work fields local.
OverlapCore::OverlapCore(const std::string& name, const UnprecWilsonTypeFermAction& aux,
                         StateHandle state, int numPoles_, const ZAM::Real& constCoeff,
                         const Reals& resP_, const Reals& rootQ_, int numEig, const Reals& eigFactor_,
                         const Fields& EigVec_, int MaxCG_, const ZAM::Real& RsdCG_,
                         int ReorthFreq_)
    : name_(name),
      M(aux.linOp(state)),
      MdagM(aux.lMdagM(state)),
      numPoles(numPoles_),
      constCoeff_(constCoeff),
      resP(resP_),
      rootQ(rootQ_),
      EigVec(EigVec_),
      eigFactor(eigFactor_),
      numEig_(numEig),
      MaxCG(MaxCG_),
      RsdCG(RsdCG_),
      ReorthFreq(ReorthFreq_) {
  // The solves index the coefficient arrays by pole and the eigenvectors
  // by their count, keep MaxCG + 1 scalars and take k modulo ReorthFreq.
  if (numPoles < 1) ZAM::fatal(name, ": numPoles = ", numPoles, " must be at least 1");
  if (resP.size() != numPoles || rootQ.size() != numPoles)
    ZAM::fatal(name, ": resP and rootQ hold ", resP.size(), " and ", rootQ.size(),
               " coefficients for numPoles = ", numPoles);
  // numEig may be smaller than the arrays: with 10 eigenvectors and numEig = 4, project stops
  // after the first 4. Zero switches the projection off.
  if (numEig_ < 0 || numEig_ > EigVec.size() || numEig_ > eigFactor.size())
    ZAM::fatal(name, ": numEig = ", numEig_, " must lie in 0..", EigVec.size(),
               " (eigenvectors) and 0..", eigFactor.size(), " (eigFactor)");
  if (ReorthFreq < 1) ZAM::fatal(name, ": ReorthFreq = ", ReorthFreq, " must be at least 1");
  // Zero is accepted, but the solves differ: singlePass tests its limit after a pass and still
  // makes one, while doublePass makes none and goes to warn.
  if (MaxCG < 0) ZAM::fatal(name, ": MaxCG = ", MaxCG, " must not be negative");
}

void OverlapCore::source(T& t, const T& psi, PlusMinus isign) const {
  switch (isign) {
    case PLUS:
      t = psi;
      break;
    case MINUS:
      t = ZAM::GammaConst<ZAM::Ns, 15>() * psi;
      break;
    default:
      ZAM::ZAM_error_exit("unknown isign value");
  }
}

void OverlapCore::H(T& out, const T& in) const {
  T tmp;
  (*M)(tmp, in, PLUS);
  out = ZAM::GammaConst<ZAM::Ns, 15>() * tmp;
}

double OverlapCore::lowModes(T& chi, T& Ht, double& c, const T& psi, PlusMinus isign,
                             bool sequential) const {
  chi = ZAM::zero;
  T t;
  source(t, psi, isign);
  const double psi_norm = toDouble(ZAM::norm2(psi));
  if (psi_norm == 0) return 0;
  // The callback collects each mode in chi while project removes it from t, so H below acts on the
  // remainder alone.
  project(t, sequential, [&](int i, const ZAM::Complex& f) { chi += f * EigVec[i]; });
  H(Ht, t);
  c = toDouble(ZAM::norm2(Ht));
  return psi_norm;
}

void OverlapCore::reorth(T& v) const { GramSchm(v, EigVec, numEig_, ZAM::all); }

void OverlapCore::shiftedNormal(T& q, const T& p) const {
  (*MdagM)(q, p, PLUS);
  const ZAM::Real& shift = rootQ[numPoles - 1];
  q += shift * p;
}

int OverlapCore::addPoleTerms(T& chi, const T& t, double c, double target,
                              bool double_pass) const {
  if (double_pass)
    return doublePass(t, c, target, [&](double w, const T& r) {
      const ZAM::Real rw(w);
      chi += rw * r;
    });
  // The signs differ because singlePass steps with beta = -c/d and doublePass with alpha = c/d.
  // For one pole with resP = 2, c = 4 and d = 8, w is -1 times p and is subtracted, while coef[0]
  // is +1 and is added.
  return singlePass(t, c, target, [&](const T& w) { chi -= w; });
}

void OverlapCore::warn(int count, double c) const {
  ZARIR::cerr << "Nonconvergence Warning" << std::endl;
  ZARIR::cerr << name_ << ": too many CG iterations: count =" << count << " rsd^2= " << c
              << std::endl;
  // An operator applied short of its tolerance is not the operator: every
  // solve built on it would report a result for another matrix.
  ZAM::fatal(name_, ": the inner solve did not converge after ", count,
             " iterations, rsd^2 = ", c);
}

}  // namespace Veltra
