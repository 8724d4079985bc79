// Baryon spin matrices (see barspinmat_w.h). Each is evaluated in the order
// of its definition: the unit matrix, the gamma products from the left,
// sums and multiplications by i, the factor 1/2 last.
#include "meas/hadron/barspinmat_w.h"

#include "zam.h"
#include "zam_init.h"

namespace Veltra {
namespace BaryonSpinMats {

namespace {

ZAM::SpinMatrix unit() {
  ZAM::SpinMatrix one = ZAM::Real(1);
  return one;
}

// Multiplying by the unit matrix turns the Gamma(n) factor into a full SpinMatrix, which the
// functions below can add, subtract and scale.
ZAM::SpinMatrix gamma(int n) {
  ZAM::SpinMatrix g = ZAM::Gamma(n) * unit();
  return g;
}

ZAM::SpinMatrix half(const ZAM::SpinMatrix& m) {
  ZAM::SpinMatrix r = ZAM::Real(0.5) * m;
  return r;
}

// g_m = (Gamma(2) + i Gamma(1)) / 2
ZAM::SpinMatrix gMinus() {
  ZAM::SpinMatrix s = gamma(2) + ZAM::timesI(gamma(1));
  return half(s);
}

}  // namespace

// NR and NRnegPar add up to the unit matrix, as the Gamma(8) terms cancel.
ZAM::SpinMatrix NR() {
  ZAM::SpinMatrix s = unit() + gamma(8);
  return half(s);
}

ZAM::SpinMatrix NRnegPar() {
  ZAM::SpinMatrix s = unit() - gamma(8);
  return half(s);
}

ZAM::SpinMatrix Cg5() { return gamma(5); }

ZAM::SpinMatrix Cg5g4() {
  ZAM::SpinMatrix m = ZAM::Gamma(13) * ZAM::SpinMatrix(ZAM::Real(-1));
  return m;
}

ZAM::SpinMatrix C() { return gamma(10); }

// k counts from 1 to 3. Any other value ends the job in fatal, which is why the default branch
// returns nothing.
ZAM::SpinMatrix Cg4gk(int k) {
  switch (k) {
    case 1:
      return gamma(3);
    case 2:
      return gamma(0);
    case 3:
      return gamma(6);
    default:
      ZAM::fatal("Cg4gk", ": invalid k=", k);
  }
}

// The numbers 11, 8 and 14 are those that Qll uses for SigmaQx, SigmaQy and SigmaQz, just as Cg5
// matches its LambdaQ.
ZAM::SpinMatrix Cgk(int k) {
  switch (k) {
    case 1:
      return gamma(11);
    case 2:
      return gamma(8);
    case 3:
      return gamma(14);
    default:
      ZAM::fatal("Cgk", ": invalid k=", k);
  }
}

// NR stands on the right, so it acts on the column index of the product; the order matters
// wherever the two factors do not commute.
ZAM::SpinMatrix Cg5NR() {
  ZAM::SpinMatrix m = ZAM::Gamma(5) * NR();
  return m;
}

ZAM::SpinMatrix Cg5NRnegPar() {
  ZAM::SpinMatrix m = ZAM::Gamma(5) * NRnegPar();
  return m;
}

ZAM::SpinMatrix CgkNR(int k) {
  ZAM::SpinMatrix m = Cgk(k) * NR();
  return m;
}

ZAM::SpinMatrix CNR() {
  ZAM::SpinMatrix m = ZAM::Gamma(10) * NR();
  return m;
}

ZAM::SpinMatrix Cg4m() {
  // Built from the right: Gamma(8) is applied to g_m first, then Gamma(10), giving Gamma(10)
  // Gamma(8) g_m.
  ZAM::SpinMatrix g4 = ZAM::Gamma(8) * gMinus();
  ZAM::SpinMatrix m = ZAM::Gamma(10) * g4;
  return m;
}

ZAM::SpinMatrix Cgm() {
  ZAM::SpinMatrix m = ZAM::Gamma(10) * gMinus();
  return m;
}

// Carries two factors of 1/2, one from g_m and one from NR, so 1/4 overall.
ZAM::SpinMatrix CgmNR() {
  ZAM::SpinMatrix m = Cgm() * NR();
  return m;
}

ZAM::SpinMatrix Tunpol() { return NR(); }

ZAM::SpinMatrix TunpolNegPar() { return NRnegPar(); }

ZAM::SpinMatrix Tpol() {
  ZAM::SpinMatrix s = gamma(3) + gamma(11);
  ZAM::SpinMatrix m = ZAM::timesMinusI(s);
  return half(m);
}

ZAM::SpinMatrix TpolNegPar() {
  ZAM::SpinMatrix s = gamma(11) - gamma(3);
  ZAM::SpinMatrix m = ZAM::timesMinusI(s);
  return half(m);
}

// Expands to (1 + Gamma(8)) / 2 - i (Gamma(3) + Gamma(11)) / 2, which is Tunpol() + Tpol(); a
// change to either of those needs the same change here.
ZAM::SpinMatrix Tmixed() {
  ZAM::SpinMatrix s = gamma(3) + gamma(11);
  ZAM::SpinMatrix m = (unit() + gamma(8)) - ZAM::timesI(s);
  return half(m);
}

// Expands to (1 - Gamma(8) - i Gamma(3) + i Gamma(11)) / 2.
ZAM::SpinMatrix TmixedNegPar() {
  ZAM::SpinMatrix s = gamma(3) - gamma(11);
  ZAM::SpinMatrix m = (unit() - gamma(8)) - ZAM::timesI(s);
  return half(m);
}

}  // namespace BaryonSpinMats
}  // namespace Veltra
