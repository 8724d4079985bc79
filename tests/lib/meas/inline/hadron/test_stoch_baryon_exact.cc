// Stochastic equals exact with full dilution, on a random SU(3) field of
// 2^3 x 4: each of three quarks (three seeds) diluted into the twelve
// spins and colours of one site y of slice t0, each source solved by
// PROPAGATOR_FERM. A source holds one Z(N) number z, its solution z times
// a column of the point propagator S(x, y), so with A the source operator
// (MINUS) and B the sink operator (PLUS) of the ordering 0 1 2,
//   sum_{j,k,l} B(j,k,l)[m](p0, t) conj(A(j,k,l)[m'](p0, t0))
//     = sum_{x in t} sum_{a',b'} Cg5(a', b') eps_{i'j'l'}
//         N_m(S_{a' i'}, S_{b' j'}, S_{m' l'})(x),
// the point-source nucleon correlator from y with the Cg5 diquark at both
// ends (N_m its sink, S_{s c} the column of spin s and colour c), to the
// solver tolerance: every noise number appears with its conjugate. The
// exact side is written with colour contractions of whole fields and the
// Cg5 entries (1,0) = (3,2) = 1, (0,1) = (2,3) = -1.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "stoch_baryon_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace stochbaryontest;

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::complex<double> C;
using ZAM::LatticeFermion;

TEST(StochBaryonFullDilution, NucleonEqualsPointSourceNucleon) {
  gaugetest::ensureLayout(2, 2, 2, 4);
  const Gauge u = gaugetest::gaugeFrom(35, gaugetest::randomSU3);
  storeWith<Gauge>("gauge", u, "<gauge/>", "<hand_gauge/>");
  const int t0 = 1, Lt = 4, y[3] = {1, 0, 1};
  NamedObjectMap& map = TheNamedObjMap::Instance();

  // Sources and solutions of the three quarks, one per spin and colour of y.
  std::vector<LatticeFermion> eta[3], psi[3];
  for (int q = 0; q < 3; ++q)
    for (int sc = 0; sc < 12; ++sc) {
      runAll(makeSource("MAKE_SOURCE_FERM",
                        oneComponentSource(11 + 6 * q, t0, y[0], y[1], y[2], sc / 3, sc % 3),
                        "gauge", "eta") +
             propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "eta", "psi"));
      eta[q].push_back(map.getData<LatticeFermion>("eta"));
      psi[q].push_back(map.getData<LatticeFermion>("psi"));
      map.erase("eta");
      map.erase("psi");
    }
  auto pointers = [](const std::vector<LatticeFermion>& f) {
    std::vector<const LatticeFermion*> p;
    for (const LatticeFermion& x : f) p.push_back(&x);
    return p;
  };

  const auto op = makeNucleon(u);
  const SftMom phases(0, false, 3);
  const auto A =
      baryonInsertion(*op, pointers(eta[0]), pointers(eta[1]), pointers(eta[2]), -1, phases);
  const auto B =
      baryonInsertion(*op, pointers(psi[0]), pointers(psi[1]), pointers(psi[2]), 1, phases);

  // The point propagator from y, its twelve columns.
  const std::string site = std::to_string(y[0]) + " " + std::to_string(y[1]) + " " +
                           std::to_string(y[2]) + " " + std::to_string(t0);
  runAll(makeSource("MAKE_SOURCE", pointSource(site), "gauge", "pt") +
         propagator("PROPAGATOR", propParam(wilsonAction()), "pt", "S"));
  const ZAM::LatticePropagator& S = map.getData<ZAM::LatticePropagator>("S");
  const std::vector<C> exact = pointNucleon(S, phases);
  const std::vector<C> stoch = stochasticNucleon(A, B, t0, Lt);
  double scale = 0, worst = 0;
  for (size_t i = 0; i < exact.size(); ++i) {
    scale = std::max(scale, std::abs(exact[i]));
    worst = std::max(worst, std::abs(stoch[i] - exact[i]));
  }
  map.erase("pt");
  map.erase("S");
  map.erase("gauge");
  EXPECT_GT(scale, 1e-6);
  EXPECT_LE(worst, 1e-8 * scale);
}

}  // namespace
