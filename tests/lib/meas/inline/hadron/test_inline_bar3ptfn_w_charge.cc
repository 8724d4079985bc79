// Charge conservation in the nucleon three-point functions of BAR3PTFN and
// BUILDING_BLOCKS, on a weak field on a 4^3 x 8 lattice, on 1 and 4
// processes. The propagators come from the measurement chain of a run:
// MAKE_SOURCE (point source at t0 = 1), PROPAGATOR, SEQSOURCE with the
// current on the u quark (NUCL_U_UNPOL) and on the d quark (NUCL_D_UNPOL)
// at the sink slice ts = 5, PROPAGATOR on each. With the zero-momentum
// charge density (gamma_4, index 8) over the proton two-point function C2
// at ts of the same forward propagator (barhqlq's baryon 9, Tunpol with
// C gamma_5):
//  - the point-split (conserved) current is constant on the slices between
//    source and sink and on those outside, to the precision of the solves,
//    and the difference of the two is the quark count, 2 for u and 1 for d:
//    the lattice Ward identity;
//  - the local current is constant in the slices strictly between source
//    and sink to the precision a weak field allows, and its charges of the
//    two flavours keep the ratio 2;
//  - the building blocks give the same local values (their empty path) and
//    the same conserved current (their one-link paths along time), to the
//    single precision of their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "bar3ptfn_meas_test_util.h"
#include "building_blocks_test_util.h"
#include "gauge_test_util.h"
#include "hadron_test_util.h"
#include "inline_test_util.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/inline/hadron/bar3ptfn_records_w.h"
#include "prop_meas_test_util.h"
#include "seqsource_meas_test_util.h"
#include "util/gauge/weak_field.h"
#include "zam_random.h"

namespace {

using namespace propmeastest;
using Cd = std::complex<double>;

struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

const int kT0 = 1, kTs = 5, kLt = 8, kGamma4 = 8;

std::string np() { return "_np" + std::to_string(ZAM::Layout::numNodes()); }

class ChargeConservation : public ::testing::Test, public Lattice48 {
 protected:
  static void SetUpTestSuite() {
    gaugetest::ensureLayout(4, 4, 4, 8);
    ZAM::Seed seed = 17;
    ZAM::RNG::setrn(seed);
    ZAM::multi1d<ZAM::LatticeColorMatrix> u;
    Veltra::weakField(u);
    inlinetest::store("gauge", u, "<weak_field/>");
    const std::string tight =
        "<Param><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>false</obsvP>" +
        wilsonAction() + cg("1e-13") + "</Param>";
    bar3pttest::Bar3ptEntry b3;
    b3.prop_id = "prop";
    b3.seqprops = {{"seqprop_u", 0}, {"seqprop_d", 0}};
    b3.file = "bar3pt_charge" + np() + ".bin";
    const std::string entries =
        makeSource("MAKE_SOURCE", pointSource("1 2 0 1"), "gauge", "src") +
        propagator("PROPAGATOR", tight, "src", "prop") +
        seqsourcemeastest::seqSourceEntry("NUCL_U_UNPOL", kTs, pointSink(),
                                          "<elem>prop</elem><elem>prop</elem>", "seqsrc_u") +
        propagator("PROPAGATOR", tight, "seqsrc_u", "seqprop_u") +
        seqsourcemeastest::seqSourceEntry("NUCL_D_UNPOL", kTs, pointSink(), "<elem>prop</elem>",
                                          "seqsrc_d") +
        propagator("PROPAGATOR", tight, "seqsrc_d", "seqprop_d") + b3.text() +
        buildingBlocksEntry();
    ZAM::XMLBufferWriter out;
    ZAM::push(out, "out");
    inlinetest::printed([&] { runEntries(entries, out); });
    ZAM::pop(out);
    Veltra::readBar3ptfnFile(b3.file, bar3pt_);

    // The proton two-point function at the sink slice: baryon 9 of barhqlq,
    // the sigma of Tunpol and C gamma_5 (with degenerate u and d).
    ZAM::multi3d<ZAM::Complex> barprop;
    const ZAM::LatticePropagator& Q =
        Veltra::TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>("prop");
    Veltra::barhqlq(Q, Q, Veltra::SftMom(0, false, 3), barprop);
    c2_ = hadrontest::value(barprop(9, 0, kTs));
  }
  static void TearDownTestSuite() {
    Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
    for (const char* id : {"gauge", "src", "prop", "seqsrc_u", "seqprop_u", "seqsrc_d", "seqprop_d"})
      if (map.check(id)) map.erase(id);
  }

  static std::string bbName(const char* flavor) { return std::string("bb_charge_") + flavor + np(); }

  // Both backward propagators, the empty path and the eight one-link paths.
  static std::string buildingBlocksEntry() {
    std::string bkwd;
    for (const char* f : {"u", "d"})
      bkwd += std::string("<elem><BkwdPropId>seqprop_") + f +
              "</BkwdPropId><BkwdPropG5Format>G5_B_G5</BkwdPropG5Format><GammaInsertion>0"
              "</GammaInsertion><Flavor>" +
              (f[0] == 'u' ? "U" : "D") + "</Flavor><BBFileNamePattern>" + bbName(f) +
              "</BBFileNamePattern></elem>";
    return "<elem><Name>BUILDING_BLOCKS</Name><Param><version>5</version><links_max>1"
           "</links_max><mom2_max>0</mom2_max></Param><BuildingBlocks><OutFileName>bb_charge" +
           np() +
           ".txt</OutFileName><GaugeId>gauge</GaugeId><FrwdPropId>prop</FrwdPropId><BkwdProps>" +
           bkwd + "</BkwdProps></BuildingBlocks></elem>";
  }

