// MULTI_PROPAGATOR on a 4^3 x 8 lattice, on 1, 2 and 4 processes: an
// overlap action of Mass 0 with two masses on a stored random source made
// by the source measurement. The stored propagators equal single-mass
// solves of the action at each mass; their ids, file and record XML (the
// Mass given back exactly, the source record's children after ForwardProp);
// the output block in order, twelve Qprop records, correlators that sum to
// the norms of the fields; the Input echo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/indexed_name.h"
#include "fermact_test_util.h"
#include "inline_test_util.h"
#include "meas/inline/hadron/inline_multi_propagator_w.h"
#include "overlap_fermact_test_util.h"
#include "util/ferm/transf.h"
#include "zam_random.h"

using namespace inlinetest;
using linoptest::randomFermion;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

// The record names direction 1 as j_decay, while the correlators of the output have one entry for
// each of the 8 slices of direction 3. The test therefore also shows that the decay direction of
// the output is not taken from this record.
const std::string kMakeSource =
    "<MakeSource><PropSource><version>6</version><Source><version>1</version>"
    "<SourceType>POINT_SOURCE</SourceType><j_decay>1</j_decay><t_srce>0 0 0 0</t_srce>"
    "</Source></PropSource><RNG><Seed>11</Seed></RNG><Config_info><cfg>random</cfg>"
    "</Config_info></MakeSource>";

// The masses go in as text, exactly as typed, so the test controls their digits. The action itself
// carries Mass 0; the masses of the solves come from MultiMasses alone. Both input ids are fixed
// and must be stored before the entry runs.
std::string entry(const std::string& masses, const std::string& prop_id) {
  return "<elem><Name>MULTI_PROPAGATOR</Name><Param><version>9</version>"
         "<quarkSpinType>FULL</quarkSpinType><MultiMasses>" + masses + "</MultiMasses>"
         "<FermionAction>" + overlapacttest::group(0.0) + "</FermionAction>"
         "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-10</RsdCG><MaxCG>500</MaxCG>"
         "</InvertParam></Param><NamedObject><gauge_id>mp_u</gauge_id><source_id>mp_src"
         "</source_id><prop_id>" + prop_id + "</prop_id></NamedObject></elem>";
}

class MultiPropagator : public ::testing::Test, public linoptest::Lattice {
 protected:
  void SetUp() override {
    store("mp_u", u, "<gauge_record>random</gauge_record>");
    LatticePropagator src;
    for (int c = 0; c < ZAM::Nc; ++c)
      for (int s = 0; s < ZAM::Ns; ++s) {
        // Each of the 12 colour-spin columns has its own seed, 60 to 71, so a swap of two columns
        // cannot go unnoticed; colour 1, spin 3 takes 60 + 4 + 3 = 67.
        const LatticeFermion f = randomFermion(60 + 4 * c + s);
        Veltra::FermToProp(f, src, c, s);
      }
    storeSource("mp_src", src, kMakeSource);
  }
  void TearDown() override {
    // The outputs mp_000 and mp_001 exist only after a test that ran the measurement, hence the
    // check before each erase.
    for (const char* id : {"mp_u", "mp_src", "mp_000", "mp_001"})
      if (Veltra::TheNamedObjMap::Instance().check(id))
        Veltra::TheNamedObjMap::Instance().erase(id);
  }
  // Built after the Lattice base and before SetUp. The comparison solves use this same field, so
  // it must stay unchanged after it is stored.
  Gauge u = statestest::randomGauge(2821);
};

double sum(const ZAM::multi1d<double>& c) {
  double s = 0;
  for (int t = 0; t < c.size(); ++t) s += c[t];
  return s;
}

