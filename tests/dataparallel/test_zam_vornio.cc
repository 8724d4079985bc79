// Lattice record files of data-parallel objects: round trips of every type
// in every volume format, file bytes and record checksums against their
// definitions (so that they cannot depend on the process count), precision
// conversion on reading, the ILDG records of gauge fields, an ILDG file of
// another program, the reader and writer states, and failures that must
// reach the caller. The aborts are run tests (probes/vornio_probe.cc).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "same_bits.h"
#include "vorn.h"
#include "vornio_test_util.h"
#include "xml_test_util.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_test_util.h"
#include "zam_types.h"
#include "zam_vornio.h"

using namespace ZAM;
using namespace vornio_test;

namespace {

bool passedEverywhere() {
  int bad = ::testing::Test::HasFailure() ? 1 : 0;
  Internal::globalSum(bad);
  return bad == 0;
}

// Runs checks on the primary node once every node is done with its files
// (a fatal assertion inside returns from the checks only, so every node
// still reaches the collective calls after them).
template <class F>
void onPrimary(F checks) {
  int dummy = 0;
  Internal::globalSum(dummy);
  if (Layout::primaryNode()) checks();
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The volume file of node `node` in a multi-file or partition-file set.
std::string volumeFile(const std::string& path, int node) {
  char name[512];
  std::snprintf(name, sizeof name, "%s.vol%04d", path.c_str(), node);
  return name;
}

// The file of a set that holds the XML and checksum records.
std::string masterFile(const std::string& path, ZAM_volfmt_t fmt) {
  if (fmt == ZAM_SINGLEFILE || Layout::numNodes() == 1) return path;
  return volumeFile(path, 0);
}

const ZAM_volfmt_t kFormats[] = {ZAM_SINGLEFILE, ZAM_MULTIFILE, ZAM_PARTFILE};

// The file XML of most tests: one empty element.
XMLBufferWriter& emptyFileXML(XMLBufferWriter& xml) {
  push(xml, "f");
  pop(xml);
  return xml;
}

XMLBufferWriter& recordXML(XMLBufferWriter& xml, int n) {
  push(xml, "rec");
  write(xml, "n", n);
  pop(xml);
  return xml;
}

int recordNumber(XMLReader& xml) {
  int n = -1;
  read(xml, "/rec/n", n);
  return n;
}

class VornIO : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    zam_test::createLayout({4, 4, 4, 8});
  }
  xml_test::SharedTempDir dir;
};

// ---- Round trips --------------------------------------------------------------------------

