// Stochastic equals exact with full dilution, on a random SU(3) field of
// 2^3 x 4 (small enough for one source per site, spin and colour): quark 0
// diluted into every site, spin and colour of slice t0, quark 1 of slice
// t1, each source solved by PROPAGATOR_FERM. Then
//   sum_{j,k} A_g5(j, k)[p0][t1] B_g5(k, j)[p0][t0]
//     = sum_{x in t1, y in t0} tr[g5 S(x,y) g5 S(y,x)]
//     = sum_{y in t0} sum_{x in t1} |S(x,y)|^2,
// the zero-momentum pion of the point propagators from every site of t0
// (PROPAGATOR on POINT_SOURCE), to the solver tolerance: the noise drops
// out exactly because each source holds one Z(N) number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/hadron/meson_operator.h"
#include "prop_meas_test_util.h"
#include "stoch_meson_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace stochmesontest;

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

TEST(StochMesonFullDilution, PionEqualsPointSourcePion) {
  gaugetest::ensureLayout(2, 2, 2, 4);
  const Gauge u = gaugetest::gaugeFrom(33, gaugetest::randomSU3);
  storeWith<Gauge>("gauge", u, "<gauge/>", "<hand_gauge/>");
  const int t0 = 1, t1 = 3;
  NamedObjectMap& map = TheNamedObjMap::Instance();

  // Sources and solutions of both quarks, one per site, spin and colour.
  std::vector<ZAM::LatticeFermion> eta[2], psi[2];
  for (int q = 0; q < 2; ++q)
    for (int s = 0; s < 8; ++s)
      for (int sc = 0; sc < 12; ++sc) {
        const std::string src = oneComponentSource(11 + 6 * q, q == 0 ? t0 : t1, s & 1,
                                                   (s >> 1) & 1, s >> 2, sc / 3, sc % 3);
        ZAM::XMLBufferWriter out;
        ZAM::push(out, "run");
        runEntries(makeSource("MAKE_SOURCE_FERM", src, "gauge", "eta") +
                       propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "eta", "psi"),
                   out);
        ZAM::pop(out);
        eta[q].push_back(map.getData<ZAM::LatticeFermion>("eta"));
        psi[q].push_back(map.getData<ZAM::LatticeFermion>("psi"));
        map.erase("eta");
        map.erase("psi");
      }

  const SftMom phases(0, false, 3);
  const auto A = mesonInsertions(eta[1], psi[0], std::vector<int>(96, t1), phases);
  const auto B = mesonInsertions(eta[0], psi[1], std::vector<int>(96, t0), phases);
  double c_re = 0, c_im = 0;
  for (int j = 0; j < 96; ++j)
    for (int k = 0; k < 96; ++k) {
      const ZAM::Complex a = A[15].op(j, k).elem(0, t1), b = B[15].op(k, j).elem(0, t0);
      const double ar = a.elem().elem().elem().real(), ai = a.elem().elem().elem().imag();
      const double br = b.elem().elem().elem().real(), bi = b.elem().elem().elem().imag();
      c_re += ar * br - ai * bi;
      c_im += ar * bi + ai * br;
    }

  // The point propagators from every site of t0, their norm on slice t1.
  double exact = 0;
  for (int s = 0; s < 8; ++s) {
    const std::string site = std::to_string(s & 1) + " " + std::to_string((s >> 1) & 1) + " " +
                             std::to_string(s >> 2) + " " + std::to_string(t0);
    ZAM::XMLBufferWriter out;
    ZAM::push(out, "run");
    runEntries(makeSource("MAKE_SOURCE", pointSource(site), "gauge", "pt") +
                   propagator("PROPAGATOR", propParam(wilsonAction()), "pt", "S"),
               out);
    ZAM::pop(out);
    const ZAM::LatticePropagator& S = map.getData<ZAM::LatticePropagator>("S");
    exact += gaugetest::toDouble(ZAM::norm2(S, phases.timeSliceSet()[t1]));
    map.erase("pt");
    map.erase("S");
  }
  map.erase("gauge");

  EXPECT_GT(exact, 1e-6);
  EXPECT_NEAR(c_re, exact, 1e-8 * exact);
  EXPECT_NEAR(c_im, 0.0, 1e-8 * exact);
}

}  // namespace
