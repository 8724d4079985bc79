// The free asqtad quark (unit gauge field, u0 = 1, antiperiodic in time) on
// the test lattice, two ways: the propagator from the origin solved by the
// even-odd solver of the asqtad action, and the local pion correlator
// computed independently in momentum space.
//
// With F_mu = 9/8 alpha_mu and N_mu = -1/24 alpha_mu, D = sum_mu alpha_mu
// T_mu with T_mu f(x) = 9/8 [f(x+mu) - f(x-mu)] - 1/24 [f(x+3mu) - f(x-3mu)];
// the alpha_mu T_mu anticommute for different mu, so D^2 = sum_mu T_mu^2 and
// M^-1 = (2m - D) / (4m^2 + sum_mu s_mu(p)^2), s_mu(p) = 2 (9/8 sin p_mu -
// 1/24 sin 3p_mu), p_3 = 2 pi (n + 1/2) / L_3 for the antiperiodic time.
#ifndef VELTRA_TESTS_STAG_FREE_FIELD_TEST_UTIL_H
#define VELTRA_TESTS_STAG_FREE_FIELD_TEST_UTIL_H

#include <cmath>
#include <complex>
#include <sstream>
#include <vector>

#include "meas/sources/source_fillers.h"
#include "stag_corr_test_util.h"
#include "util/ferm/transf.h"

namespace stagcorrtest {

class FreeStaggered {
 public:
  explicit FreeStaggered(double mass) : m(mass) {}

  // M^-1(x, 0) for every source colour, solved to a relative 1e-13.
  SP solvedPropagator() const {
    auto S = asqtadtest::action(m, 1.0, -1);
    asqtadtest::State state(S->createState(statestest::unitGauge()));
    SP src = ZAM::zero;
    for (int c = 0; c < 3; ++c) {
      ZAM::LatticeStaggeredFermion f = ZAM::zero;
      Veltra::srcfil(f, offset(0, 0, 0, 0), c);
      Veltra::FermToProp(f, src, c);
    }
    Veltra::GroupXML_t inv;
    inv.xml =
        "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-13</RsdCG><MaxCG>1000</MaxCG>"
        "</InvertParam>";
    inv.id = "CG_INVERTER";
    inv.path = "/InvertParam";
    SP q;
    ZAM::XMLBufferWriter xml;
    int ncg = 0;
    S->quarkProp(q, xml, src, state, inv, Veltra::QUARK_SPIN_TYPE_FULL, ncg);
    return q;
  }

  // sum over x_3 = t of tr[G(x)^+ G(x)] = 3 sum |g(x)|^2, G = g times the
  // unit colour matrix.
  std::vector<std::complex<double>> localPion() const {
    const std::vector<long double> g = propagator();
    return sliceSums([&](int x) { return std::complex<long double>(3 * g[x] * g[x]); });
  }

  // g(x) = 2m K(x) - (D K)(x), K the momentum sum below.
  std::vector<long double> propagator() const {
    const std::vector<long double> K = kernel();
    const int V = ZAM::Layout::vol();
    std::vector<long double> g(static_cast<size_t>(V));
    for (int x = 0; x < V; ++x) {
      long double d = 0;
      for (int mu = 0; mu < 4; ++mu) {
        const long double hop = 9.0L / 8 * (at(K, x, mu, 1) - at(K, x, mu, -1)) -
                                1.0L / 24 * (at(K, x, mu, 3) - at(K, x, mu, -3));
        d += alphaOf(x, mu) * hop;
      }
      g[x] = 2 * m * K[x] - d;
    }
    return g;
  }

 private:
  // K(x) = 1/V sum_p cos(p.x) / (4 m^2 + sum_mu s_mu(p)^2) (K is real).
  std::vector<long double> kernel() const {
    const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
    const int V = ZAM::Layout::vol();
    const long double pi = std::acos(-1.0L);
    std::vector<long double> K(static_cast<size_t>(V), 0.0L);
    for (int n = 0; n < V; ++n) {
      int k[4];
      gaugetest::coordsOfLex(n, k);
      long double p[4], den = 4 * m * m;
      for (int mu = 0; mu < 4; ++mu) {
        p[mu] = 2 * pi * (k[mu] + (mu == 3 ? 0.5L : 0.0L)) / L[mu];
        const long double s = 2 * (9.0L / 8 * std::sin(p[mu]) - 1.0L / 24 * std::sin(3 * p[mu]));
        den += s * s;
      }
      for (int x = 0; x < V; ++x) {
        int c[4];
        gaugetest::coordsOfLex(x, c);
        long double px = 0;
        for (int mu = 0; mu < 4; ++mu) px += p[mu] * c[mu];
        K[x] += std::cos(px) / den;
      }
    }
    for (long double& v : K) v /= V;
    return K;
  }
  // K at x + s e_mu, continued antiperiodically across the time boundary.
  static long double at(const std::vector<long double>& K, int x, int mu, int s) {
    const int L3 = ZAM::Layout::lattSize()[3];
    const int t = coord(x, 3) + (mu == 3 ? s : 0);
    const bool flipped = t < 0 || t >= L3;
    const long double v = K[neighbour(x, mu, s)];
    return flipped ? -v : v;
  }

  double m;
};

}  // namespace stagcorrtest

#endif