  // The form-factor record of gamma_4 at zero momentum of source s.
  static const Veltra::FormFac_momenta_t& gamma4(int s) {
    return bar3pt_.bar.sequential_sources[s].form_factors.insertions[kGamma4].momentum_records[0];
  }

  static Veltra::Bar3ptfn_t bar3pt_;
  static Cd c2_;
};

Veltra::Bar3ptfn_t ChargeConservation::bar3pt_;
Cd ChargeConservation::c2_;

// Ratio of the gamma_4 values of source s at time slice t to C2.
Cd ratioAt(const ZAM::multi1d<ZAM::Complex>& values, int t, Cd c2) {
  return hadrontest::value(values[(t - kT0 + kLt) % kLt]) / c2;
}

// The current from slice t to t + 1 summed over its slice: J_in inside
// t0 <= t < ts, J_out on the slices outside, where the quarks run the other
// way round the lattice; across the last link (Lt - 1 to 0) the
// antiperiodic quarks meet links without the boundary sign, so the current
// there is -J_out. J_in - J_out is the charge that the sink takes from the
// source: one unit per quark of the flavour.
TEST_F(ChargeConservation, ConservedCurrentCountsTheQuarks) {
  ASSERT_GT(std::abs(c2_), 0.0);
  const double count[] = {2, 1};
  for (int s = 0; s < 2; ++s) {
    const ZAM::multi1d<ZAM::Complex>& split = gamma4(s).split_values;
    const Cd in = ratioAt(split, kT0, c2_), out = ratioAt(split, kTs, c2_);
    for (int t = 0; t < kLt; ++t) {
      const bool inside = t >= kT0 && t < kTs;
      const Cd expected = inside ? in : t == kLt - 1 ? -out : out;
      EXPECT_LT(std::abs(ratioAt(split, t, c2_) - expected), 1e-10)
          << "source " << s << " slice " << t << " ratio " << ratioAt(split, t, c2_);
    }
    EXPECT_LT(std::abs(in - out - count[s]), 1e-10) << "source " << s << " in " << in << " out "
                                                    << out;
    // The sink does not sit next to the source only: both parts are there.
    EXPECT_GT(std::abs(out), 0.1) << "source " << s;
  }
}

// The local current is not conserved; with its sum over a slice it moves no
// momentum, so it is constant inside (and outside) as far as the weak
// field's disorder leaves the quark states unmixed, and its charge
// in - out, renormalised alike for both flavours, keeps their ratio 2.
TEST_F(ChargeConservation, LocalChargeIsConstantBetweenSourceAndSink) {
  Cd charge[2];
  for (int s = 0; s < 2; ++s) {
    const ZAM::multi1d<ZAM::Complex>& local = gamma4(s).local_values;
    const Cd in = ratioAt(local, (kT0 + kTs) / 2, c2_), out = ratioAt(local, kLt - 1, c2_);
    for (int t = kT0 + 1; t < kTs; ++t)
      EXPECT_LT(std::abs(ratioAt(local, t, c2_) - in), 1e-3 * std::abs(in))
          << "source " << s << " slice " << t << " ratio " << ratioAt(local, t, c2_);
    for (int t : {kTs + 1, kLt - 1, 0})
      EXPECT_LT(std::abs(ratioAt(local, t, c2_) - out), 1e-3 * std::abs(in))
          << "source " << s << " slice " << t << " ratio " << ratioAt(local, t, c2_);
    // Next to the source and the sink the contact terms show.
    EXPECT_GT(std::abs(ratioAt(local, kT0, c2_) - in), 1e-2 * std::abs(in)) << "source " << s;
    charge[s] = in - out;
  }
  EXPECT_LT(std::abs(charge[0] / charge[1] - 2.0), 1e-3) << charge[0] << " " << charge[1];
}

TEST_F(ChargeConservation, BuildingBlocksGiveTheSameCurrents) {
  if (!ZAM::Layout::primaryNode()) return;
  for (int s = 0; s < 2; ++s) {
    const bbtest::BBFile b = bbtest::readBBFile(bbName(s == 0 ? "u" : "d"), 8, 1);
    ASSERT_EQ(b.npaths, 9);
    ASSERT_EQ(b.paths[4], std::vector<int>{3});
    ASSERT_EQ(b.paths[8], std::vector<int>{7});
    const Veltra::FormFac_momenta_t& r = gamma4(s);
    double scale = 0;
    for (int j = 0; j < 8; ++j) scale = std::max(scale, std::abs(hadrontest::value(r.local_values[j])));
    // Record position = time slice; slice t is entry t - t0 of the form factors.
    const auto bb = [&](int path, int gamma, int t) {
      return Cd(b.records[path][gamma][0].values[(t + 8) % 8]);
    };
    for (int t = 0; t < 8; ++t) {
      const int j = (t - kT0 + 8) % 8;
      EXPECT_LT(std::abs(bb(0, kGamma4, t) - hadrontest::value(r.local_values[j])), 1e-6 * scale)
          << "source " << s << " slice " << t;
      // The conserved current from slice t to t + 1: the link to the
      // neighbour behind (code 3) seen from t + 1, the one ahead (code 7)
      // from t, each with 1 +- gamma_4.
      const Cd split = 0.5 * (bb(4, 0, t + 1) + bb(4, kGamma4, t + 1) - bb(8, 0, t) +
                              bb(8, kGamma4, t));
      EXPECT_LT(std::abs(split - hadrontest::value(r.split_values[j])), 1e-6 * scale)
          << "source " << s << " slice " << t;
    }
  }
}

}  // namespace
