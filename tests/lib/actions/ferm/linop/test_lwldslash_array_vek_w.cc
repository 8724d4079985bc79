// The Wilson hopping term on arrays of slices, VEKWilsonDslashArray, on a
// 4^3 x 8 lattice, on 1, 2 and 4 processes and on machine grids that
// split one and two directions:
//  - on every slice it gives the bits of the four-dimensional
//    VEKWilsonDslash (itself checked against the shift-and-Gamma reference
//    and plane waves), per checkerboard and whole, both signs, with and
//    without anisotropy, for every site loop the processor runs and for
//    N5 = 1 (the kernel's one-field path) as for several slices at once;
//  - apply writes only its target checkerboard and reads only the other;
//  - its forces are the sums of the four-dimensional forces of the slices,
//    the whole one the sum of the two checkerboards;
//  - it shares the kernel's one start and one stop with the
//    four-dimensional hopping term.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "dwf_linops_test_util.h"

using namespace dwftest;
using Veltra::AnisoParam_t;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

class ArrayHoppingTerm : public ::testing::Test, public Lattice {
 protected:
  static constexpr int kN5 = 3;
  Gauge u = statestest::randomGauge(331);
  Fields psi = randomFields(kN5, 5);
};

std::vector<int> pathsThisProcessorRuns() {
  std::vector<int> paths;
  for (int p : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512})
    if (wfm_path_available(p) && wfm_cpu_runs(p)) paths.push_back(p);
  return paths;
}

TEST_F(ArrayHoppingTerm, EverySliceGetsTheBitsOfTheFourDimensionalTerm) {
  const std::vector<AnisoParam_t> records = {AnisoParam_t(), aniso(3, 2.0, 0.7),
                                             aniso(0, 1.5, 1.2)};
  // N5 = 1 takes the kernel's one-field path, the others its path for
  // all slices at once, each with faces of its own length.
  for (int n5 : {kN5, 1, 8})
  for (const State& st : {periodicState(u), antiperiodicState(u)})
    for (const AnisoParam_t& r : records) {
      const Fields psi = randomFields(n5, 5);
      Veltra::VEKWilsonDslashArray D5(st, n5, r);
      Veltra::VEKWilsonDslash D4(st, r);
      const int best = wfm_get_path();
      for (int path : pathsThisProcessorRuns()) {
        ASSERT_EQ(wfm_set_path(path), 0);
        for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
          for (int cb = 0; cb < 2; ++cb) {
            Fields chi5 = randomFields(n5, 7);
            Fields chi4 = chi5;
            D5.apply(chi5, psi, isign, cb);
            for (int s = 0; s < n5; ++s) D4.apply(chi4[s], psi[s], isign, cb);
            EXPECT_TRUE(sameSites(chi5, chi4, ZAM::all))
                << "N5 " << n5 << " path " << path << " cb " << cb << " t_dir " << r.t_dir;
          }
          Fields whole5, whole4(n5);
          D5(whole5, psi, isign);
          for (int s = 0; s < n5; ++s) D4(whole4[s], psi[s], isign);
          EXPECT_TRUE(sameSites(whole5, whole4, ZAM::all)) << "N5 " << n5 << " path " << path;
          // The one-field form is the same term.
          ZAM::LatticeFermion one = whole4[0];
          D5.apply(one, psi[0], isign, 0);
          EXPECT_TRUE(linoptest::sameSites(one, whole4[0], ZAM::all));
        }
      }
      ASSERT_EQ(wfm_set_path(best), 0);
    }
}

// apply(cb) writes rb[cb] of every slice only, from rb[1 - cb] only.
TEST_F(ArrayHoppingTerm, ApplyTouchesOnlyItsCheckerboards) {
  Veltra::VEKWilsonDslashArray D(antiperiodicState(u), kN5);
  for (int cb = 0; cb < 2; ++cb)
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      const Fields before = randomFields(kN5, 9);
      Fields chi = before, other = psi;
      const Fields noise = randomFields(kN5, 10);
      for (int s = 0; s < kN5; ++s) other[s][ZAM::rb[cb]] = noise[s];
      D.apply(chi, psi, isign, cb);
      EXPECT_TRUE(sameSites(chi, before, ZAM::rb[1 - cb]));
      EXPECT_GT(maxDiff(chi, before, ZAM::rb[cb]), 0.1);
      Fields again = before;
      D.apply(again, other, isign, cb);
      EXPECT_TRUE(sameSites(again, chi, ZAM::rb[cb]));
    }
}

