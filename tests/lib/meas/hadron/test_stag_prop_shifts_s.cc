// The hypercube offsets and the plain and covariant shifts of staggered
// propagators and fermions against the same shifts done site by site in
// long double on the gathered fields, on a random SU(3) field of a 4^3 x 8
// lattice, on 1, 2 and 4 processes; the covariant shift is gauge covariant.
#include <algorithm>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/stag_shift_loops.h"
#include "simd_paths.h"
#include "stag_corr_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace stagcorrtest;
using gaugetest::dist;

TEST(StagDeltaIndex, CornerIndexAndOffsetAreInverse) {
  Lattice lattice;
  // Direction mu carries the bit 1 << mu, so the offset (1,0,1,0) has the index 1 + 4 = 5, and 11
  // = 1 + 2 + 8 sets directions 0, 1 and 3.
  ZAM::multi1d<int> d = offset(1, 0, 1, 0);
  EXPECT_EQ(Veltra::deltaToPropIndex(d), 5);
  d = offset(1, 1, 1, 1);
  EXPECT_EQ(Veltra::deltaToPropIndex(d), 15);
  Veltra::PropIndexTodelta(11, d);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[1], 1);
  EXPECT_EQ(d[2], 0);
  EXPECT_EQ(d[3], 1);
  for (int k = 0; k < 16; ++k) {
    Veltra::PropIndexTodelta(k, d);
    EXPECT_EQ(Veltra::deltaToPropIndex(d), k);
  }
}

// Lattice stands first among the bases because bases are constructed before members, and the
// fields below need the layout. The members depend on their order too: U and F are gathered from u
// and f, so they must stay declared after them.
struct StagShift : Lattice, ::testing::Test {
  Gauge u = statestest::randomGauge(71);
  SP f = gaugetest::randomField<SP>(72);
  std::vector<Sites> U = gatherLinks(u);
  Sites F = gatherProp(f);

  // The result is in ascending order. covariantReference relies on this, since
  // std::next_permutation runs through every order only when it starts from the sorted one.
  static std::vector<int> dirsOf(const ZAM::multi1d<int>& d) {
    std::vector<int> dirs;
    for (int mu = 0; mu < 4; ++mu)
      if (d[mu]) dirs.push_back(mu);
    return dirs;
  }
  // The mean of f(x + sum s_mu e_mu) over the signs s_mu (all +1 unless sym).
  Sites plainReference(const ZAM::multi1d<int>& d, bool sym) const {
    const std::vector<int> dirs = dirsOf(d);
    // With n shifted directions the symmetric mean has 2^n sign patterns, for example 8 for three
    // directions. The zero offset gives one pattern with no steps, so the reference is then the
    // field itself.
    const int choices = sym ? 1 << dirs.size() : 1;
    Sites r(F.size(), gaugetest::zeroM());
    for (size_t x = 0; x < F.size(); ++x)
      for (int c = 0; c < choices; ++c) {
        int y = int(x);
        // Bit k of c is the sign of the step along dirs[k]; with three directions c = 5 steps
        // backward, forward, backward.
        for (size_t k = 0; k < dirs.size(); ++k) y = neighbour(y, dirs[k], (c >> k) & 1 ? -1 : 1);
        r[x] = r[x] + Cx(1.0L / choices) * F[y];
      }
    return r;
  }
  // The mean over every order of the shifted directions of the one-link
  // steps, the first direction of the order applied first.
  Sites covariantReference(const ZAM::multi1d<int>& d, bool sym) const {
    std::vector<int> order = dirsOf(d);
    Sites r(F.size(), gaugetest::zeroM());
    int count = 0;
    // The body has to run before the first test, because for the zero offset the order is empty:
    // one pass copies F, count becomes 1 and next_permutation ends the loop. Four directions give
    // 4! = 24 passes.
    do {
      Sites a = F;
      for (int mu : order) {
        if (!sym) {
          a = forwardHop(U, a, mu);
          continue;
        }
        // Both hops start from the same a, which is replaced only after both are complete.
        // Averaging at every step gives the mean over all sign patterns of this order, since each
        // hop is linear in the field.
        const Sites p = forwardHop(U, a, mu), m = backwardHop(U, a, mu);
        for (size_t x = 0; x < a.size(); ++x) a[x] = Cx(0.5L) * (p[x] + m[x]);
      }
      for (size_t x = 0; x < r.size(); ++x) r[x] = r[x] + a[x];
      ++count;
    } while (std::next_permutation(order.begin(), order.end()));
    // The sum over orders is divided by the number of orders actually visited, n! for n
    // directions.
    for (M3& m : r) m = Cx(1.0L / count) * m;
    return r;
  }
};