TEST_F(VornIO, EveryTypeRoundTripsBitForBitInEveryVolumeFormat) {
  for (ZAM_volfmt_t fmt : kFormats) {
    SCOPED_TRACE(fmt);
    const std::string path = dir.file("roundtrip" + std::to_string(fmt));
    multi1d<LatticeColorMatrix> u(Nd);
    multi1d<LatticeColorMatrixF> uf(Nd);
    LatticePropagator p;
    LatticePropagatorF pf;
    LatticeFermion f;
    LatticeFermionF ff;
    multi1d<Real> re(6);
    fill(u, 1);
    fill(uf, 10);
    fill(p, 20);
    fill(pf, 21);
    fill(f, 22);
    fill(ff, 23);
    fill(re, 24);
    {
      XMLBufferWriter file_xml;
      push(file_xml, "roundtrip_file");
      write(file_xml, "volfmt", int(fmt));
      pop(file_xml);
      ZAMFileWriter w(file_xml, path, fmt, ZAM_SERIAL);
      XMLBufferWriter x0, x1, x2, x3, x4, x5, x6;
      write(w, recordXML(x0, 0), u);
      write(w, recordXML(x1, 1), uf);
      write(w, recordXML(x2, 2), p);
      write(w, recordXML(x3, 3), pf);
      write(w, recordXML(x4, 4), f);
      write(w, recordXML(x5, 5), ff);
      write(w, recordXML(x6, 6), re);
      EXPECT_FALSE(w.bad());
      close(w);
    }
    XMLReader file_xml;
    testing::internal::CaptureStdout();
    ZAMFileReader r(file_xml, path, ZAM_SERIAL);
    int v = -1;
    read(file_xml, "/roundtrip_file/volfmt", v);
    EXPECT_EQ(v, int(fmt));

    multi1d<LatticeColorMatrix> u2(Nd);
    multi1d<LatticeColorMatrixF> uf2(Nd);
    LatticePropagator p2 = zero;
    LatticePropagatorF pf2 = zero;
    LatticeFermion f2 = zero;
    LatticeFermionF ff2 = zero;
    multi1d<Real> re2(6);
    re2 = zero;
    XMLReader x0, x1, x2, x3, x4, x5, x6;
    read(r, x0, u2);
    read(r, x1, uf2);
    read(r, x2, p2);
    read(r, x3, pf2);
    read(r, x4, f2);
    read(r, x5, ff2);
    read(r, x6, re2);
    EXPECT_FALSE(r.bad());
    close(r);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(sameBits(u, u2));
    EXPECT_TRUE(sameBits(uf, uf2));
    EXPECT_TRUE(sameBits(p, p2));
    EXPECT_TRUE(sameBits(pf, pf2));
    EXPECT_TRUE(sameBits(f, f2));
    EXPECT_TRUE(sameBits(ff, ff2));
    EXPECT_TRUE(sameBits(re, re2));  // global data: every node holds the values
    XMLReader* xs[] = {&x0, &x1, &x2, &x3, &x4, &x5, &x6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(recordNumber(*xs[i]), i);
    onPrimary([&] {
      const std::string D = "Reading Double Precision\nVORN_read_finished\n";
      const std::string F = "Single Precision Read\nVORN_read_finished\n";
      // (After the record layer's line on a file set that is not a single file.)
      EXPECT_TRUE(has(out, D + F + D + F + D + F + D)) << out;
    });
  }
  EXPECT_TRUE(passedEverywhere());
}

// ---- File bytes and checksums ---------------------------------------------------------------

Checksum storedChecksum(const Rec& rec) {
  Checksum c;
  VORN_String* s = VORN_string_create();
  VORN_string_set(s, rec.text().c_str());
  VORN_ChecksumInfo info;
  EXPECT_EQ(VORN_decode_checksum_info(&info, s), 0) << rec.text();
  c.a = VORN_get_suma(&info);
  c.b = VORN_get_sumb(&info);
  VORN_string_destroy(s);
  return c;
}

std::vector<const Rec*> ofType(const std::vector<Rec>& recs, const std::string& type) {
  std::vector<const Rec*> out;
  for (const Rec& r : recs)
    if (r.type == type) out.push_back(&r);
  return out;
}

// The data record of a field has the sites in rank order, every word
// big-endian, and the record checksum follows from those bytes alone: the
// same on any number of processes and in every volume format.
TEST_F(VornIO, FileBytesAndChecksumsFollowFromTheDefinition) {
  for (ZAM_volfmt_t fmt : kFormats) {
    SCOPED_TRACE(fmt);
    const std::string path = dir.file("checksum" + std::to_string(fmt));
    LatticePropagator p;
    multi1d<LatticeColorMatrixF> uf(Nd);
    multi1d<Complex> cs(2);
    fill(p, 3);
    fill(uf, 5);
    fill(cs, 7);
    {
      XMLBufferWriter file_xml, x0, x1, x2;
      emptyFileXML(file_xml);
      ZAMFileWriter w(file_xml, path, fmt, ZAM_SERIAL);
      write(w, recordXML(x0, 0), p);
      write(w, recordXML(x1, 1), uf);
      write(w, recordXML(x2, 2), cs);
    }
    onPrimary([&] {
      std::vector<Rec> recs = records(masterFile(path, fmt));
      std::vector<const Rec*> sums = ofType(recs, "trelvo-checksum");
      ASSERT_EQ(sums.size(), 3u);

      std::vector<unsigned char> bytes;
      Checksum want = expectedChecksum<LatticePropagator::Subtype_t>(3, 1, &bytes);
      Checksum got = storedChecksum(*sums[0]);
      EXPECT_EQ(got.a, want.a);
      EXPECT_EQ(got.b, want.b);
      std::vector<unsigned char> gauge;
      want = expectedChecksum<LatticeColorMatrixF::Subtype_t>(5, Nd, &gauge);
      got = storedChecksum(*sums[1]);
      EXPECT_EQ(got.a, want.a);
      EXPECT_EQ(got.b, want.b);
      // One-value data: one datum at rank 0, so both words are its CRC.
      std::vector<unsigned char> global;
      for (int e = 0; e < 2; ++e)
        for (size_t k = 0; k < 2; ++k) appendBigEndian(global, wordValue(e, k, 7));
      const uint32_t crc = ZAMUtil::crc32(0, global.data(), global.size());
      got = storedChecksum(*sums[2]);
      EXPECT_EQ(got.a, crc);
      EXPECT_EQ(got.b, crc);

      // The propagator came first: no ILDG records for the gauge field.
      std::vector<const Rec*> data = ofType(recs, "trelvo-binary-data");
      ASSERT_EQ(data.size(), 3u);
      EXPECT_TRUE(ofType(recs, "ildg-binary-data").empty());
      EXPECT_TRUE(std::vector<char>(global.begin(), global.end()) == data[2]->data);
      if (fmt == ZAM_SINGLEFILE || Layout::numNodes() == 1) {
        // All sites of the lattice in this one file.
        EXPECT_TRUE(std::vector<char>(bytes.begin(), bytes.end()) == data[0]->data);
        EXPECT_TRUE(std::vector<char>(gauge.begin(), gauge.end()) == data[1]->data);
      }
      // One node always writes one single file.
      if (Layout::numNodes() == 1) {
        EXPECT_FALSE(exists(path + ".vol0000"));
      }
      if (Layout::numNodes() > 1 && fmt != ZAM_SINGLEFILE) {
        EXPECT_FALSE(exists(path));
        EXPECT_TRUE(exists(volumeFile(path, Layout::numNodes() - 1)));
      }
    });
  }
  EXPECT_TRUE(passedEverywhere());
}

// One-value records are global data: one datum in the master file only.
TEST_F(VornIO, OneValueRecordsAreGlobalData) {
  const std::string path = dir.file("global");
  Propagator one = zero;
  reinterpret_cast<double*>(&one.elem())[5] = 2.5;
  multi1d<Propagator> two(2);
  two = zero;
  {
    XMLBufferWriter file_xml, x;
    emptyFileXML(file_xml);
    recordXML(x, 0);
    ZAMFileWriter w(file_xml, path, ZAM_MULTIFILE, ZAM_SERIAL);
    write(w, x, one);
    write(w, x, two);
  }
  onPrimary([&] {
    std::vector<Rec> recs = records(masterFile(path, ZAM_MULTIFILE));
    std::vector<const Rec*> infos = ofType(recs, "trelvo-private-record-xml");
    std::vector<const Rec*> data = ofType(recs, "trelvo-binary-data");
    ASSERT_EQ(infos.size(), 2u);
    ASSERT_EQ(data.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      const std::string info = infos[i]->text();
      for (const char* part : {"<globaldata>1</globaldata>", "<datatype>Scalar</datatype>",
                               "<precision>D</precision>", "<typesize>2304</typesize>"})
        EXPECT_TRUE(has(info, part)) << part << " in " << info;
      EXPECT_TRUE(has(info, "<datacount>" + std::to_string(i + 1) + "</datacount>")) << info;
      EXPECT_EQ(data[i]->data.size(), 2304u * (i + 1));
    }
    // The big-endian 2.5 of word 5.
    const unsigned char want[8] = {0x40, 0x04, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(data[0]->data.data() + 40, want, 8), 0);
    if (Layout::numNodes() > 1) {
      std::vector<Rec> other = records(volumeFile(path, Layout::numNodes() - 1));
      ASSERT_EQ(other.size(), 1u);
      EXPECT_EQ(other[0].type, "trelvo-sitelist");
    }
  });
  EXPECT_TRUE(passedEverywhere());
}

// ---- Precision ----------------------------------------------------------------------------

// Every on-node word of f equals conv(wordValue) of its site.
template <class T, class Conv>
bool wordsAre(const OLattice<T>& f, double seed, Conv conv) {
  typedef typename WordType<T>::Type_t W;
  int c[Nd];
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    const W* w = reinterpret_cast<const W*>(&f.elem(i));
    for (size_t k = 0; k < wordsPerSite<T>(); ++k)
      if (w[k] != conv(wordValue(rankOf(c), k, seed))) return false;
  }
  return true;
}

