// One column of a staggered propagator on a random SU(3) field on
// 4^3 x 8, on 1, 2 and 4 processes: the source each kind builds, read back
// from the solution as M psi (which also checks the true residual), on the
// source slice given; the solve record of corner 0; the supported
// combinations of the source guard (its refusals run in the probe).
#include <gtest/gtest.h>

#include <functional>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/smear/fuzz_smear.h"
#include "staggered_spectrum_test_util.h"

namespace {

using namespace spectrumtest;
using Veltra::FUZZED_SRC;
using Veltra::GAUGE_INVAR_LOCAL_SOURCE;
using Veltra::LOCAL_SRC;

struct QuarkPropagatorStep : SpectrumSolve {
  Gauge u_smr = statestest::randomGauge(72);

  // The solution of one column from zero, by the plain or fuzzed form.
  SF column(Veltra::stag_src_enum kind, bool gauge, bool sym, bool fuzzed_form, int corner,
            int colour, int t_source, ZAM::XMLBufferWriter& xml, int* count = nullptr) {
    SF psi = ZAM::zero;
    const int n =
        fuzzed_form
            ? Veltra::compute_quark_propagator_s(psi, kind, gauge, sym, 1, u, u_smr, qprop, xml,
                                                 kRsd, kMass, 3, corner, colour, t_source)
            : Veltra::compute_quark_propagator_s(psi, kind, gauge, sym, u, qprop, xml, kRsd,
                                                 kMass, 3, corner, colour, t_source);
    if (count) *count = n;
    return psi;
  }
  SF fuzzedPoint(const SF& p) const {
    SF f;
    Veltra::fuzz_smear(u_smr, p, f, 1, 3);
    return f;
  }
  SF covariantPoint(const std::vector<int>& x, const std::vector<int>& d, int c, bool sym) {
    ZAM::multi1d<int> delta = offset(d);
    return Veltra::shiftDeltaPropCov(delta, point(x, c), u, sym);
  }
};

TEST_F(QuarkPropagatorStep, EachKindSolvesItsSourceOnTheSourceSlice) {
  struct Case {
    const char* what;
    Veltra::stag_src_enum kind;
    bool gauge, sym, fuzzed_form;
    int corner, colour, t_source;
    std::function<SF()> want;
  };
  const Case cases[] = {
      {"local corner 3", LOCAL_SRC, false, false, false, 3, 2, 5,
       [&] { return point({1, 1, 0, 5}, 2); }},
      {"local corner 8 wraps in time", LOCAL_SRC, false, false, false, 8, 0, 7,
       [&] { return point({0, 0, 0, 0}, 0); }},
      {"gauge-invariant corner 0", GAUGE_INVAR_LOCAL_SOURCE, true, false, false, 0, 1, 2,
       [&] { return point({0, 0, 0, 2}, 1); }},
      {"symmetric gauge-invariant corner 5", GAUGE_INVAR_LOCAL_SOURCE, true, true, true, 5, 0, 6,
       [&] { return covariantPoint({0, 0, 0, 6}, {1, 0, 1, 0}, 0, true); }},
      {"fuzzed local corner 1", FUZZED_SRC, false, false, true, 1, 2, 0,
       [&] { return fuzzedPoint(point({1, 0, 0, 0}, 2)); }},
      {"fuzzed gauge-invariant corner 6", FUZZED_SRC, true, false, true, 6, 0, 3,
       [&] { return fuzzedPoint(covariantPoint({0, 0, 0, 3}, {0, 1, 1, 0}, 0, false)); }},
  };
  for (const Case& c : cases) {
    ZAM::XMLBufferWriter xml;
    ZAM::push(xml, "root");
    const SF psi =
        column(c.kind, c.gauge, c.sym, c.fuzzed_form, c.corner, c.colour, c.t_source, xml);
    const SF want = c.want();
    EXPECT_LE(gaugetest::maxDiff(sourceOf(psi), want), 1e-9 * gaugetest::maxWord(want)) << c.what;
  }
}

// On unit links the covariant shift by delta moves the origin point to
// origin - delta, with its value: written out, independently of the shift.
TEST_F(QuarkPropagatorStep, GaugeInvariantSourceOnUnitLinksSitsAtMinusDelta) {
  useGauge(unitGauge());
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  const SF psi = column(GAUGE_INVAR_LOCAL_SOURCE, true, false, false, 3, 1, 4, xml);
  const SF want = point({3, 3, 0, 4}, 1);
  EXPECT_LE(gaugetest::maxDiff(sourceOf(psi), want), 1e-9);
}

// Only corner 0 writes its solve: Staggered_src_tag, Mass, RsdCG, n_count
// (the count returned) and time_in_sec.
TEST_F(QuarkPropagatorStep, OnlyCornerZeroWritesItsSolve) {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  int n0 = 0, n1 = 0;
  column(GAUGE_INVAR_LOCAL_SOURCE, true, false, false, 0, 0, 0, xml, &n0);
  column(GAUGE_INVAR_LOCAL_SOURCE, true, false, false, 1, 0, 0, xml, &n1);
  ZAM::pop(xml);
  EXPECT_GT(n0, 0);
  EXPECT_GT(n1, 0);
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  EXPECT_EQ(r.count("/root/Qprop"), 1);
  EXPECT_EQ(r.count("/root/Qprop/*"), 5);
  const char* order[] = {"Staggered_src_tag", "Mass", "RsdCG", "n_count", "time_in_sec"};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(r.count("/root/Qprop/*[" + std::to_string(k + 1) + "][self::" + order[k] + "]"), 1);
  int tag = -1, n = -1;
  ZAM::read(r, "/root/Qprop/Staggered_src_tag", tag);
  ZAM::read(r, "/root/Qprop/n_count", n);
  EXPECT_EQ(tag, 0);
  EXPECT_EQ(n, n0);
}

TEST(StaggeredSourceGuard, AcceptsTheSupportedCombinations) {
  using Veltra::check_qprop_source_compatability;
  EXPECT_TRUE(check_qprop_source_compatability(LOCAL_SRC, false, false,
                                               Veltra::COMPUTE_QPROP_NON_FUZZED));
  EXPECT_TRUE(check_qprop_source_compatability(LOCAL_SRC, false, false, Veltra::COMPUTE_SINGLET_PS));
  EXPECT_TRUE(check_qprop_source_compatability(FUZZED_SRC, false, false,
                                               Veltra::COMPUTE_QPROP_FUZZED));
  EXPECT_TRUE(check_qprop_source_compatability(FUZZED_SRC, true, true, Veltra::COMPUTE_QPROP_FUZZED));
  for (bool sym : {false, true})
    for (Veltra::func_flag f :
         {Veltra::COMPUTE_QPROP_FUZZED, Veltra::COMPUTE_QPROP_NON_FUZZED, Veltra::COMPUTE_SINGLET_PS})
      EXPECT_TRUE(check_qprop_source_compatability(GAUGE_INVAR_LOCAL_SOURCE, true, sym, f));
}

}  // namespace