TEST_F(ArrayHoppingTerm, ForcesAreTheSumsOfTheSlices) {
  const Fields chi = randomFields(kN5, 11);
  for (const AnisoParam_t& r : {AnisoParam_t(), aniso(3, 2.0, 0.7)}) {
    Veltra::VEKWilsonDslashArray D5(antiperiodicState(u), kN5, r);
    Veltra::VEKWilsonDslash D4(antiperiodicState(u), r);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Gauge whole, perBoard[2];
      D5.deriv(whole, chi, psi, isign);
      for (int cb = 0; cb < 2; ++cb) {
        D5.deriv(perBoard[cb], chi, psi, isign, cb);
        Gauge sum(ZAM::Nd), f;
        for (int mu = 0; mu < ZAM::Nd; ++mu) sum[mu] = ZAM::zero;
        for (int s = 0; s < kN5; ++s) {
          D4.deriv(f, chi[s], psi[s], isign, cb);
          sum += f;
        }
        EXPECT_LE(statestest::maxDiff(perBoard[cb], sum), 1e-13) << "cb " << cb;
      }
      Gauge both = perBoard[0];
      both += perBoard[1];
      ASSERT_EQ(whole.size(), ZAM::Nd);
      EXPECT_LE(statestest::maxDiff(whole, both), 1e-12);
      Gauge none(ZAM::Nd);
      for (int mu = 0; mu < ZAM::Nd; ++mu) none[mu] = ZAM::zero;
      EXPECT_GT(statestest::maxDiff(whole, none), 0.1);
    }
  }
}

TEST_F(ArrayHoppingTerm, SizeSubsetAndFlops) {
  for (int n5 : {1, 4, 9}) {
    Veltra::VEKWilsonDslashArray D(periodicState(u), n5);
    EXPECT_EQ(D.size(), n5);
    EXPECT_EQ(D.nFlops(), 1320UL * n5);
    EXPECT_EQ(D.subset().start(), ZAM::all.start());
    EXPECT_EQ(D.subset().end(), ZAM::all.end());
  }
}

// The kernel starts with the first hopping term of either kind and stops
// after the last one.
TEST_F(ArrayHoppingTerm, SharesOneStartAndOneStopWithTheFourDimensionalTerm) {
  ASSERT_EQ(Veltra::VEKDslashEnv::refcount, 0);
  ASSERT_EQ(wfm_vec_started(), 0);
  {
    std::unique_ptr<Veltra::VEKWilsonDslashArray> a(
        new Veltra::VEKWilsonDslashArray(periodicState(u), kN5));
    EXPECT_EQ(wfm_vec_started(), 1);
    std::unique_ptr<Veltra::VEKWilsonDslash> b(new Veltra::VEKWilsonDslash(periodicState(u)));
    Veltra::VEKWilsonDslashArray c(periodicState(u), 2);
    EXPECT_EQ(Veltra::VEKDslashEnv::refcount, 3);
    c.create(antiperiodicState(u), 4);  // a second create keeps its share
    EXPECT_EQ(Veltra::VEKDslashEnv::refcount, 3);
    a.reset();
    b.reset();
    EXPECT_EQ(Veltra::VEKDslashEnv::refcount, 1);
    EXPECT_EQ(wfm_vec_started(), 1);
    Fields chi;
    const Fields four = randomFields(4, 3);
    c(chi, four, PLUS);  // still runs
    EXPECT_EQ(chi.size(), 4);
  }
  EXPECT_EQ(Veltra::VEKDslashEnv::refcount, 0);
  EXPECT_EQ(wfm_vec_started(), 0);
  Veltra::VEKWilsonDslashArray never;  // never created: no share
  EXPECT_EQ(Veltra::VEKDslashEnv::refcount, 0);
}

}  // namespace
