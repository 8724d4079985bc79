// Helpers of the quark source tests on a 4^3 x 8 lattice: the fixture with
// its gauge field, a source made from its Source group through the factory,
// the groups' texts (stout links, gaussian smearing, simple displacement,
// point and shell sources), the point site and the check of a point source,
// link-smeared links, a displaced propagator and the lines a point source
// prints.
#ifndef VELTRA_TESTS_SOURCE_TEST_UTIL_H
#define VELTRA_TESTS_SOURCE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/veltra_constants.h"
#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_source_sink.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"

namespace sourcetest {

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

class Sources : public ::testing::Test, public QuarkLattice {
 protected:
  void SetUp() override {
    Veltra::QuarkSourceConstructionEnv::registerAll();
    Veltra::QuarkSourceSmearingEnv::registerAll();
  }
  const Gauge u = gaugeFrom(3, randomSU3);
};

inline LatticePropagator source(const std::string& text, const Gauge& u) {
  return (*Veltra::createFromGroup<Veltra::ThePropSourceConstructionFactory>(
      groupOf(text, "Source", "SourceType"), "/Source"))(u);
}

const std::string kStout =
    "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
    "<link_smear_num>2</link_smear_num><link_smear_fact>0.1</link_smear_fact>"
    "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
const std::string kGauss =
    "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2.0</wvf_param>"
    "<wvfIntPar>3</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
inline std::string simpleDisp(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}

inline std::string point(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay>"
         "<t_srce>1 2 3 6</t_srce>" +
         extra + "</Source>";
}
inline std::string shell(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>SHELL_SOURCE</SourceType><t_srce>1 2 3 6</t_srce>"
         "<j_decay>3</j_decay>" +
         extra + "</Source>";
}
const std::vector<int> kSite = {1, 2, 3, 6};

// The unit matrix at kSite in (spin, colour), zero elsewhere.
inline bool isPoint(const LatticePropagator& p) {
  return everyWord(p, [&](const std::vector<int>& x, int k, double w) {
    // words: spin row, spin column, colour row, colour column, re/im
    const int im = k % 2, cc = (k / 2) % 3, cr = (k / 6) % 3, sc = (k / 18) % 4, sr = k / 72;
    return w == (x == kSite && im == 0 && cc == cr && sc == sr ? 1.0 : 0.0);
  });
}

inline Gauge smearedLinks(const Gauge& u, const std::string& link_group) {
  Gauge v(u);
  Veltra::linkSmear(v, groupOf(link_group, "LinkSmearing", "LinkSmearingType"));
  return v;
}

inline LatticePropagator displaced(const Gauge& u, const LatticePropagator& p, int length, int dir) {
  LatticePropagator out(p);
  Veltra::displacement(u, out, length, dir);
  return out;
}

inline std::string pointLines() {
  std::string s;
  for (int c = 0; c < 3; ++c) {
    s += "color = " + std::to_string(c) + "\n";
    for (int sp = 0; sp < 4; ++sp) s += "spin = " + std::to_string(sp) + "\n";
  }
  return s;
}

// ---- point source --------------------------------------------------------------------------

}  // namespace sourcetest

#endif
