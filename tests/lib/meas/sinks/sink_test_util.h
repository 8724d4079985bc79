// Helpers of the quark sink tests on a 4^3 x 8 lattice: the fixture with its
// gauge field, the groups' texts, sinks made from their Sink groups and the
// reference displacements.
#ifndef VELTRA_TESTS_SINK_TEST_UTIL_H
#define VELTRA_TESTS_SINK_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_source_sink.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"
#include "zam_xmlio.h"

namespace sinktest {

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

// The base QuarkLattice is constructed before the member u, so the layout already exists when
// gaugeFrom fills the links. SetUp would be too late for that, since it runs after the members are
// made.
class Sinks : public ::testing::Test, public QuarkLattice {
 protected:
  void SetUp() override { Veltra::QuarkSinkSmearingEnv::registerAll(); }
  const Gauge u = gaugeFrom(7, randomSU3);
};

const std::string kStout =
    "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
    "<link_smear_num>1</link_smear_num><link_smear_fact>0.15</link_smear_fact>"
    "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
// The shell sink tests pass the same numbers straight to gausSmear as 1.5, 2, 3. A change here
// must be made there too, or their reference fields no longer match.
const std::string kGauss =
    "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>1.5</wvf_param>"
    "<wvfIntPar>2</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
const std::string kNone = "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>";
inline std::string simpleDisp(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}
// The body goes in unescaped after SinkType, so it must be well-formed XML or empty. With key
// POINT_SINK, version 2 and an empty body the text is
// <Sink><version>2</version><SinkType>POINT_SINK</SinkType></Sink>.
inline std::string sink(const std::string& key, int version, const std::string& body) {
  return "<Sink><version>" + std::to_string(version) + "</version><SinkType>" + key +
         "</SinkType>" + body + "</Sink>";
}

template <class T>
Veltra::Handle<Veltra::QuarkSourceSink<T>> sinkOf(const std::string& text, const Gauge& u) {
  return Veltra::createFromGroup<Veltra::TheQuarkSourceSinkFactory<T>>(
      groupOf(text, "Sink", "SinkType"), "/Sink", u);
}
template <class T>
T applied(const std::string& text, const Gauge& u, const T& q) {
  // The sink works in place on the copy, so q stays intact for comparisons. Each call makes a new
  // sink from u; a test that applies one object repeatedly takes it from sinkOf instead.
  T out(q);
  (*sinkOf<T>(text, u))(out);
  return out;
}
// Gives the links for reference results: a sink is handed the unsmeared u along with its
// LinkSmearing group, while the expected field is computed directly on this copy.
inline Gauge smearedLinks(const Gauge& u, const std::string& link_group) {
  Gauge v(u);
  Veltra::linkSmear(v, groupOf(link_group, "LinkSmearing", "LinkSmearingType"));
  return v;
}
template <class F>
F displaced(const Gauge& u, const F& q, int length, int dir) {
  F out(q);
  Veltra::displacement(u, out, length, dir);
  return out;
}

// ---- point sink ----------------------------------------------------------------------------

}  // namespace sinktest

#endif