TEST_F(VornIO, RecordsAreConvertedToThePrecisionOfTheObject) {
  const std::string path = dir.file("precision");
  auto toFloat = [](double v) { return static_cast<float>(v); };
  auto viaFloat = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  {
    LatticePropagator p;
    LatticePropagatorF pf;
    LatticeFermion f;
    LatticeFermionF ff;
    multi1d<LatticeColorMatrix> u(Nd);
    multi1d<LatticeColorMatrixF> uf(Nd);
    fill(u, 1);
    fill(uf, 10);
    fill(p, 20);
    fill(pf, 21);
    fill(f, 22);
    fill(ff, 23);
    XMLBufferWriter file_xml, x;
    emptyFileXML(file_xml);
    recordXML(x, 0);
    ZAMFileWriter w(file_xml, path, ZAM_SINGLEFILE, ZAM_SERIAL);
    write(w, x, u);
    write(w, x, uf);
    write(w, x, p);
    write(w, x, pf);
    write(w, x, f);
    write(w, x, ff);
  }
  XMLReader file_xml, x;
  testing::internal::CaptureStdout();
  ZAMFileReader r(file_xml, path, ZAM_SERIAL);
  multi1d<LatticeColorMatrixF> uf(Nd);
  multi1d<LatticeColorMatrix> u(Nd);
  LatticePropagatorF pf;
  LatticePropagator p;
  LatticeFermionF ff;
  LatticeFermion f;
  read(r, x, uf);  // double record, single object
  read(r, x, u);   // single record, double object
  read(r, x, pf);
  read(r, x, p);
  read(r, x, ff);
  read(r, x, f);
  const std::string out = testing::internal::GetCapturedStdout();
  for (int mu = 0; mu < Nd; ++mu) {
    EXPECT_TRUE(wordsAre(uf[mu], 1 + mu, toFloat)) << mu;
    EXPECT_TRUE(wordsAre(u[mu], 10 + mu, viaFloat)) << mu;
  }
  EXPECT_TRUE(wordsAre(pf, 20, toFloat));
  EXPECT_TRUE(wordsAre(p, 21, viaFloat));
  EXPECT_TRUE(wordsAre(ff, 22, toFloat));
  EXPECT_TRUE(wordsAre(f, 23, viaFloat));
  onPrimary([&] {
    const std::string D = "Reading Double Precision\nVORN_read_finished\n";
    const std::string F = "Single Precision Read\nVORN_read_finished\n";
    EXPECT_EQ(out, D + F + D + F + D + F);
  });
  EXPECT_TRUE(passedEverywhere());
}

