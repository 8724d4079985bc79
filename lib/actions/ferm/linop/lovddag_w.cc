// The chiral block of the overlap D^dag D (see lovddag_w.h).
#include "actions/ferm/linop/lovddag_w.h"

#include "actions/ferm/linop/lovlapms_w.h"

namespace Veltra {

// Builds the chiral block in chi without its overall factor, which multiplies the finished sum
// once at the end. The mass term comes first, then the low modes projected out of a copy of the
// source, then the constant and pole terms computed from H times what is left. Everything
// belonging to eps(H) passes through chiralFactor before it reaches chi.
template <bool DoublePass>
lovddagT<DoublePass>::lovddagT(const UnprecWilsonTypeFermAction& aux,
                               OverlapCore::StateHandle state, const ZAM::Real& quarkMass_,
                               int numPoles, const ZAM::Real& constCoeff,
                               const OverlapCore::Reals& resP, const OverlapCore::Reals& rootQ,
                               int numEig, const OverlapCore::Reals& eigFactor,
                               const OverlapCore::Fields& EigVec, int MaxCG,
                               const ZAM::Real& RsdCG, int ReorthFreq, const Chirality& ichiral_)
    : fbc(state->getFermBC()),
      quarkMass(quarkMass_),
      core(DoublePass ? "lovddag_double_pass" : "lovddag", aux, state, numPoles, constCoeff, resP,
           rootQ, numEig, eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq),
      ichiral(static_cast<int>(ichiral_)) {
  checkOverlapMass(core.name().c_str(), quarkMass, true);
}

// Doubles a field of the selected chirality up to sign and removes the other: if gamma5 in = -in,
// CH_MINUS gives -2 in and CH_PLUS gives zero.
template <bool DoublePass>
void lovddagT<DoublePass>::chiralFactor(T& out, const T& in) const {
  out = ZAM::GammaConst<ZAM::Ns, 15>() * in;
  if (ichiral == CH_MINUS)
    out -= in;
  else if (ichiral == CH_PLUS)
    out += in;
  else
    ZAM::ZAM_error_exit("unsupported chirality");
}

template <bool DoublePass>
void lovddagT<DoublePass>::operator()(T& chi, const T& psi, PlusMinus,
                                      ZAM::Real epsilon) const {
  const double m = toDouble(quarkMass);
  // With m = 0.5, mu is 3 and f is 10/3; the final scale 0.1875 turns that into 0.625, which is (1
  // + m^2)/2.
  const double mu = (1 + m) / (1 - m);
  const ZAM::Real f(1 / mu + mu);
  const double psi_norm = toDouble(ZAM::norm2(psi));
  if (psi_norm == 0) {
    chi = ZAM::zero;
    return;
  }
  T u = psi;
  chi = f * psi;

  const OverlapCore::Fields& ev = core.eigVec();
  if (core.numEig() > 0) {
    const std::string name = core.name();
    core.project(u, DoublePass, [&](int i, const ZAM::Complex& c) {
      if (ichiral == 0)
        throw std::string("Should not use " + name +
                          " unless the chirality is either CH_PLUS or CH_MINUS\n");
      if (ichiral != CH_PLUS && ichiral != CH_MINUS) {
        ZAM::ZAM_error_exit("ichiral is outside allowed range: %d\n", ichiral);
      }
      T v;
      chiralFactor(v, ev[i]);
      chi += c * v;
    });
  }
  T t;
  // The constant and pole terms all start from H u, so H is applied once here, after the
  // projection.
  core.H(t, u);
  const double c = toDouble(ZAM::norm2(t));

  const double eps = toDouble(epsilon);
  double target;
  if (DoublePass) {
    const double g = eps * (1 - m * m);
    target = psi_norm * g * g / 16;
  } else {
    // For m = 0 and epsilon = 0.04, x is 0.01 and y about 0.004975, so the factor on psi_norm is
    // about 2.5e-5; the double-pass branch gives 1e-4.
    const double x = eps * (1 - m * m) / 4, y = x / (2 + x);
    target = psi_norm * y * y;
  }

  int n = 0;
  if (DoublePass) {
    // The constant term must be taken from t before the solve; s then gathers the pole terms so
    // that chiralFactor runs once.
    T s = core.constCoeff() * t;
    n = core.doublePass(t, c, target, [&](double wgt, const T& r) {
        const ZAM::Real rw(wgt);
        s += rw * r;
      });
    T v;
    chiralFactor(v, s);
    chi += v;
  } else {
    T v;
    chiralFactor(v, t);
    chi += core.constCoeff() * v;
    // These sums are subtracted, whereas the double-pass terms are added, so the two callbacks
    // cannot be exchanged.
    n = core.singlePass(t, c, target, [&](const T& wsum) {
        T vw;
        chiralFactor(vw, wsum);
        chi -= vw;
      });
  }
  const ZAM::Real scale(0.25 * (1 - m * m));
  chi *= scale;
  ZARIR::cout << "Overlap Inner Solve (" << core.name() << "(" << ichiral << ")) = " << n
              << " iterations" << std::endl;
}

template class lovddagT<false>;
template class lovddagT<true>;

}  // namespace Veltra
