// The local staggered pseudoscalar of two propagators on a 4^3 x 8
// lattice, on 1, 2 and 4 processes: on the free field it is the correlator
// of the asqtad propagator computed in momentum space; of one propagator
// with itself it is real and positive; one object serves several pairs,
// each computation followed by its own block.
#include <sstream>

#include "meas/hadron/staggered_local_pion_s.h"
#include "stag_corr_test_util.h"
#include "stag_free_field_test_util.h"

namespace {

using namespace stagcorrtest;

TEST(StaggeredLocalPion, FreeFieldIsTheMomentumSpaceCorrelator) {
  Lattice lattice;
  for (double mass : {0.3, 0.05}) {
    const FreeStaggered free(mass);
    SP G = free.solvedPropagator();
    Veltra::staggered_local_pion pion(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
    pion.compute(G, G, 3);
    EXPECT_LE(relDistance(Rows{free.localPion()}, rowsOf(pion.table())), 1e-10) << mass;
    EXPECT_EQ(pion.rowNames()[0], "gamma5_CROSS_gamma5");
  }
}

TEST(StaggeredLocalPion, OnePropagatorWithItselfIsRealAndPositive) {
  Lattice lattice;
  SP q = gaugetest::randomField<SP>(131);
  Veltra::staggered_local_pion pion(8, statestest::unitGauge(), Veltra::SYM_GAUGE_INVAR);
  pion.compute(q, q, 3);
  const Rows rows = rowsOf(pion.table());
  for (const auto& c : rows[0]) {
    EXPECT_GT(c.real(), 0.0);
    EXPECT_EQ(c.imag(), 0.0);
  }
}

TEST(StaggeredLocalPion, EachComputationWritesItsOwnBlock) {
  Lattice lattice;
  SP q[3] = {gaugetest::randomField<SP>(132), gaugetest::randomField<SP>(133),
             gaugetest::randomField<SP>(134)};
  Veltra::staggered_local_pion pion(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
  for (int k = 1; k < 3; ++k) {
    pion.compute(q[0], q[k], 3);
    ZAM::XMLBufferWriter w;
    pion.dump(0, w);
    std::istringstream is(w.str());
    ZAM::XMLReader r(is);
    ZAM::multi1d<double> v;
    ZAM::read(r, "/Pseudoscalar/gamma5_CROSS_gamma5/Pi", v);
    const std::complex<double> want = gaugetest::globalInner(q[0], q[k]);
    double total = 0;
    for (int t = 0; t < v.size(); ++t) total += v[t];
    EXPECT_NEAR(total, want.real(), 1e-12 * std::abs(want)) << k;
  }
}

}  // namespace