// ---- ILDG records ----------------------------------------------------------------------------

std::vector<std::string> typesOf(const std::vector<Rec>& recs) {
  std::vector<std::string> t;
  for (const Rec& r : recs) t.push_back(r.type);
  return t;
}

TEST_F(VornIO, GaugeFieldsWrittenFirstCarryTheIldgRecords) {
  const std::string a = dir.file("ildg-double"), b = dir.file("ildg-single");
  multi1d<LatticeColorMatrix> u(Nd);
  multi1d<LatticeColorMatrixF> uf(Nd);
  LatticeFermion f;
  fill(u, 1);
  fill(uf, 2);
  fill(f, 3);
  {
    XMLBufferWriter file_xml, x;
    emptyFileXML(file_xml);
    recordXML(x, 0);
    ZAMFileWriter w(file_xml, a, ZAM_SINGLEFILE, ZAM_SERIAL, "lfn://veltra/gauge");
    write(w, x, u);
    write(w, x, f);
    write(w, x, u);  // after another record: no ILDG records any more
    ZAMFileWriter w2(file_xml, b, ZAM_SINGLEFILE, ZAM_SERIAL);
    write(w2, x, uf);
  }
  onPrimary([&] {
    std::vector<Rec> recs = records(a);
    const std::vector<std::string> gauge_ildg = {
        "trelvo-private-record-xml", "trelvo-record-xml", "ildg-format", "ildg-data-lfn",
        "ildg-binary-data",          "trelvo-checksum"};
    const std::vector<std::string> plain = {"trelvo-private-record-xml", "trelvo-record-xml",
                                            "trelvo-binary-data", "trelvo-checksum"};
    std::vector<std::string> want = {"trelvo-private-file-xml", "trelvo-file-xml"};
    want.insert(want.end(), gauge_ildg.begin(), gauge_ildg.end());
    want.insert(want.end(), plain.begin(), plain.end());
    want.insert(want.end(), plain.begin(), plain.end());
    ASSERT_EQ(typesOf(recs), want);
    const std::string info = recs[2].text();
    for (const char* part :
         {"<globaldata>0</globaldata>", "<datatype>ZAM_D3_ColorMatrix</datatype>",
          "<precision>D</precision>", "<colors>3</colors>", "<spins>4</spins>",
          "<typesize>144</typesize>", "<datacount>4</datacount>"})
      EXPECT_TRUE(has(info, part)) << part << " in " << info;
    EXPECT_TRUE(has(recs[4].text(), "<precision>64</precision>")) << recs[4].text();
    EXPECT_EQ(recs[5].text(), "lfn://veltra/gauge");
    EXPECT_TRUE(has(recs[8].text(), "<typesize>192</typesize>"));

    // Single precision, no logical file name: no name record.
    recs = records(b);
    want = {"trelvo-private-file-xml", "trelvo-file-xml", "trelvo-private-record-xml",
            "trelvo-record-xml", "ildg-format", "ildg-binary-data", "trelvo-checksum"};
    ASSERT_EQ(typesOf(recs), want);
    EXPECT_TRUE(has(recs[2].text(), "<datatype>ZAM_F3_ColorMatrix</datatype>"));
    EXPECT_TRUE(has(recs[2].text(), "<typesize>72</typesize>"));
    EXPECT_TRUE(has(recs[4].text(), "<precision>32</precision>"));
  });
  EXPECT_TRUE(passedEverywhere());
}

