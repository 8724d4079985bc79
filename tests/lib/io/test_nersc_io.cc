// NERSC archive gauge files on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// the header and data the writer produces (against bytes built here from
// the global sites, so every process count must give the same file), the
// reader on files made here with the header forms other programs write,
// the XML form of the header record, and the configuration written by
// another program (../shared/data), whose plaquette and link trace are
// known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "gauge_file_test_util.h"
#include "io/nersc_io.h"
#include "nersc_test_util.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/unit_gauge.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using nersc_test::dataChecksum;
using nersc_test::expectedData;
using nersc_test::su3Field;
using gauge_file_test::maxDifference;
typedef multi1d<LatticeColorMatrix> GaugeField;
using nersc_test::Lines;
using nersc_test::splitFile;
using zam_test::makeFile;

namespace {

::testing::Environment* const lattice_environment =
    ::testing::AddGlobalTestEnvironment(new zam_test::LayoutEnvironment(4, 4, 4, 8));

// Runs on several process counts may go at the same time: one name each.
std::string fileName(const std::string& stem) {
  return "nersc_" + stem + "_np" + std::to_string(ZAM::Layout::numNodes()) + ".cfg";
}

// The file's bytes on every node.
std::string fileData(const std::string& path) { return zam_test::fileBytes(path); }

std::string valueOf(const Lines& lines, const std::string& key) {
  for (const std::string& l : lines)
    if (l.compare(0, key.size() + 3, key + " = ") == 0) return l.substr(key.size() + 3);
  return "<missing " + key + ">";
}

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%x", v);
  return b;
}
std::string full(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

double plaquetteOf(const GaugeField& u) {
  double w, s, t, link;
  MesPlq(u, w, s, t, link);
  return w;
}
double linkOf(const GaugeField& u) {
  double w, s, t, link;
  MesPlq(u, w, s, t, link);
  return link;
}

// The header another program might write for the su3 field, with m reals
// of f bytes per link.
Lines foreignHeader(int m, int f, uint32_t checksum, double plaq, double link) {
  return {"BEGIN_HEADER",
          "HDR_VERSION = 1.0",
          m == 18 ? "DATATYPE = 4D_SU3_GAUGE_3x3" : "DATATYPE = 4D_SU3_GAUGE",
          "STORAGE_FORMAT = 1.0",
          "DIMENSION_1 = 4",
          "DIMENSION_2 = 4",
          "DIMENSION_3 = 4",
          "DIMENSION_4 = 8",
          "LINK_TRACE = " + full(link),
          "PLAQUETTE = " + full(plaq),
          "BOUNDARY_1 = PERIODIC",
          "BOUNDARY_2 = PERIODIC",
          "BOUNDARY_3 = PERIODIC",
          "BOUNDARY_4 = PERIODIC",
          "CHECKSUM = " + hex(checksum),
          "ENSEMBLE_ID = test_ensemble",
          "SEQUENCE_NUMBER = 12",
          f == 8 ? "FLOATING_POINT = IEEE64BIG" : "FLOATING_POINT = IEEE32BIG",
          "END_HEADER"};
}

std::string joinLines(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

void replaceLine(Lines& lines, const std::string& key, const std::string& with) {
  for (std::string& l : lines)
    if (l.compare(0, key.size(), key) == 0) {
      l = with;
      return;
    }
  ADD_FAILURE() << "no line " << key;
}
void eraseLine(Lines& lines, const std::string& key) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, key.size(), key) == 0) {
      lines.erase(lines.begin() + static_cast<long>(i));
      return;
    }
  ADD_FAILURE() << "no line " << key;
}
void insertLine(Lines& lines, const std::string& line) {
  lines.insert(lines.end() - 1, line);
}