TEST_F(StagShift, PlainShiftsMoveEveryOffsetAsSiteArithmetic) {
  for (int k = 0; k < 16; ++k) {
    ZAM::multi1d<int> d(4);
    Veltra::PropIndexTodelta(k, d);
    EXPECT_LE(maxDistance(Veltra::shiftDeltaProp(d, f), plainReference(d, false)), 1e-14) << k;
    // The same offset is shifted once with the third argument left out and once with false, so the
    // default must be the forward shift.
    EXPECT_LE(maxDistance(Veltra::shiftDeltaProp(d, f, false), plainReference(d, false)), 1e-14)
        << k;
    EXPECT_LE(maxDistance(Veltra::shiftDeltaProp(d, f, true), plainReference(d, true)), 1e-14) << k;
  }
}

TEST_F(StagShift, CovariantShiftsAverageEveryPathOrder) {
  for (int k = 0; k < 16; ++k) {
    ZAM::multi1d<int> d(4);
    Veltra::PropIndexTodelta(k, d);
    // Each of the 16 offsets is compared both forward and symmetrically, with the links on the
    // paths included; the plain references above contain no links.
    for (bool sym : {false, true})
      EXPECT_LE(maxDistance(Veltra::shiftDeltaPropCov(d, f, u, sym), covariantReference(d, sym)),
                1e-13)
          << k << " sym " << sym;
  }
}

TEST_F(StagShift, CovariantForwardShiftOfTwoDirectionsIsTheMeanOfItsTwoPaths) {
  // 1/2 [U_1(x) U_0(x+1) + U_0(x) U_1(x+0)] f(x+0+1), written out.
  Sites ref(F.size());
  for (size_t x = 0; x < F.size(); ++x) {
    const int x0 = neighbour(int(x), 0, 1), x1 = neighbour(int(x), 1, 1);
    // Both paths end on this site, so they share F[x01] and differ only in their links. The first
    // link of each product starts at x, and the second starts at the site the first one leads to.
    const int x01 = neighbour(x0, 1, 1);
    ref[x] = Cx(0.5L) * ((U[1][x] * U[0][x1] + U[0][x] * U[1][x0]) * F[x01]);
  }
  ZAM::multi1d<int> d = offset(1, 1, 0, 0);
  EXPECT_LE(maxDistance(Veltra::shiftDeltaPropCov(d, f, u, false), ref), 1e-14);
}

TEST_F(StagShift, UnitLinksMakeTheCovariantShiftsPlain) {
  const Gauge one = statestest::unitGauge();
  // These offsets shift one, two, three and four directions: 1 is {0}, 6 is {1,2}, 11 is {0,1,3}
  // and 15 is all. With unit links every order of the steps gives the same field, so their mean is
  // the plain shift up to rounding.
  for (int k : {1, 6, 11, 15}) {
    ZAM::multi1d<int> d(4);
    Veltra::PropIndexTodelta(k, d);
    for (bool sym : {false, true})
      EXPECT_LE(gaugetest::maxDiff(Veltra::shiftDeltaPropCov(d, f, one, sym),
                                   Veltra::shiftDeltaProp(d, f, sym)),
                1e-14)
          << k;
  }
}

TEST_F(StagShift, CovariantShiftIsGaugeCovariantForPropagatorsAndFermions) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(73);
  // Links and fields must be transformed by the same g. The factors at the intermediate and end
  // sites of every path then cancel, and only g at the starting site x remains, which is why g
  // multiplies the finished shift on the other side of the comparison.
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  const SP fg = g * f;
  const ZAM::LatticeStaggeredFermion psi = gaugetest::randomField<ZAM::LatticeStaggeredFermion>(74);
  const ZAM::LatticeStaggeredFermion psig = g * psi;
  for (int k : {3, 7, 12, 15}) {
    ZAM::multi1d<int> d(4);
    Veltra::PropIndexTodelta(k, d);
    for (bool sym : {false, true}) {
      const SP a = Veltra::shiftDeltaPropCov(d, fg, ug, sym);
      const SP b = g * Veltra::shiftDeltaPropCov(d, f, u, sym);
      EXPECT_LE(gaugetest::maxDiff(a, b), 1e-13) << k << " sym " << sym;
      const ZAM::LatticeStaggeredFermion c = Veltra::shiftDeltaPropCov(d, psig, ug, sym);
      const ZAM::LatticeStaggeredFermion e = g * Veltra::shiftDeltaPropCov(d, psi, u, sym);
      EXPECT_LE(gaugetest::maxDiff(c, e), 1e-13) << k << " sym " << sym;
    }
  }
}

TEST_F(StagShift, FermionShiftIsTheShiftOfAPropagatorColumn) {
  ZAM::multi1d<int> d = offset(0, 1, 1, 1);
  const SP s = Veltra::shiftDeltaPropCov(d, f, u, true);
  // The links multiply a propagator from the left and never mix its columns, so taking column c
  // before the shift or after it must agree.
  for (int c = 0; c < 3; ++c) {
    ZAM::LatticeStaggeredFermion col, shifted;
    Veltra::PropToFerm(f, col, c);
    Veltra::PropToFerm(s, shifted, c);
    EXPECT_LE(gaugetest::maxDiff(Veltra::shiftDeltaPropCov(d, col, u, true), shifted), 1e-15) << c;
  }
}

