// The default gauge field (meas/inline/io/default_gauge_field.h) on a
// 4^3 x 8 lattice, on 1 and 4 processes: set, get and reset keep a copy of
// the field with its documents, and an id erased by a measurement.
#include <gtest/gtest.h>

#include "core/named_objmap.h"
#include "diagonal_gauge_test_util.h"
#include "meas/inline/io/default_gauge_field.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using diaggauge::GaugeField;
using diaggauge::Plaq;
using diaggauge::diagonalField;
using diaggauge::ensureLayout;
using diaggauge::measure;
using diaggauge::phases;
using xml_test::valueAt;

TEST(DefaultGaugeField, SetGetResetKeepACopyWithItsDocuments) {
  ensureLayout();
  EXPECT_EQ(InlineDefaultGaugeField::getId(), "default_gauge_field");
  InlineDefaultGaugeField::reset();  // nothing set: does nothing
  EXPECT_FALSE(TheNamedObjMap::Instance().check("default_gauge_field"));

  GaugeField u = diagonalField([](int mu, const int* x) { return phases(0.1 * mu, 0.3 * x[1]); });
  XMLBufferWriter record;
  ZAM::push(record, "unit");
  ZAM::pop(record);
  InlineDefaultGaugeField::set(u, record);
  ASSERT_TRUE(TheNamedObjMap::Instance().check("default_gauge_field"));

  const Plaq before = measure(u);
  u[1] = 1.0;  // the stored field is a copy
  GaugeField back;
  XMLBufferWriter file_xml, record_xml;
  InlineDefaultGaugeField::get(back, file_xml, record_xml);
  const Plaq after = measure(back);
  EXPECT_EQ(after.w, before.w);
  EXPECT_EQ(after.link, before.link);
  EXPECT_EQ(valueAt<int>(file_xml, "/gauge/id"), 0);
  XMLReader rr(record_xml);
  EXPECT_EQ(rr.count("/unit"), 1);

  // A measurement may erase the id; reset then erases nothing, and a new
  // set works.
  TheNamedObjMap::Instance().erase("default_gauge_field");
  InlineDefaultGaugeField::reset();
  InlineDefaultGaugeField::set(u, record);
  EXPECT_TRUE(TheNamedObjMap::Instance().check("default_gauge_field"));
  InlineDefaultGaugeField::reset();
  EXPECT_FALSE(TheNamedObjMap::Instance().check("default_gauge_field"));
}