std::string sharedData() { return std::string(VELTRA_SHARED_DATA); }
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The writer's header line by line and its data byte for byte.
TEST(Nersc, WriterProducesHeaderAndSinglePrecisionData) {
  GaugeField u;
  su3Field(u);
  ArchivGauge_t h;
  h.sequence_number = 7;
  h.ensemble_label = "test label";
  const std::string file = fileName("writer");
  writeArchiv(h, u, file);

  Lines lines;
  std::string data;
  splitFile(fileData(file), lines, data);
  const Lines keys = {"BEGIN_HEADER", "CHECKSUM", "LINK_TRACE", "PLAQUETTE", "DATATYPE",
                      "HDR_VERSION", "STORAGE_FORMAT", "DIMENSION_1", "DIMENSION_2",
                      "DIMENSION_3", "DIMENSION_4", "BOUNDARY_1", "BOUNDARY_2", "BOUNDARY_3",
                      "BOUNDARY_4", "ENSEMBLE_ID", "ENSEMBLE_LABEL", "SEQUENCE_NUMBER",
                      "CREATOR", "CREATOR_HARDWARE", "CREATION_DATE", "ARCHIVE_DATE",
                      "FLOATING_POINT", "END_HEADER"};
  ASSERT_EQ(lines.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, keys[i].size()), keys[i]) << "line " << i + 1;

  EXPECT_EQ(valueOf(lines, "DATATYPE"), "4D_SU3_GAUGE");
  EXPECT_EQ(valueOf(lines, "HDR_VERSION"), "1.0");
  EXPECT_EQ(valueOf(lines, "STORAGE_FORMAT"), "1.0");
  EXPECT_EQ(valueOf(lines, "DIMENSION_1"), "4");
  EXPECT_EQ(valueOf(lines, "DIMENSION_4"), "8");
  EXPECT_EQ(valueOf(lines, "BOUNDARY_3"), "PERIODIC");
  EXPECT_EQ(valueOf(lines, "ENSEMBLE_LABEL"), "test label");
  EXPECT_EQ(valueOf(lines, "SEQUENCE_NUMBER"), "7");
  EXPECT_EQ(valueOf(lines, "CREATOR"), "ZAM++");
  EXPECT_EQ(valueOf(lines, "ENSEMBLE_ID").substr(0, 1), "X");
  EXPECT_EQ(valueOf(lines, "CREATION_DATE").size(), 24u);
  EXPECT_EQ(valueOf(lines, "ARCHIVE_DATE"), valueOf(lines, "CREATION_DATE"));
  EXPECT_EQ(valueOf(lines, "FLOATING_POINT"), "IEEE32BIG");

  // The data: 12 big-endian floats per link in lexicographic site order,
  // the same bytes whatever the number of processes.
  const std::string expected = expectedData(12, 4);
  EXPECT_EQ(data.size(), 512u * 4 * 12 * 4);
  EXPECT_TRUE(data == expected) << "data differ from the lexicographic layout";
  const uint32_t sum = dataChecksum(expected);
  EXPECT_EQ(valueOf(lines, "CHECKSUM"), hex(sum));
  EXPECT_EQ(h.checksum, sum);
  EXPECT_EQ(computeChecksum(u, 12), sum);
  // The means with 6 significant digits.
  EXPECT_LE(std::fabs(std::stod(valueOf(lines, "PLAQUETTE")) - plaquetteOf(u)), 1e-6);
  EXPECT_LE(std::fabs(std::stod(valueOf(lines, "LINK_TRACE")) - linkOf(u)), 1e-6);
  EXPECT_EQ(h.w_plaq, plaquetteOf(u));
}

// Read back, the checks pass and the links agree to single precision, the
// rebuilt third rows included.
TEST(Nersc, WrittenFileReadsBack) {
  GaugeField u, v;
  su3Field(u);
  const std::string file = fileName("readback");
  writeArchiv(u, file);
  ArchivGauge_t h;
  readArchiv(h, v, file);
  EXPECT_EQ(h.mat_size, 12u);
  EXPECT_EQ(h.float_size, 4u);
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(h.nrow[d], ZAM::Layout::lattSize()[d]);
    EXPECT_EQ(h.boundary[d], 1);
  }
  EXPECT_EQ(h.creator, "ZAM++");
  EXPECT_LE(maxDifference(u, v), 2e-7);
}