// An ILDG file written by another program: the fixed XML texts in place of
// its own, and every link where the layout puts it.
TEST_F(VornIO, IldgFileOfAnotherProgramIsRead) {
  const std::string file = std::string(VELTRA_SHARED_DATA_DIR) + "/ildg-4x4x4x8.lime";
  if (!exists(file)) GTEST_SKIP() << "test data not found (skipped): " << file;
  std::vector<Rec> raw = records(file);
  ASSERT_EQ(raw.size(), 3u);
  ASSERT_EQ(raw[2].type, "ildg-binary-data");
  ASSERT_EQ(raw[2].data.size(), size_t(Layout::vol()) * 576);

  XMLReader file_xml, record_xml;
  multi1d<LatticeColorMatrix> u(Nd);
  testing::internal::CaptureStdout();
  {
    ZAMFileReader r(file_xml, file, ZAM_SERIAL);
    read(r, record_xml, u);
    EXPECT_FALSE(r.bad());
  }
  multi1d<LatticeColorMatrixF> uf(Nd);
  {
    XMLReader fx, rx;
    ZAMFileReader r(fx, file, ZAM_SERIAL);
    read(r, rx, uf);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(file_xml.count("/NonTrelvoFile"), 1);
  EXPECT_EQ(record_xml.count("/NonTrelvoRecord"), 1);
  onPrimary([&] {
    EXPECT_EQ(out, "Reading Double Precision\nVORN_read_finished\n"
                   "Reading Double Precision\nVORN_read_finished\n");
  });
  [&] {
    int c[Nd];
    for (int i = 0; i < Layout::sitesOnNode(); ++i) {
      Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
      for (int mu = 0; mu < Nd; ++mu) {
        const char* at = raw[2].data.data() + size_t(rankOf(c)) * 576 + size_t(mu) * 144;
        const double* w = reinterpret_cast<const double*>(&u[mu].elem(i));
        const float* wf = reinterpret_cast<const float*>(&uf[mu].elem(i));
        for (int k = 0; k < 18; ++k) {
          unsigned char b[8];
          for (int j = 0; j < 8; ++j) b[j] = static_cast<unsigned char>(at[8 * k + 7 - j]);
          double want;
          std::memcpy(&want, b, 8);
          ASSERT_EQ(w[k], want) << "site " << i << " mu " << mu << " word " << k;
          ASSERT_EQ(wf[k], static_cast<float>(want));
        }
      }
    }
  }();
  EXPECT_TRUE(passedEverywhere());
}

// ---- States -----------------------------------------------------------------------------------

TEST_F(VornIO, ReaderAndWriterStates) {
  const std::string path = dir.file("states");
  ZAMFileWriter w0;
  ZAMFileReader r0;
  EXPECT_FALSE(w0.is_open());
  EXPECT_FALSE(r0.is_open());

  multi1d<Real> v(3);
  fill(v, 1);
  XMLBufferWriter file_xml, x;
  emptyFileXML(file_xml);
  recordXML(x, 0);
  ZAMFileWriter w;
  w.open(file_xml, path, ZAM_SINGLEFILE, ZAM_SERIAL);
  EXPECT_TRUE(is_open(w));
  EXPECT_FALSE(w.bad());
  // A refused record (an empty array) leaves the writer open and bad;
  // later writes still go to the file. Every node gives the record layer's
  // reason on its error stream, the primary node then this layer's line.
  multi1d<Real> empty(0);
  testing::internal::CaptureStderr();
  write(w, x, empty);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(w.bad());
  EXPECT_TRUE(w.is_open());
  const std::string reason = "VORN_write_record_info(" + std::to_string(Layout::nodeNumber()) +
                             "): bytes per site mismatch 0 != 8 * 0 (file " + path + ")\n";
  EXPECT_EQ(err, Layout::primaryNode() ? reason + "ZAMFileWriter: error in write\n" : reason);
  write(w, x, v);
  close(w);
  EXPECT_FALSE(w.is_open());
  EXPECT_TRUE(w.bad());
  w.clear(ZAM_goodbit);
  EXPECT_FALSE(w.bad());
  w.close();  // closing again touches nothing
  EXPECT_TRUE(w.bad());

  XMLReader fx, rx;
  ZAMFileReader r;
  r.open(fx, path, ZAM_SERIAL);
  EXPECT_TRUE(is_open(r));
  EXPECT_FALSE(r.eof());
  multi1d<Real> back(3);
  r.read(rx, back);
  EXPECT_FALSE(r.eof());
  EXPECT_FALSE(r.bad());
  EXPECT_TRUE(sameBits(v, back));
  close(r);
  EXPECT_FALSE(r.eof());
  EXPECT_TRUE(r.bad());
  EXPECT_FALSE(r.is_open());
  r.clear(ZAM_goodbit);
  EXPECT_FALSE(r.bad());
  r.close();
  EXPECT_TRUE(passedEverywhere());
}

// The serial/parallel argument changes nothing in the files (but the date
// inside the private record XML).
TEST_F(VornIO, ParallelModeWritesTheSameFiles) {
  for (ZAM_volfmt_t fmt : {ZAM_SINGLEFILE, ZAM_PARTFILE}) {
    const std::string a = dir.file("serial" + std::to_string(fmt));
    const std::string b = dir.file("parallel" + std::to_string(fmt));
    LatticePropagatorF p;
    fill(p, 4);
    XMLBufferWriter file_xml, x;
    emptyFileXML(file_xml);
    recordXML(x, 0);
    {
      ZAMFileWriter ws(file_xml, a, fmt, ZAM_SERIAL);
      write(ws, x, p);
      ZAMFileWriter wp(file_xml, b, fmt, ZAM_PARALLEL, ZAM_TRUNCATE);
      write(wp, x, p);
    }
    onPrimary([&] {
      std::vector<Rec> ra = records(masterFile(a, fmt)), rb = records(masterFile(b, fmt));
      ASSERT_EQ(ra.size(), rb.size());
      ASSERT_FALSE(ra.empty());
      for (size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i].type, rb[i].type);
        if (ra[i].type == "trelvo-private-record-xml") continue;
        EXPECT_TRUE(ra[i].data == rb[i].data) << ra[i].type;
      }
    });
  }
  EXPECT_TRUE(passedEverywhere());
}