// The reusable shifts of fermions: every subset of the offset's
// directions reaches the visitor, smaller subsets first, as the column of
// the propagator's shift to that corner; a later shift of another field
// leaves the next result unchanged, bit for bit.
TEST_F(StagShift, CornerShiftsHandOverEverySubsetAndKeepNothingBetweenCalls) {
  ZAM::LatticeStaggeredFermion col;
  const ZAM::LatticeStaggeredFermion other =
      gaugetest::randomField<ZAM::LatticeStaggeredFermion>(75);
  Veltra::PropToFerm(f, col, 1);
  Veltra::StagCornerShifts shifts(u);
  // The offsets shift four, three, two and one directions through one object, so every later round
  // follows a larger shift whose results must not leak into it.
  for (int k : {15, 11, 6, 8}) {
    ZAM::multi1d<int> d(4);
    Veltra::PropIndexTodelta(k, d);
    std::vector<int> corners;
    // r is a field of its own, not a reference, because it has to survive the two further calls on
    // shifts made below.
    const ZAM::LatticeStaggeredFermion r = shifts.shift(d, col, [&](int c, const auto& s) {
      if (!corners.empty()) {
        EXPECT_GE(__builtin_popcount(c), __builtin_popcount(corners.back()));
      }
      corners.push_back(c);
      ZAM::multi1d<int> dc(4);
      Veltra::PropIndexTodelta(c, dc);
      ZAM::LatticeStaggeredFermion ref;
      Veltra::PropToFerm(Veltra::shiftDeltaPropCov(dc, f, u, true), ref, 1);
      EXPECT_LE(gaugetest::maxDiff(s, ref), 1e-14) << k << " corner " << c;
      // No bit outside k may be set, so a corner never contains a direction that the offset lacks.
      EXPECT_EQ(c & ~k, 0) << k << " corner " << c;
    });
    // Corner 0, the unshifted field, is not handed over. For k = 6 the visitor sees 2, 4 and 6,
    // that is 2^2 - 1 = 3 corners, and the full offset comes last.
    EXPECT_EQ(corners.size(), size_t((1 << __builtin_popcount(k)) - 1)) << k;
    EXPECT_EQ(corners.back(), k);
    ZAM::multi1d<int> d2 = offset(0, 1, 1, 0);
    // The call between the two equal ones changes both the field and the offset, so anything kept
    // from it would show up in the repeated result.
    shifts.shift(d2, other);
    EXPECT_TRUE(gaugetest::sameBitsField(shifts.shift(d, col), r)) << k;
  }
}

// Each site loop of the fermion shift that the build and the processor
// have gives the words of the portable one.
TEST_F(StagShift, EverySiteLoopOfTheFermionShiftGivesTheSameWords) {
  namespace loops = Veltra::stag_shift_detail;
  ZAM::LatticeStaggeredFermion col;
  Veltra::PropToFerm(f, col, 2);
  ZAM::multi1d<int> d = offset(1, 1, 1, 1);
  // The portable result is the reference for all the others, so the test stops here if that loop
  // cannot be chosen.
  ASSERT_TRUE(loops::usePath(simd_paths::kPortable));
  const ZAM::LatticeStaggeredFermion portable = Veltra::shiftDeltaPropCov(d, col, u, true);
  int others = 0;
  for (int path : {simd_paths::kAvx2, simd_paths::kAvx512}) {
    if (!loops::usePath(path)) continue;
    ++others;
    EXPECT_TRUE(gaugetest::sameBitsField(Veltra::shiftDeltaPropCov(d, col, u, true), portable))
        << simd_paths::name(path);
  }
  // The chosen loop stays in force after this test, so the widest one available is put back for
  // the tests that follow. This comes before the skip, which leaves the function.
  for (int path : {simd_paths::kAvx512, simd_paths::kAvx2, simd_paths::kPortable})
    if (loops::usePath(path)) break;
  if (others == 0) GTEST_SKIP() << "only the portable loop on this build and processor";
}

TEST_F(StagShift, ZeroOffsetCopiesTheField) {
  ZAM::multi1d<int> d = offset(0, 0, 0, 0);
  // The comparison is bit for bit, not within a tolerance: with no direction to shift, no link
  // product or average may touch the words.
  EXPECT_TRUE(gaugetest::sameBitsField(Veltra::shiftDeltaProp(d, f), f));
  EXPECT_TRUE(gaugetest::sameBitsField(Veltra::shiftDeltaProp(d, f, true), f));
  EXPECT_TRUE(gaugetest::sameBitsField(Veltra::shiftDeltaPropCov(d, f, u, true), f));
  EXPECT_TRUE(gaugetest::sameBitsField(Veltra::shiftDeltaPropCov(d, f, u, false), f));
}

}  // namespace