// Three rows per link when the record asks for 18 reals.
TEST(Nersc, WriterThreeRows) {
  GaugeField u, v;
  su3Field(u);
  ArchivGauge_t h;
  h.mat_size = 18;
  h.float_size = 8;  // the writer writes single precision whatever this says
  const std::string file = fileName("threerows");
  writeArchiv(h, u, file);
  Lines lines;
  std::string data;
  splitFile(fileData(file), lines, data);
  EXPECT_EQ(valueOf(lines, "DATATYPE"), "4D_SU3_GAUGE_3x3");
  EXPECT_EQ(valueOf(lines, "FLOATING_POINT"), "IEEE32BIG");
  const std::string expected = expectedData(18, 4);
  EXPECT_TRUE(data == expected);
  EXPECT_EQ(valueOf(lines, "CHECKSUM"), hex(dataChecksum(expected)));
  ArchivGauge_t r;
  readArchiv(r, v, file);
  EXPECT_EQ(r.mat_size, 18u);
  EXPECT_EQ(r.float_size, 4u);
  EXPECT_LE(maxDifference(u, v), 1e-7);
}

// The unit field: both means are exactly 1.
TEST(Nersc, UnitFieldMeansAreOne) {
  GaugeField u(4);
  unitGauge(u);
  const std::string file = fileName("unit");
  writeArchiv(u, file);
  Lines lines;
  std::string data;
  splitFile(fileData(file), lines, data);
  EXPECT_EQ(valueOf(lines, "PLAQUETTE"), "1");
  EXPECT_EQ(valueOf(lines, "LINK_TRACE"), "1");
  GaugeField v;
  readArchiv(v, file);
  EXPECT_EQ(maxDifference(u, v), 0.0);
}

// The boundary words the writer puts in the header are read back as the
// numbers they stand for.
TEST(Nersc, BoundaryWordsReadBack) {
  GaugeField u;
  su3Field(u);
  ArchivGauge_t h;
  h.boundary[1] = -1;
  h.boundary[2] = -1;
  const std::string file = fileName("boundary");
  writeArchiv(h, u, file);
  Lines lines;
  std::string data;
  splitFile(fileData(file), lines, data);
  EXPECT_EQ(valueOf(lines, "BOUNDARY_1"), "PERIODIC");
  EXPECT_EQ(valueOf(lines, "BOUNDARY_2"), "ANTIPERIODIC");
  EXPECT_EQ(valueOf(lines, "BOUNDARY_3"), "ANTIPERIODIC");
  ArchivGauge_t r;
  r.boundary[0] = 5;  // every entry must be set from the file
  GaugeField v;
  readArchiv(r, v, file);
  EXPECT_EQ(r.boundary[0], 1);
  EXPECT_EQ(r.boundary[1], -1);
  EXPECT_EQ(r.boundary[2], -1);
  EXPECT_EQ(r.boundary[3], 1);
}

