// YONT gauge files (io/yont_io.h) on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: the file written compared with an image built here byte by
// byte from the layout and read back, every version's fields, the seed of
// the XML form, the date and banner texts, and the time slab and replica
// writers. The fatal paths run in processes of their own
// (probes/gauge_file_probe.cc).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foreign_gauge_test_util.h"
#include "gauge_file_test_util.h"
#include "io/yont_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace gauge_file_test;
using namespace foreign_gauge_test;
using ZAM::XMLReader;

namespace {

const int kSeed[4] = {11, 22, 33, 44};

// A header with every field distinct, fixed texts and the seed above.
YontGauge_t sampleYontHeader() {
  YontGauge_t h;
  h.date = "13 Feb 09 23:31:30 UTC";
  h.banner = "test banner";
  h.FermTypeP = 2;
  h.BetaMC = 5.5f, h.BetaMD = 5.25f, h.KappaMC = 0.125f, h.KappaMD = 0.1875f;
  h.MassMC = 0.5f, h.MassMD = 0.75f, h.dt = 0.02f, h.MesTrj = 1.5f;
  h.TotalCG = 1234, h.TotalTrj = 56, h.spec_acc = 0, h.NOver = 7, h.TotalTry = 8;
  h.TotalFail = 9, h.Nf = 2.0f, h.Npf = 3, h.RefMomTrj = 4, h.RefFnoiseTrj = 5;
  h.LamPl = 0.25f, h.LamMi = 0.375f, h.AlpLog = 1.25f, h.AlpExp = 1.75f;
  for (int i = 0; i < 4; ++i) h.seed.elem().elem().elem(i).elem() = kSeed[i];
  return h;
}

// The version-7 words of sampleYontHeader, in file order.
void sampleYontFields(Bytes& b) {
  b.i32(2).i32(4).i32(3);
  for (float f : {5.5f, 5.25f, 0.125f, 0.1875f, 0.5f, 0.75f, 0.02f, 1.5f}) b.f32(f);
  b.i32(1234).i32(56).i32(0).i32(7).i32(8).i32(9).f32(2.0f).i32(3).i32(4).i32(5);
  for (float f : {0.25f, 0.375f, 1.25f, 1.75f}) b.f32(f);
}

std::string yontImage(const int* nrow, const std::function<void(int*)>& fold) {
  const YontGauge_t h = sampleYontHeader();
  Bytes b;
  yontHeader(b, h.date, h.banner, 7, sampleYontFields, nrow, kSeed);
  yontLinks(b, nrow, fold);
  return b.str();
}

const int kLattice[4] = {4, 4, 4, 8};
void noFold(int*) {}

// The writer produces the format's bytes exactly, on every process count;
// the reader gives back the header and the links at single precision.
TEST(YontFiles, WrittenFileIsTheLayoutAndReadsBack) {
  const std::string file = fileName("yont");
  writeYont(sampleYontHeader(), testField(), file);
  const std::string bytes = fileData(file);
  const std::string expected = yontImage(kLattice, noFold);
  EXPECT_EQ(bytes.size(), 4u * (857 + 23 + 12) + 288u * 512);
  EXPECT_TRUE(bytes == expected);

  YontGauge_t h;
  GaugeField u;
  readYont(h, u, file);
  EXPECT_TRUE(sameBitsEverywhere(u, singleTestField()));
  const YontGauge_t w = sampleYontHeader();
  EXPECT_EQ(h.cfg_version, 7);
  EXPECT_EQ(h.date, w.date);
  EXPECT_EQ(h.banner, w.banner);
  EXPECT_EQ(h.FermTypeP, 2);
  EXPECT_EQ(h.KappaMD, 0.1875f);
  EXPECT_EQ(h.TotalFail, 9);
  EXPECT_EQ(h.RefFnoiseTrj, 5);
  EXPECT_EQ(h.AlpExp, 1.75f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h.seed.elem().elem().elem(i).elem(), kSeed[i]);

  // The record XML: the group yont with its 30 elements in order.
  XMLReader xml;
  readYont(xml, u, file);
  const char* names[] = {"cfg_version", "date", "banner", "FermTypeP", "Nd", "Nc", "BetaMC",
                         "BetaMD", "KappaMC", "KappaMD", "MassMC", "MassMD", "dt", "MesTrj",
                         "TotalCG", "TotalTrj", "spec_acc", "NOver", "TotalTry", "TotalFail",
                         "Nf", "Npf", "RefMomTrj", "RefFnoiseTrj", "LamPl", "LamMi", "AlpLog",
                         "AlpExp", "nrow", "seed"};
  EXPECT_EQ(xml.count("/yont/*"), 30);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(xml.count("/yont/*[" + std::to_string(i + 1) + "][self::" + names[i] + "]"), 1)
        << names[i];
  std::string text;
  ZAM::read(xml, "/yont/nrow", text);
  EXPECT_EQ(text, "4 4 4 8");
  ZAM::read(xml, "/yont/seed/Seed/elem[4]", text);
  EXPECT_EQ(text, "44");
  YontGauge_t back;
  read(xml, "/yont", back);
  EXPECT_EQ(back.MassMD, 0.75f);
  EXPECT_EQ(back.date, w.date);

  // The form that takes its header from XML writes the same file.
  ZAM::XMLBufferWriter buf;
  write(buf, "yont", sampleYontHeader());
  const std::string file2 = fileName("yont_xml");
  GaugeField v = testField();
  writeYont(buf, v, file2);
  EXPECT_TRUE(fileData(file2) == expected);
}

// Old versions: each reads its own list of words; what it does not carry
// keeps the defaults, and the versions before 5 set FermTypeP 1.
TEST(YontFiles, EveryVersionReadsItsOwnFields) {
  struct Case {
    int version;
    std::function<void(Bytes&)> words;
    std::function<void(const YontGauge_t&)> check;
  };
  const auto v1 = [](Bytes& b) { b.i32(4).i32(3).f32(5.5f).f32(99.0f).f32(0.02f).f32(1.5f).f32(0.125f); };
  const auto v4 = [](Bytes& b) {
    b.i32(4).i32(3).f32(5.5f).f32(5.25f).f32(99.0f).f32(0.02f).f32(1.5f).f32(0.125f).f32(0.1875f);
    b.i32(1234).i32(56).i32(0);
  };
  const auto v5 = [](Bytes& b) {
    b.i32(2).i32(4).i32(3);
    for (float f : {5.5f, 5.25f, 0.125f, 0.1875f, 0.5f, 0.75f, 0.02f, 1.5f}) b.f32(f);
    b.i32(1234).i32(56);
  };
  const Case cases[] = {
      {1, v1,
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.BetaMC, 5.5f);
         EXPECT_EQ(h.BetaMD, 5.5f);
         EXPECT_EQ(h.KappaMD, 0.125f);
         EXPECT_EQ(h.dt, 0.02f);
         EXPECT_EQ(h.MesTrj, 1.5f);
         EXPECT_EQ(h.FermTypeP, 1);
         EXPECT_EQ(h.spec_acc, 1);
         EXPECT_EQ(h.TotalCG, 0);
         EXPECT_EQ(h.MassMC, 0.0f);
       }},
      {2, [&](Bytes& b) { v1(b); b.i32(1234).i32(56); },
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.TotalCG, 1234);
         EXPECT_EQ(h.TotalTrj, 56);
         EXPECT_EQ(h.spec_acc, 1);
       }},
      {3, [&](Bytes& b) { v1(b); b.i32(1234).i32(56).i32(0); },
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.spec_acc, 0);
         EXPECT_EQ(h.KappaMD, 0.125f);
       }},
      {4, v4,
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.BetaMD, 5.25f);
         EXPECT_EQ(h.KappaMD, 0.1875f);
         EXPECT_EQ(h.FermTypeP, 1);
         EXPECT_EQ(h.spec_acc, 0);
       }},
      {5, v5,
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.FermTypeP, 2);
         EXPECT_EQ(h.MassMD, 0.75f);
         EXPECT_EQ(h.spec_acc, 1);
         EXPECT_EQ(h.NOver, 0);
       }},
      {6, [&](Bytes& b) { v5(b); b.i32(0).i32(7).i32(8).i32(9); },
       [](const YontGauge_t& h) {
         EXPECT_EQ(h.TotalFail, 9);
         EXPECT_EQ(h.Npf, 0);
       }},
      {7, sampleYontFields, [](const YontGauge_t& h) { EXPECT_EQ(h.LamMi, 0.375f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Bytes b;
    yontHeader(b, "d", "b", c.version, c.words, kLattice, kSeed);
    yontLinks(b, kLattice, noFold);
    const std::string file = fileName("yont_v");
    makeFile(file, b.str());
    YontGauge_t h;
    GaugeField u;
    readYont(h, u, file);
    EXPECT_EQ(h.cfg_version, c.version);
    c.check(h);
    EXPECT_TRUE(sameBitsEverywhere(u, singleTestField()));
  }
}

// The seed of the XML form is read with the seed's checks: four limbs
// inside their widths, not all zero.
TEST(YontFiles, SeedOfTheXmlFormIsChecked) {
  const YontGauge_t h = sampleYontHeader();
  ZAM::XMLBufferWriter good;
  write(good, "yont", h);
  XMLReader doc(good);
  std::string text;
  ZAM::read(doc, "/yont/cfg_version", text);  // the document is sound
  struct Case {
    const char* seed;
    const char* error;
  };
  const Case cases[] = {
      {"<elem>1</elem><elem>2</elem><elem>3</elem>", "has 3 elem entries"},
      {"<elem>1</elem><elem>2</elem><elem>3</elem><elem>4096</elem>", "lies outside 0..2047"},
      {"<elem>0</elem><elem>0</elem><elem>0</elem><elem>0</elem>", "all four limbs are 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "yont");
    std::ostringstream os;
    XMLReader top(doc, "/yont");
    top.printCurrentContext(os);
    std::string body = everywhere(os.str());
    const size_t a = body.find("<seed>"), b = body.find("</seed>");
    ASSERT_NE(a, std::string::npos);
    body.replace(a, b - a, std::string("<seed><Seed>") + c.seed + "</Seed>");
    w.writeXML(body);
    ZAM::pop(w);
    XMLReader in(w);
    YontGauge_t r;
    const std::string got = [&] {
      try {
        read(in, "/yont", r);
        return std::string("read");
      } catch (const std::string& e) {
        return e;
      }
    }();
    EXPECT_NE(got.find(c.error), std::string::npos) << got;
  }
}

// Texts: a 98-character date is the longest a file takes; text that XML
// cannot hold reaches the record XML as '?', the rest escaped.
TEST(YontFiles, DateAndBannerTexts) {
  YontGauge_t h = sampleYontHeader();
  h.date = std::string(98, 'D');
  h.banner = std::string("<b> & ") + '\x02' + '\xfe';
  const std::string file = fileName("yont_texts");
  writeYont(h, testField(), file);
  const std::string bytes = fileData(file);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 99);
  YontGauge_t r;
  GaugeField u;
  readYont(r, u, file);
  EXPECT_EQ(r.date, h.date);
  EXPECT_EQ(r.banner, h.banner);
  XMLReader xml;
  readYont(xml, u, file);
  std::string banner;
  ZAM::read(xml, "/yont/banner", banner);
  EXPECT_EQ(banner, "<b> & ??");
}

// A slab from t = 6 through the boundary to t = 1 on T = 8: slices 6, 7,
// 0, 1 in each sweep, nrow 4 in direction 3; a replica twice as long.
TEST(YontFiles, TimeSlabAndReplica) {
  const YontGauge_t h = sampleYontHeader();
  const std::string file = fileName("yont_trunc");
  const std::string out = printed([&] { writeYontTrunc(h, testField(), 3, 6, 1, file); });
  EXPECT_EQ(out, "writeYontTrunc: trunc lattice =  4 4 4 4\n");
  const int slab[4] = {4, 4, 4, 4};
  EXPECT_TRUE(fileData(file) ==
              yontImage(slab, [](int* c) { c[3] = (c[3] + 6) % 8; }));
  EXPECT_EQ(h.nrow[3], 8);

  // Along direction 0: slices 1 and 2.
  const std::string file0 = fileName("yont_trunc0");
  printed([&] { writeYontTrunc(h, testField(), 0, 1, 2, file0); });
  const int slab0[4] = {2, 4, 4, 8};
  EXPECT_TRUE(fileData(file0) == yontImage(slab0, [](int* c) { c[0] = (c[0] + 1) % 4; }));

  YontGauge_t r = sampleYontHeader();
  const std::string file2 = fileName("yont_replica");
  writeYontReplica(r, testField(), 3, 2, file2);
  const int twice[4] = {4, 4, 4, 16};
  EXPECT_TRUE(fileData(file2) == yontImage(twice, [](int* c) { c[3] %= 8; }));
  EXPECT_EQ(r.nrow[3], 8);
}


}  // namespace
