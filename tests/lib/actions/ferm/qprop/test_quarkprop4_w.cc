// QuarkProp4 through the Wilson action on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: UPPER and LOWER solve six columns and fill the rest by their
// spin relations; a scaled source column scales its solution, a zero
// column stays zero.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "util/ferm/transf.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

// UPPER and LOWER solve six columns and fill the rest; a source column
// scaled by a constant scales its solution, and a zero column stays zero.
TEST_F(Actions, SpinTypesAndSourceScaling) {
  auto S = action("<FermAct>WILSON</FermAct><Mass>0.2</Mass>" + kBoundary);
  LatticePropagator src = pointSource();
  ZAM::XMLBufferWriter wf;
  const LatticePropagator full = propagator(*S, hot, src, 1e-11, wf);
  for (Veltra::QuarkSpinType t : {Veltra::QUARK_SPIN_TYPE_UPPER, Veltra::QUARK_SPIN_TYPE_LOWER}) {
    ZAM::XMLBufferWriter w;
    const LatticePropagator q = propagator(*S, hot, src, 1e-11, w, t);
    const auto recs = qpropRecords(w);
    ASSERT_EQ(recs.size(), 6u);
    const int first = t == Veltra::QUARK_SPIN_TYPE_UPPER ? 0 : 2;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(recs[k].color, k / 2);
      EXPECT_EQ(recs[k].spin, first + k % 2);
    }
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 2; ++s) {
        LatticeFermion solved, filled, ref;
        Veltra::PropToFerm(q, solved, c, first + s);
        Veltra::PropToFerm(q, filled, c, (first + 2 + s) % 4);
        Veltra::PropToFerm(full, ref, c, first + s);
        EXPECT_LE(linoptest::maxDiff(solved, ref), 1e-9);
        const LatticeFermion expect = t == Veltra::QUARK_SPIN_TYPE_UPPER ? LatticeFermion(-solved)
                                                                         : solved;
        EXPECT_EQ(linoptest::maxDiff(filled, expect), 0.0);
      }
  }
  // Scaling: column (1, 2) times 7, column (2, 3) zero.
  LatticeFermion col, zero = ZAM::zero;
  Veltra::PropToFerm(src, col, 1, 2);
  col *= ZAM::Real(7.0);
  Veltra::FermToProp(col, src, 1, 2);
  Veltra::FermToProp(zero, src, 2, 3);
  ZAM::XMLBufferWriter w;
  const LatticePropagator q = propagator(*S, hot, src, 1e-11, w);
  LatticeFermion a, b;
  Veltra::PropToFerm(q, a, 1, 2);
  Veltra::PropToFerm(full, b, 1, 2);
  b *= ZAM::Real(7.0);
  EXPECT_LE(linoptest::maxDiff(a, b), 7e-9);
  Veltra::PropToFerm(q, a, 2, 3);
  EXPECT_EQ(linoptest::maxAbs(a), 0.0);
  EXPECT_EQ(qpropRecords(w)[11].n_count, 0);
}

}  // namespace
