// The measurement skeleton (meas/inline/inline_measurement.h) on 1 and 2
// processes: the output group opens by the shape's opening rule, whether
// the body writes or fails.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

#include "core/named_objmap.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_gauge_field.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLReader;

namespace {

struct ProbeParams {
  std::string gauge_id;
  static const RecordLayout<ProbeParams>& layout() {
    static const RecordLayout<ProbeParams> l =
        RecordLayout<ProbeParams>("ProbeParams").member("gauge_id", &ProbeParams::gauge_id);
    return l;
  }
};

// A measurement that fetches its field (failures pass to the caller) and
// then, when asked to, writes the field's size.
template <MeasurementShape::Opening kOpening>
class ProbeMeasurement : public InlineMeasurement<ProbeParams> {
 public:
  static const MeasurementShape& shape() {
    static const MeasurementShape s = [] {
      MeasurementShape m;
      m.key = "PROBE";
      m.group = "probe";
      m.end = MeasurementShape::kNoEnd;
      m.opening = kOpening;
      return m;
    }();
    return s;
  }
  ProbeMeasurement(XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}
  bool writes = true;

 private:
  void compute(MeasurementRun& run) override {
    const MeasurementRun::GaugeField& u =
        run.gaugeField(params.gauge_id, MeasurementRun::Guard::passThrough());
    if (writes) ZAM::write(run.xml(), "links", u.size());
  }
};

// The block a probe of gauge_id writes with update_no 3, its whitespace
// between tags dropped ("" on the nodes but the primary), and the text of
// what it threw ("" when nothing).
template <MeasurementShape::Opening kOpening>
std::pair<std::string, std::string> probeRun(const std::string& gauge_id, bool writes = true) {
  XMLReader entry;
  xml_test::openText(entry, "<elem><gauge_id>" + gauge_id + "</gauge_id></elem>");
  ProbeMeasurement<kOpening> m(entry, "/elem");
  m.writes = writes;
  ZAM::XMLBufferWriter out;
  std::string thrown;
  try {
    m(3, out);
  } catch (const std::string& e) {
    thrown = e;
  }
  const std::string text =
      std::regex_replace(out.printCurrentContext(), std::regex(">\\s+<"), "><");
  return {std::regex_replace(text, std::regex("^\\s+|\\s+$"), ""), thrown};
}

}  // namespace

// By default the group is open before compute runs; opened at the first
// write, a failed fetch leaves the output as it was, and a compute that
// writes nothing still gets its group.
TEST(MeasurementSkeleton, TheGroupOpensByTheOpeningRule) {
  zam_test::ensureLayout({4, 4, 4, 4});
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  ZAM::XMLBufferWriter record;
  ZAM::push(record, "unit");
  ZAM::pop(record);
  storeGaugeField("skeleton_field", u, record);

  const std::string unknown = "NamedObjectMap::get : unknown id = nosuch\n";
  const auto first = probeRun<MeasurementShape::kOpenFirst>("nosuch");
  const auto late = probeRun<MeasurementShape::kOpenAtFirstWrite>("nosuch");
  const auto written = probeRun<MeasurementShape::kOpenAtFirstWrite>("skeleton_field");
  const auto silent = probeRun<MeasurementShape::kOpenAtFirstWrite>("skeleton_field", false);
  EXPECT_EQ(first.second, unknown);
  EXPECT_EQ(late.second, unknown);
  EXPECT_EQ(written.second, "");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(first.first, "<probe><update_no>3</update_no>");
    EXPECT_EQ(late.first, "");
    EXPECT_EQ(written.first, "<probe><update_no>3</update_no><links>4</links></probe>");
    EXPECT_EQ(silent.first, "<probe><update_no>3</update_no></probe>");
  }
  TheNamedObjMap::Instance().erase("skeleton_field");
}