// A record XML that cannot be parsed raises the parser's exception on every
// node after the data were read; the reader can still be closed.
TEST_F(VornIO, UnparsableRecordXmlReachesTheCaller) {
  const std::string path = dir.file("badxml");
  multi1d<LatticeColorMatrix> u(Nd);
  LatticeFermion f;
  fill(u, 1);
  fill(f, 2);
  {
    XMLBufferWriter file_xml, x;
    emptyFileXML(file_xml);
    x.writeXML("<broken>");
    ZAMFileWriter w(file_xml, path, ZAM_MULTIFILE, ZAM_SERIAL);
    write(w, x, u);
    write(w, x, f);
  }
  XMLReader fx;
  ZAMFileReader r(fx, path, ZAM_SERIAL);
  multi1d<LatticeColorMatrix> u2(Nd);
  LatticeFermion f2;
  XMLReader x1, x2;
  testing::internal::CaptureStdout();
  std::string o1 = xml_test::outcome([&] {
    read(r, x1, u2);
    return std::string("returned");
  });
  std::string o2 = xml_test::outcome([&] {
    read(r, x2, f2);
    return std::string("returned");
  });
  testing::internal::GetCapturedStdout();
  EXPECT_NE(o1.substr(0, 2), "V:") << o1;
  EXPECT_NE(o2.substr(0, 2), "V:") << o2;
  EXPECT_TRUE(veltra_test::sameOnEveryNode(o1));
  EXPECT_TRUE(sameBits(u, u2));
  EXPECT_TRUE(sameBits(f, f2));
  close(r);
  EXPECT_TRUE(passedEverywhere());
}

}  // namespace
