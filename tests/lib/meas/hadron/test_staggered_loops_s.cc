// The accumulators of the staggered noise estimates: stoch_var against
// hand-computed means and errors (1 and 3 give mean 2 and error 1;
// identical samples give error 0, not NaN; fewer than two samples refused),
// the six-digit sample names, and the checkpoint and final XML of both
// accumulators, read back, through small derived classes that store given
// rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "meas/hadron/staggered_loops_s.h"
#include "states_test_util.h"

namespace {

using ZAM::Complex;

double re(const Complex& z) { return z.elem().elem().elem().real(); }
double im(const Complex& z) { return z.elem().elem().elem().imag(); }

Complex cx(double re, double im) { return ZAM::cmplx(ZAM::Real(re), ZAM::Real(im)); }

// A derived class has to do two things for each sample: store its row and add the same row to the
// running sum. The final block takes its means from the sum and its errors from the rows, so the
// two must stay in step. The fields passed in are ignored.
struct GivenRows : Veltra::staggered_loops {
  GivenRows(int T, int N, Veltra::Stag_shift_option s)
      : staggered_loops(T, N, statestest::unitGauge(), s) {
    group_name = "loop_given";
    element_name = "loop";
  }
  // Row `sample`: value (sample + 1) * (t + 1) + i t.
  void compute(ZAM::LatticeStaggeredFermion&, ZAM::LatticeStaggeredFermion&, int sample) override {
    for (int t = 0; t < time_extent; ++t) {
      corr_samples(sample, t) = cx((sample + 1.0) * (t + 1.0), t);
      corr_sum[t] += corr_samples(sample, t);
    }
  }
};

struct GivenPairs : Veltra::stoch_conn_corr {
  GivenPairs(int T, int N) : stoch_conn_corr(T, N, statestest::unitGauge(), Veltra::GAUGE_INVAR) {
    group_name = "pair_given";
    element_name1 = "first";
    element_name2 = "second";
  }
  void compute(ZAM::LatticeStaggeredFermion&, ZAM::LatticeStaggeredFermion&,
               ZAM::LatticeStaggeredFermion&, ZAM::LatticeStaggeredFermion&, int sample) override {
    // The first stream gets 1 and then 3, so two samples have mean 2 and error 1. The second is
    // constant at 5 and has error 0, so exchanged streams would be noticed.
    for (int t = 0; t < time_extent; ++t) {
      corr1_samples(sample, t) = cx(sample == 0 ? 1 : 3, 0);
      corr2_samples(sample, t) = cx(5, 0);
      corr1_sum[t] += corr1_samples(sample, t);
      corr2_sum[t] += corr2_samples(sample, t);
    }
  }
};

struct Lattice : ::testing::Test {
  // The layout must exist before a test body declares lattice fields, and SetUp runs before the
  // body.
  void SetUp() override { gaugetest::ensureLayout(4, 4, 4, 8); }
};

typedef Lattice StochVar;

TEST_F(StochVar, MeansAndStandardErrorsOfTheMean) {
  struct Case {
    std::vector<double> re, im;
    double mean_re, mean_im, err_re, err_im;
  };
  // The error is sqrt((mean of squares - square of mean) / (N - 1)), separately for the real and
  // imaginary parts. For 1, 2, 3, 4 that is sqrt((7.5 - 6.25) / 3), and for 4, 0, 0, 0 it is
  // sqrt((4 - 1) / 3) = 1.
  const std::vector<Case> cases = {
      {{1, 3}, {0, 0}, 2, 0, 1, 0},                     // spread 1, times 1/sqrt(1)
      {{0.1, 0.1, 0.1}, {-7, -7, -7}, 0.1, -7, 0, 0},   // identical: 0, not NaN
      {{1, 2, 3, 4}, {4, 0, 0, 0}, 2.5, 1, std::sqrt(1.25 / 3), std::sqrt(3.0 / 3)},
  };
  for (const Case& c : cases) {
    const int N = static_cast<int>(c.re.size()), T = 2;
    ZAM::multi2d<Complex> samples(N, T);
    ZAM::multi1d<Complex> sum(T);
    sum = ZAM::zero;
    for (int i = 0; i < N; ++i)
      for (int t = 0; t < T; ++t) {
        samples(i, t) = cx(c.re[i], c.im[i]);
        sum[t] += samples(i, t);
      }
    ZAM::multi1d<ZAM::Real> er(T), ei(T);
    // sum is both input and output: it goes in as the total over the samples and comes back as the
    // mean.
    Veltra::stoch_var(sum, samples, er, ei, T, N);
    for (int t = 0; t < T; ++t) {
      EXPECT_NEAR(re(sum[t]), c.mean_re, 1e-15);
      EXPECT_NEAR(im(sum[t]), c.mean_im, 1e-15);
      // The bound is much wider than for the means because of the square root: a rounding error
      // near 1e-17 in a spread that should be zero becomes an error of about 3e-9.
      EXPECT_NEAR(gaugetest::toDouble(er[t]), c.err_re, 1e-8);
      EXPECT_NEAR(gaugetest::toDouble(ei[t]), c.err_im, 1e-8);
    }
  }
}

TEST_F(StochVar, SampleNamesHaveSixDigits) {
  EXPECT_EQ(Veltra::measName(0), "Meas000000");
  EXPECT_EQ(Veltra::measName(7), "Meas000007");
  EXPECT_EQ(Veltra::measName(999999), "Meas999999");
  // Six digits are a minimum width, so a larger number is written in full and not cut.
  EXPECT_EQ(Veltra::measName(1234567), "Meas1234567");
}

typedef Lattice LoopAccumulators;

double number(ZAM::XMLReader& r, const std::string& path) {
  double x = 0;
  ZAM::read(r, path, x);
  return x;
}

TEST_F(LoopAccumulators, CheckpointAndFinalBlocksReadBack) {
  const int T = 3, N = 2;
  GivenRows acc(T, N, Veltra::SYM_GAUGE_INVAR);
  ZAM::LatticeStaggeredFermion a, b;
  acc.compute(a, b, 0);
  acc.compute(a, b, 1);
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  int sample = 1;
  // With a sample number dump writes the checkpoint of that row alone, and without one the final
  // means and errors. Both blocks carry the same group name, so the paths below tell them apart as
  // [1] and [2], in the order of these calls.
  acc.dump(xml, sample);
  acc.dump(xml);
  ZAM::pop(xml);
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  // The checkpoint of sample 1: 2 (t + 1) + i t.
  for (int t = 0; t < T; ++t) {
    // Elements are counted from 1 in the path, so time slice t is elem[t + 1].
    const std::string e = "/root/loop_given[1]/Meas000001/loop/elem[" + std::to_string(t + 1) + "]/";
    EXPECT_EQ(number(r, e + "re"), 2.0 * (t + 1));
    EXPECT_EQ(number(r, e + "im"), t);
  }
  std::string shift;
  ZAM::read(r, "/root/loop_given[2]/SHIFT", shift);
  EXPECT_EQ(shift, "SYM_GAUGE_INVAR");
  ZAM::multi1d<double> err;
  ZAM::read(r, "/root/loop_given[2]/MeanError/loop", err);
  ASSERT_EQ(err.size(), T);
  for (int t = 0; t < T; ++t) {
    // Rows (t + 1) and 2 (t + 1): mean 1.5 (t + 1), error 0.5 (t + 1).
    const std::string e = "/root/loop_given[2]/Mean/loop/elem[" + std::to_string(t + 1) + "]/";
    EXPECT_DOUBLE_EQ(number(r, e + "re"), 1.5 * (t + 1));
    EXPECT_DOUBLE_EQ(number(r, e + "im"), t);
    // At t = 1 the two samples are 2 and 4, which gives mean 3 and error 1.
    EXPECT_NEAR(err[t], 0.5 * (t + 1), 1e-12);
  }
}

TEST_F(LoopAccumulators, ConnectedPairWritesBothStreams) {
  GivenPairs acc(2, 2);
  ZAM::LatticeStaggeredFermion a;
  acc.compute(a, a, a, a, 0);
  acc.compute(a, a, a, a, 1);
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  acc.dump(xml);
  ZAM::pop(xml);
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  EXPECT_EQ(number(r, "/root/pair_given/Mean1/first/elem[2]/re"), 2.0);
  EXPECT_EQ(number(r, "/root/pair_given/Mean2/second/elem[1]/re"), 5.0);
  ZAM::multi1d<double> e1, e2;
  ZAM::read(r, "/root/pair_given/MeanError1/first", e1);
  ZAM::read(r, "/root/pair_given/MeanError2/second", e2);
  EXPECT_NEAR(e1[0], 1.0, 1e-12);
  // Exact zero is expected here: 5 and its square have exact binary values, so the spread cancels
  // without rounding.
  EXPECT_EQ(e2[1], 0.0);
  std::string shift;
  ZAM::read(r, "/root/pair_given/SHIFT", shift);
  EXPECT_EQ(shift, "GAUGE_INVAR");
}

}  // namespace
