// Gauge fields of diagonal links on the 4^3 x 8 lattice of the driver's
// tests, whose plaquettes and Polyakov loops are known in closed form.
//
//   ensureLayout()       makes the 4^3 x 8 layout once (collective)
//   diagonalField(f)     the field whose link U_mu(x) is the diagonal matrix
//                        of the three phases f(mu, x); unitary when they are
//   phases(a, b)         the phases e^{ia}, e^{ib}, e^{-i(a+b)} of an SU(3)
//                        diagonal
//   unitField()          every link the identity
//   measure(u)           MesPlq's averages, planes and link trace of u
#ifndef VELTRA_TESTS_DIAGONAL_GAUGE_TEST_UTIL_H
#define VELTRA_TESTS_DIAGONAL_GAUGE_TEST_UTIL_H

#include <complex>
#include <functional>
#include <vector>

#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_test_util.h"

namespace diaggauge {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
typedef std::complex<double> cd;

const double kPi = 3.14159265358979323846;

// The lattice of every test, made once.
inline void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

// A gauge field whose link U_mu(x) is the diagonal matrix of the three
// phases f(mu, x) (unitary, so the closed forms hold exactly).
inline GaugeField diagonalField(const std::function<std::vector<cd>(int, const int*)>& f) {
  ensureLayout();
  GaugeField u(ZAM::Nd);
  const int node = ZAM::Layout::nodeNumber();
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    u[mu] = 0.0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      int x[4];
      ZAM::Layout::siteCoordsOf(node, i, x);
      const std::vector<cd> d = f(mu, x);
      auto& m = u[mu].elem(i).elem();
      for (int c = 0; c < 3; ++c) m.elem(c, c) = ZAM::RComplex<double>(d[c].real(), d[c].imag());
    }
  }
  return u;
}

inline std::vector<cd> phases(double a, double b) {
  return {std::polar(1.0, a), std::polar(1.0, b), std::polar(1.0, -a - b)};
}

inline GaugeField unitField() {
  return diagonalField([](int, const int*) { return std::vector<cd>{1.0, 1.0, 1.0}; });
}

struct Plaq {
  double w, s, t, link;
  ZAM::multi2d<double> plane;
};
inline Plaq measure(const GaugeField& u) {
  Plaq p;
  Veltra::MesPlq(u, p.w, p.s, p.t, p.plane, p.link);
  return p;
}

}  // namespace diaggauge

#endif