TEST_F(MultiPropagator, StoresThePropagatorOfEachMass) {
  // These numbers must match the mass texts of the entry below. The second has nine significant
  // digits, so a record written with the six digits of a default stream would fail.
  const double masses[2] = {0.1, 0.0123456789};
  auto list = readList(entry("0.1 0.0123456789", "mp"));
  ZAM::XMLBufferWriter out;
  const std::string said = printed([&] { (*list[0])(3, out); });
  if (ZAM::Layout::primaryNode()) {
    // 51 is the length of the line with its newline, which pins it to the very start of the
    // output.
    EXPECT_EQ(said.compare(0, 51, "MULTI_PROPAGATOR: multimass propagator calculation\n"), 0);
    EXPECT_TRUE(std::regex_search(said, std::regex(endLines("MULTI_PROPAGATOR") + "$")));
    EXPECT_NE(said.find("Attempt to save mp_000\n"), std::string::npos);
    EXPECT_NE(said.find("Attempt to save mp_001\n"), std::string::npos);
  }

  // Each stored propagator against the single-mass solves of its action.
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  const LatticePropagator& src = map.getData<LatticePropagator>("mp_src");
  for (int m = 0; m < 2; ++m) {
    const std::string id = m == 0 ? "mp_000" : "mp_001";
    ASSERT_TRUE(map.check(id));
    const LatticePropagator& q = map.getData<LatticePropagator>(id);
    // Here the mass sits in the action itself, a different route to the same propagator than the
    // measurement's list of masses.
    auto S = overlapacttest::overlap(overlapacttest::group(masses[m]));
    linoptest::State st;
    statestest::coutOf([&] { st = linoptest::State(S->createState(u)); });
    Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>> solver;
    statestest::coutOf([&] {
      solver = Veltra::Handle<const Veltra::SystemSolver<LatticeFermion>>(
          S->qprop(st, solvertest::invertParam(solvertest::cgGroup(1e-10, 500))));
    });
    // One column of each colour: 7 is colour 1, spin 3 and 11 is colour 2, spin 3, the numbering
    // of the seeds in SetUp.
    for (int col : {0, 7, 11}) {
      LatticeFermion chi, psi = ZAM::zero, got;
      Veltra::PropToFerm(src, chi, col / 4, col % 4);
      statestest::coutOf([&] { (*solver)(psi, chi); });
      Veltra::PropToFerm(q, got, col / 4, col % 4);
      // Two separate solves to a residual of 1e-10 agree only up to the conditioning of the
      // operator, so the bound is looser.
      EXPECT_LE(overlaptest::relNorm(got, psi), 1e-6) << id << " column " << col;
    }
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(fileXML(id), "<propagator><id>0</id></propagator>");
      const std::string rec = recordXML(id);
      const std::string mass = m == 0 ? "0.1" : "0.0123456789";
      EXPECT_NE(rec.find("<Mass>" + mass + "</Mass>"), std::string::npos) << rec;
      // Cuts the 12 characters of the opening MakeSource tag and the 13 of the closing one, 25 in
      // all, leaving the children.
      EXPECT_NE(rec.find("</ForwardProp>" + kMakeSource.substr(12, kMakeSource.size() - 25) +
                         "</Propagator>"),
                std::string::npos)
          << rec;
    }
  }

  ZAM::XMLReader r(out);
  std::vector<std::string> block = {"update_no",        "Input",
                                    "Config_info",      "Output_version",
                                    "Observables",      "Source_file_info",
                                    "Source_record_info", "ProgramInfo",
                                    "Source_correlator", "multiQuarkProp4",
                                    "Relaxation_Iterations", "Prop_correlator",
                                    "Prop_correlator"};
  EXPECT_TRUE(childrenAre(r, "/multi_propagator", block));
  EXPECT_TRUE(childrenAre(r, "/multi_propagator/Input", {"Param", "StateInfo", "NamedObject"}));
  // One record for each colour-spin column, not for each mass: two masses still give 12.
  EXPECT_EQ(r.count("/multi_propagator/multiQuarkProp4/Qprop"), 12);
  // Twelve children over twelve records, each of which must hold the n_count read below, leave
  // room for no other element.
  EXPECT_EQ(r.count("/multi_propagator/multiQuarkProp4/Qprop/*"), 12);
  int total = 0;
  for (int k = 1; k <= 12; ++k) {
    int n = 0;
    ZAM::read(r, "/multi_propagator/multiQuarkProp4/Qprop[" + std::to_string(k) + "]/n_count", n);
    EXPECT_GT(n, 0);
    total += n;
  }
  // The start value -1 can never equal a total of positive counts.
  int ncg = -1;
  ZAM::read(r, "/multi_propagator/Relaxation_Iterations/ncg_had", ncg);
  EXPECT_EQ(ncg, total);
  // XPath counts from 1 and Number from 0, so the second block belongs to mp_001.
  EXPECT_EQ(text(r, "/multi_propagator/Prop_correlator[2]/Mass"), "0.0123456789");
  EXPECT_EQ(text(r, "/multi_propagator/Prop_correlator[2]/Number"), "1");

  // The correlators sum to the squared norms (direction 3: 8 slices).
  ZAM::multi1d<double> c;
  ZAM::read(r, "/multi_propagator/Source_correlator/source_corr", c);
  ASSERT_EQ(c.size(), 8);
  const double n_src = gaugetest::toDouble(ZAM::norm2(src));
  EXPECT_NEAR(sum(c), n_src, 1e-12 * n_src);
  ZAM::read(r, "/multi_propagator/Prop_correlator[1]/prop_corr", c);
  const double n_q = gaugetest::toDouble(ZAM::norm2(map.getData<LatticePropagator>("mp_000")));
  EXPECT_NEAR(sum(c), n_q, 1e-12 * n_q);
}

TEST_F(MultiPropagator, MassTextsAndIds) {
  EXPECT_EQ(Veltra::roundTripText(0.01), "0.01");
  EXPECT_EQ(Veltra::roundTripText(0.0123456789), "0.0123456789");
  EXPECT_EQ(Veltra::roundTripText(1e-05), "1e-05");
  // The sum is 0.30000000000000004 as a double; a text of 15 digits would read back as 0.3, a
  // different number.
  EXPECT_EQ(std::strtod(Veltra::roundTripText(0.1 + 0.2).c_str(), nullptr), 0.1 + 0.2);
  // The index is padded to three digits, as in mp_000, but a longer one is kept whole.
  EXPECT_EQ(Veltra::indexedName("prop", 1000), "prop_1000");
}

}  // namespace