// Files in the forms other programs write; each is read with all checks
// passing and gives the record and field listed.
TEST(Nersc, ReaderTakesForeignHeaders) {
  GaugeField u;
  su3Field(u);
  const double plaq = plaquetteOf(u), link = linkOf(u);
  struct Case {
    const char* what;
    int m, f;                                 // data written
    std::function<void(Lines&)> edit;         // header changes
    unsigned mat_size, float_size;            // record expected
    double field_tol;                         // agreement of the links
    std::function<void(const ArchivGauge_t&)> check;
  };
  const std::vector<Case> cases = {
      {"18 doubles per link", 18, 8, [](Lines&) {}, 18, 8, 0.0, nullptr},
      {"no DATATYPE line reads 18 reals", 18, 8, [](Lines& l) { eraseLine(l, "DATATYPE"); }, 18,
       8, 0.0, nullptr},
      {"DATATYPE without blanks is not recognised", 18, 8,
       [](Lines& l) { replaceLine(l, "DATATYPE", "DATATYPE=4D_SU3_GAUGE"); }, 18, 8, 0.0,
       nullptr},
      {"12 doubles per link", 12, 8, [](Lines&) {}, 12, 8, 1e-14, nullptr},
      {"12 floats, IEEE32", 12, 4,
       [](Lines& l) { replaceLine(l, "FLOATING_POINT", "FLOATING_POINT = IEEE32"); }, 12, 4,
       2e-7, nullptr},
      {"PLAQUETTE without blanks", 18, 8,
       [plaq](Lines& l) { replaceLine(l, "PLAQUETTE", "PLAQUETTE=" + full(plaq)); }, 18, 8, 0.0,
       nullptr},
      {"plaquette off by 0.9e-5", 18, 8,
       [plaq](Lines& l) { replaceLine(l, "PLAQUETTE", "PLAQUETTE = " + full(plaq + 0.9e-5)); },
       18, 8, 0.0, nullptr},
      {"checksum with 0x and upper-case digits", 18, 8,
       [](Lines& l) {
         std::string v = valueOf(l, "CHECKSUM");
         for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         replaceLine(l, "CHECKSUM", "CHECKSUM = 0x" + v);
       },
       18, 8, 0.0, nullptr},
      {"string keys, numeric boundary", 18, 8,
       [](Lines& l) {
         insertLine(l, "ENSEMBLE_LABEL =   spaced value  ");
         insertLine(l, "CREATOR_MACHINE = machine");
         insertLine(l, "CREATOR = someone");
         insertLine(l, "CREATION_DATE = then");
         insertLine(l, "ARCHIVE_DATE = now");
         replaceLine(l, "BOUNDARY_3", "BOUNDARY_3 = -1");
         replaceLine(l, "BOUNDARY_4", "BOUNDARY_4 =ANTIPERIODIC");
       },
       18, 8, 0.0,
       [](const ArchivGauge_t& h) {
         EXPECT_EQ(h.ensemble_label, "spaced value  ");
         EXPECT_EQ(h.creator_hardware, "machine");
         EXPECT_EQ(h.creator, "someone");
         EXPECT_EQ(h.creation_date, "then");
         EXPECT_EQ(h.archive_date, "now");
         EXPECT_EQ(h.ensemble_id, "test_ensemble");
         EXPECT_EQ(h.sequence_number, 12);
         EXPECT_EQ(h.boundary[2], -1);
         EXPECT_EQ(h.boundary[3], -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = expectedData(c.m, c.f);
    Lines header = foreignHeader(c.m, c.f, dataChecksum(data), plaq, link);
    c.edit(header);
    const std::string file = fileName("foreign");
    makeFile(file, joinLines(header) + data);
    ArchivGauge_t h;
    GaugeField v;
    readArchiv(h, v, file);
    EXPECT_EQ(h.mat_size, c.mat_size);
    EXPECT_EQ(h.float_size, c.float_size);
    EXPECT_EQ(h.checksum, dataChecksum(data));
    EXPECT_LE(maxDifference(u, v), c.field_tol);
    if (c.check) c.check(h);
  }
}

// The data reader alone: the checksum of 8-byte reals covers both halves
// of every real, on every node.
TEST(Nersc, DataChecksumOfDoubles) {
  GaugeField v;
  const std::string data = expectedData(18, 8);
  const std::string file = fileName("dataonly");
  makeFile(file, data);
  ZAM::BinaryReader bin(file);
  uint32_t sum = 0;
  readArchiv(bin, v, sum, 18, 8);
  uint32_t halves = 0;
  for (size_t i = 0; i < data.size(); i += 8) {
    uint64_t w = 0;
    for (int k = 0; k < 8; ++k) w = (w << 8) | static_cast<unsigned char>(data[i + k]);
    halves += static_cast<uint32_t>(w >> 32) + static_cast<uint32_t>(w);
  }
  EXPECT_EQ(sum, halves);
  GaugeField u;
  su3Field(u);
  EXPECT_EQ(maxDifference(u, v), 0.0);
  // The writer's checksum for 18 reals per link.
  EXPECT_EQ(computeChecksum(u, 18), dataChecksum(expectedData(18, 4)));
}

// The record in XML: the reader's document, and a writer that takes its
// record from XML and recomputes means and checksum.
TEST(Nersc, HeaderRecordInXml) {
  GaugeField u, v;
  su3Field(u);
  const std::string file = fileName("xml");
  ArchivGauge_t w;
  writeArchiv(w, u, file);

  XMLReader xml;
  readArchiv(xml, v, file);
  std::string s;
  ZAM::read(xml, "/NERSC/checksum", s);
  EXPECT_EQ(s, hex(w.checksum));
  ZAM::read(xml, "/NERSC/boundary", s);
  EXPECT_EQ(s, "1 1 1 1");
  ZAM::read(xml, "/NERSC/nrow", s);
  EXPECT_EQ(s, "4 4 4 8");
  unsigned int m = 0;
  ZAM::read(xml, "/NERSC/mat_size", m);
  EXPECT_EQ(m, 12u);
  EXPECT_EQ(xml.count("/NERSC/*"), 14);
  ArchivGauge_t r;
  read(xml, "/NERSC", r);
  EXPECT_EQ(r.checksum, w.checksum);
  EXPECT_EQ(r.creation_date, w.creation_date);

  // A record from XML with its own label and stale numbers.
  r.ensemble_label = "from xml";
  r.boundary[1] = -1;
  r.checksum = 0;
  r.w_plaq = 0;
  XMLBufferWriter buf;
  write(buf, "NERSC", r);
  const std::string file2 = fileName("xml2");
  writeArchiv(buf, u, file2);
  Lines lines;
  std::string data;
  splitFile(fileData(file2), lines, data);
  EXPECT_EQ(valueOf(lines, "ENSEMBLE_LABEL"), "from xml");
  EXPECT_EQ(valueOf(lines, "BOUNDARY_2"), "ANTIPERIODIC");
  EXPECT_EQ(valueOf(lines, "CHECKSUM"), hex(w.checksum));
  readArchiv(v, file2);

  // Elements the reader indexes or that choose a code path are checked.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"nrow", "4 4 4"}, {"boundary", "1 1"}, {"mat_size", "13"},
      {"float_size", "2"}, {"checksum", "xyz"}, {"checksum", "1ffffffff"}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.first + " = " + b.second);
    XMLBufferWriter group;
    ArchivGauge_t g;
    ZAM::push(group, "NERSC");
    const char* names[] = {"mat_size", "float_size", "nrow", "boundary", "w_plaq", "link",
                           "ensemble_id", "ensemble_label", "creator", "creator_hardware",
                           "creation_date", "archive_date", "sequence_number", "checksum"};
    XMLBufferWriter good;
    write(good, "NERSC", g);
    XMLReader gr;
    gr.open(good);
    for (const char* n : names) {
      std::string text;
      ZAM::read(gr, std::string("/NERSC/") + n, text);
      ZAM::write(group, n, n == b.first ? b.second : text);
    }
    ZAM::pop(group);
    XMLReader in;
    in.open(group);
    ArchivGauge_t out;
    EXPECT_THROW(read(in, "/NERSC", out), std::string);
  }
}

// The configuration written by another program: two-row storage, eight-
// byte big-endian reals. Its header checks pass; its plaquette and link
// trace are those of the same configuration stored with three rows.
TEST(Nersc, SharedConfiguration) {
  const std::string path = sharedData() + "/nersc-4x4x4x8-ieee64big.cfg";
  if (!exists(path)) GTEST_SKIP() << "shared data absent: " << path;
  GaugeField u;
  ArchivGauge_t h;
  readArchiv(h, u, path);
  EXPECT_EQ(h.mat_size, 12u);
  EXPECT_EQ(h.float_size, 8u);
  EXPECT_EQ(h.checksum, 0xf2ee7c36u);
  EXPECT_EQ(h.sequence_number, 400);
  EXPECT_EQ(h.ensemble_id, "4x4x4x8x4_rjt");
  EXPECT_EQ(h.creator_hardware, "CU-NOARCH edqcdgrid");
  for (int d = 0; d < 4; ++d) EXPECT_EQ(h.boundary[d], 1);
  EXPECT_NEAR(plaquetteOf(u), 0.598545559082641, 1e-13);
  EXPECT_NEAR(linkOf(u), -0.000774184637607, 1e-14);

  // Written again by this program (single precision) and read back.
  const std::string file = fileName("shared");
  writeArchiv(u, file);
  GaugeField v;
  readArchiv(v, file);
  EXPECT_LE(maxDifference(u, v), 1e-6);
}
