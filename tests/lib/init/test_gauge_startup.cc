// The gauge start-up (init/gauge_startup.h) with the unit start on a
// 4^3 x 8 lattice, on 1 and 4 processes: unit links, plaquette 1 and its
// file and record documents.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "diagonal_gauge_test_util.h"
#include "init/gauge_startup.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLReader;
using diaggauge::GaugeField;
using diaggauge::Plaq;
using diaggauge::ensureLayout;
using diaggauge::measure;

TEST(GaugeStartup, UnitStartFillsUnitLinksAndItsDocuments) {
  ensureLayout();
  Cfg_t cfg;
  cfg.cfg_type = CFG_TYPE_UNIT;
  cfg.cfg_file = "ignored";
  GaugeField u;
  XMLReader file_xml, record_xml;
  std::ostringstream out;
  ZARIR::cout.init(&out);
  gaugeStartup(file_xml, record_xml, u, cfg);
  ZARIR::cout.init(&std::cout);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out.str(), "Starting up unit gauge (free) config\n");
  }

  ASSERT_EQ(u.size(), 4);
  const Plaq p = measure(u);
  EXPECT_EQ(p.w, 1.0);
  EXPECT_EQ(p.link, 1.0);
  // Every element of every link is that of the identity.
  int bad = 0;
  for (int mu = 0; mu < 4; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) {
          const auto& z = u[mu].elem(i).elem().elem(a, c);
          if (z.real() != (a == c ? 1.0 : 0.0) || z.imag() != 0.0) ++bad;
        }
  ZAM::Internal::globalSum(bad);
  EXPECT_EQ(bad, 0);

  int id = -1;
  ZAM::read(file_xml, "/gauge/id", id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(record_xml.count("/unit"), 1);
  EXPECT_EQ(record_xml.count("/unit/*"), 0);
}
