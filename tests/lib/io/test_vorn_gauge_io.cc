// Gauge fields in lattice record files on a 4^3 x 8 lattice: writeGauge and
// readGauge in every volume format, the double precision that readGauge
// keeps, the ILDG file of another program at its known plaquette and link
// trace, the TRELVO and YONTVORN starts, and the volume-format string map.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/enum_io/enum_volfmt_io.h"
#include "init/gauge_startup.h"
#include "io/vorn_gauge_io.h"
#include "nersc_test_util.h"
#include "util/gauge/mesplq.h"
#include "vornio_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_vornio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace vornio_test;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
typedef multi1d<ZAM::LatticeColorMatrix> GaugeField;

namespace {

const std::string kIldgFile = std::string(VELTRA_SHARED_DATA_DIR) + "/ildg-4x4x4x8.lime";
// From the data folder's description of the file.
const double kIldgPlaquette = 0.598545559082641;
const double kIldgLink = -0.000774184637607;

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

bool passedEverywhere() {
  int bad = ::testing::Test::HasFailure() ? 1 : 0;
  ZAM::Internal::globalSum(bad);
  return bad == 0;
}

bool haveIldgFile() {
  std::ifstream f(kIldgFile);
  return f.good();
}

// Gauge fields of SU(3) links (nersc_test::su3Fill): the readers check
// that links are unitary, so the words of a gauge record must form SU(3)
// matrices.
using nersc_test::su3Fill;

// Every word of u equals conv(word) of the su3Fill field of the seed.
template <class Conv>
bool gaugeWordsAre(const GaugeField& u, int seed, Conv conv) {
  int c[ZAM::Nd];
  for (int mu = 0; mu < u.size(); ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
      double m[18];
      nersc_test::su3Link(rankOf(c) + 1000 * seed, mu, m);
      const double* w = reinterpret_cast<const double*>(&u[mu].elem(i));
      for (size_t k = 0; k < 18; ++k)
        if (w[k] != conv(m[k])) return false;
    }
  return true;
}

void documents(XMLBufferWriter& file_xml, XMLBufferWriter& record_xml) {
  ZAM::push(file_xml, "gauge_file");
  ZAM::write(file_xml, "ensemble", std::string("test & check"));
  ZAM::pop(file_xml);
  ZAM::push(record_xml, "gauge_record");
  ZAM::write(record_xml, "traj", 17);
  ZAM::pop(record_xml);
}

void expectDocuments(XMLReader& file_xml, XMLReader& record_xml) {
  std::string ensemble;
  int traj = 0;
  ZAM::read(file_xml, "/gauge_file/ensemble", ensemble);
  ZAM::read(record_xml, "/gauge_record/traj", traj);
  EXPECT_EQ(ensemble, "test & check");
  EXPECT_EQ(traj, 17);
}

class VornGauge : public ::testing::Test {
 protected:
  void SetUp() override { ensureLayout(); }
  xml_test::SharedTempDir dir;
};

// writeGauge stores single precision; readGauge gives back exactly those
// values in double precision, with both documents.
TEST_F(VornGauge, WrittenFieldComesBackAtSinglePrecision) {
  for (ZAM::ZAM_volfmt_t fmt : {ZAM::ZAM_SINGLEFILE, ZAM::ZAM_MULTIFILE, ZAM::ZAM_PARTFILE}) {
    SCOPED_TRACE(fmt);
    const std::string path = dir.file("gauge" + std::to_string(fmt));
    GaugeField u(ZAM::Nd);
    su3Fill(u, 3);
    XMLBufferWriter file_xml, record_xml;
    documents(file_xml, record_xml);
    writeGauge(file_xml, record_xml, u, path, fmt, ZAM::ZAM_SERIAL);

    GaugeField back(ZAM::Nd);
    XMLReader fx, rx;
    readGauge(fx, rx, back, path, ZAM::ZAM_SERIAL);
    EXPECT_TRUE(gaugeWordsAre(back, 3, [](double v) { return double(float(v)); }));
    expectDocuments(fx, rx);
    if (ZAM::Layout::primaryNode()) {
      std::string master = path;
      if (fmt != ZAM::ZAM_SINGLEFILE && ZAM::Layout::numNodes() > 1) master += ".vol0000";
      std::vector<Rec> recs = records(master);
      std::string info, ildg;
      for (const Rec& r : recs) {
        if (r.type == "trelvo-private-record-xml") info = r.text();
        if (r.type == "ildg-format") ildg = r.text();
      }
      EXPECT_NE(info.find("<datatype>ZAM_F3_ColorMatrix</datatype>"), std::string::npos) << info;
      EXPECT_NE(ildg.find("<precision>32</precision>"), std::string::npos) << ildg;
    }
  }
  EXPECT_TRUE(passedEverywhere());
}

// A gauge field stored in double precision loses nothing on the way in.
TEST_F(VornGauge, DoublePrecisionFileIsReadBitForBit) {
  const std::string path = dir.file("gauge-double");
  GaugeField u(ZAM::Nd);
  su3Fill(u, 5);
  {
    XMLBufferWriter file_xml, record_xml;
    documents(file_xml, record_xml);
    ZAM::ZAMFileWriter w(file_xml, path, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
    ZAM::write(w, record_xml, u);
  }
  GaugeField back(ZAM::Nd);
  XMLReader fx, rx;
  readGauge(fx, rx, back, path, ZAM::ZAM_SERIAL);
  EXPECT_TRUE(sameBits(u, back));
  expectDocuments(fx, rx);
  EXPECT_TRUE(passedEverywhere());
}

// The ILDG file of another program: double precision all the way, so the
// plaquette and link trace agree with the numbers given for the file.
TEST_F(VornGauge, IldgFileGivesItsKnownPlaquette) {
  if (!haveIldgFile()) GTEST_SKIP() << "test data not found (skipped): " << kIldgFile;
  GaugeField u(ZAM::Nd);
  XMLReader fx, rx;
  readGauge(fx, rx, u, kIldgFile, ZAM::ZAM_SERIAL);
  double w_plaq, s_plaq, t_plaq, link;
  MesPlq(u, w_plaq, s_plaq, t_plaq, link);
  EXPECT_NEAR(w_plaq, kIldgPlaquette, 1e-12);
  EXPECT_NEAR(link, kIldgLink, 1e-12);
  EXPECT_EQ(fx.count("/NonTrelvoFile"), 1);
  EXPECT_EQ(rx.count("/NonTrelvoRecord"), 1);

  // The two lattice-record start types read it the same way.
  for (CfgType type : {CFG_TYPE_TRELVO, CFG_TYPE_YONTVORN}) {
    Cfg_t cfg;
    cfg.cfg_type = type;
    cfg.cfg_file = kIldgFile;
    GaugeField v;
    XMLReader gfx, grx;
    gaugeStartup(gfx, grx, v, cfg);
    ASSERT_EQ(v.size(), ZAM::Nd);
    EXPECT_TRUE(sameBits(u, v));
    EXPECT_EQ(gfx.count("/NonTrelvoFile"), 1);
    EXPECT_EQ(grx.count("/NonTrelvoRecord"), 1);
  }
  EXPECT_TRUE(passedEverywhere());
}

TEST_F(VornGauge, VolumeFormatsByName) {
  const char* names[] = {"SINGLEFILE", "MULTIFILE", "PARTFILE"};
  for (int v = 0; v < 3; ++v) {
    XMLBufferWriter out;
    ZAM::push(out, "p");
    write(out, "volfmt", static_cast<ZAM::ZAM_volfmt_t>(v));
    ZAM::pop(out);
    XMLReader in(out);
    std::string text;
    ZAM::read(in, "/p/volfmt", text);
    EXPECT_EQ(text, names[v]);
    ZAM::ZAM_volfmt_t back = ZAM::ZAM_SINGLEFILE;
    read(in, "/p/volfmt", back);
    EXPECT_EQ(back, v);
  }
  XMLBufferWriter bad;
  ZAM::push(bad, "p");
  ZAM::write(bad, "volfmt", std::string("SINGLE"));
  ZAM::pop(bad);
  XMLReader in(bad);
  testing::internal::CaptureStdout();
  const std::string got = xml_test::outcome([&] {
    ZAM::ZAM_volfmt_t t;
    read(in, "/p/volfmt", t);
    return std::string("read");
  });
  const std::string listing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(got, "S:No enum ZAM_volfmt_t registered for string SINGLE while parsing XML Query "
                 "/p/volfmt");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(listing,
              "Allowed enum ZAM_volfmt_t string-value pairs are: \n==================== \n"
              "  String: SINGLEFILE, Int value of enum: 0\n"
              "  String: MULTIFILE, Int value of enum: 1\n"
              "  String: PARTFILE, Int value of enum: 2\n");
  }
  EXPECT_TRUE(passedEverywhere());
}

}  // namespace
