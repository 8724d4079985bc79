// The object readers and writers of the named-object measurements on a
// 4^3 x 8 lattice, on 1 and 4 processes: lattice record files of every
// object type in every volume format (double precision bit for bit, single
// precision as the float images of the numbers), the EigenInfo record
// sequence, the ILDG records of gauge fields as another program reads
// them, the XML object files, the gaussian objects, and the failures that
// must leave the map and the disk as they were. Every field value is a
// closed-form function of its global site, so both process counts check
// the same numbers.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/named_objmap.h"
#include "io/eigen_info.h"
#include "meas/inline/io/inline_gaussian_obj.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/inline/io/vorn_read_obj_funcmap.h"
#include "meas/inline/io/vorn_write_obj_funcmap.h"
#include "meas/inline/io/xml_write_obj_funcmap.h"
#include "meas/inline/io/yont_read_obj_funcmap.h"
#include "meas/inline/io/yont_write_obj_funcmap.h"
#include "nersc_test_util.h"
#include "vornio_test_util.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace ZAM;
using vornio_test::fill;
using vornio_test::Rec;
using vornio_test::sameBits;
using vornio_test::wordValue;
// A gauge field is an array of colour matrix fields, one for each direction. The tests size it
// with Nd; one created without a size has no elements, and RefusedRecordIsAnError depends on that.
typedef multi1d<LatticeColorMatrix> GaugeField;
using xml_test::capture;
using xml_test::Captured;

namespace {

// The formats a file can be written in. The tests put the integer value of a format into the file
// name, so the files of different formats in one test do not overwrite each other.
const ZAM_volfmt_t kFormats[] = {ZAM_SINGLEFILE, ZAM_MULTIFILE, ZAM_PARTFILE};

NamedObjectMap& objects() { return TheNamedObjMap::Instance(); }

// A Real is a plain number inside four nested wrappers, and each elem() removes one of them.
double toDouble(const Real& r) { return r.elem().elem().elem().elem(); }

// Only the primary process looks at the disk; the broadcast then gives every process the same
// answer. The call is therefore collective: all processes must make it, or those that do will wait
// for the others.
bool fileExists(const std::string& path) {
  int there = Layout::primaryNode() && std::filesystem::exists(path) ? 1 : 0;
  Internal::broadcast(there);
  return there != 0;
}

// Stores value under id with the file XML <obj_file><tag>TAG</tag></obj_file>
// and the record XML <obj_record><tag>TAG</tag></obj_record>.
template <class Value>
void store(const std::string& id, const Value& value, const std::string& tag) {
  // The two documents have different root elements. fileTag and recordTag read by absolute path
  // from these roots, so a writer or reader that swapped the documents would not give back the
  // tags.
  XMLBufferWriter file_xml, record_xml;
  push(file_xml, "obj_file");
  write(file_xml, "tag", tag);
  pop(file_xml);
  push(record_xml, "obj_record");
  write(record_xml, "tag", tag);
  pop(record_xml);
  createObject<Value>(id, value, file_xml, record_xml);
}

// The tag of the file XML and of the record XML of the object under id.
std::string fileTag(const std::string& id) {
  // Works only for objects whose file XML has the root obj_file, as store and storeEigenInfo make
  // it. Objects read from the yont files carry other documents.
  XMLReader r;
  objects().get(id).getFileXML(r);
  std::string tag;
  read(r, "/obj_file/tag", tag);
  return tag;
}
std::string recordTag(const std::string& id) {
  XMLReader r;
  objects().get(id).getRecordXML(r);
  std::string tag;
  read(r, "/obj_record/tag", tag);
  return tag;
}

// The list must name each id a test may leave in the map. An id missing here would live on into
// the next test, where creating it again fails as a duplicate. The check lets a test use only some
// of the ids or erase them itself.
void eraseAll() {
  for (const char* id : {"orig", "back", "ev", "stag", "gauss", "gauss2", "g", "empty"})
    if (objects().check(id)) objects().erase(id);
}

// Fixture of all tests here: the lattice and the function maps are set up once for the suite,
// while the directory belongs to one test and the stored objects are erased after each test.
class NamedObjIO : public ::testing::Test {
 protected:
  // Runs once, before the first test. The layout comes first because fields can only be made on an
  // existing lattice, and the maps must be filled before vornWrite and the other helpers look up a
  // key.
  static void SetUpTestSuite() {
    zam_test::ensureLayout({4, 4, 4, 8});
    VORNReadObjCallMapEnv::registerAll();
    VORNWriteObjCallMapEnv::registerAll();
    XMLWriteObjCallMapEnv::registerAll();
    GaussianInitObjCallMapEnv::registerAll();
    YONTReadObjCallMapEnv::registerAll();
    YONTWriteObjCallMapEnv::registerAll();
  }
  // The object map is a singleton that outlives the fixture. gtest calls TearDown also after a
  // failed assertion, so a test that stops early still leaves no objects for the next one.
  void TearDown() override { eraseAll(); }

  // gtest builds a new fixture object for each test, so files of one name in two tests, or a check
  // that a file does not exist, do not meet the leftovers of another test.
  xml_test::SharedTempDir dir;
};

// Picks the writer by its key and lets it fetch the object under id. The key, not the stored
// object, decides the precision in the file: the same double field can go out under a D or an F
// key.
void vornWrite(const std::string& key, const std::string& id, const std::string& file,
               ZAM_volfmt_t fmt) {
  TheVORNWriteObjFuncMap::Instance().callFunction(key, id, file, fmt, ZAM_SERIAL);
}
// Creates the object under id, which must still be free. No volume format is passed, although the
// file may have been written in any of kFormats.
void vornRead(const std::string& key, const std::string& id, const std::string& file) {
  TheVORNReadObjFuncMap::Instance().callFunction(key, id, file, ZAM_SERIAL);
}

// ---- Function maps ---------------------------------------------------------------------------

template <class Map>
std::string keysOf() {
  // Each key is followed by a space, the last one too, which is why the expected strings below end
  // in a space. The order of keys() counts in the comparison.
  std::string s;
  for (const std::string& k : Map::Instance().keys()) s += k + " ";
  return s;
}

// The fixture has already registered everything, so these calls are repeats: they must still
// report success and must not add a key a second time.
TEST_F(NamedObjIO, EachMapHoldsItsKeysOnce) {
  EXPECT_TRUE(VORNReadObjCallMapEnv::registerAll());
  EXPECT_TRUE(VORNWriteObjCallMapEnv::registerAll());
  EXPECT_TRUE(XMLWriteObjCallMapEnv::registerAll());
  EXPECT_TRUE(GaussianInitObjCallMapEnv::registerAll());
  EXPECT_TRUE(YONTReadObjCallMapEnv::registerAll());
  EXPECT_TRUE(YONTWriteObjCallMapEnv::registerAll());
  // The readers know fewer keys than the writers: no staggered propagators, and gauge fields only
  // under the plain key. Gauge files written under a D or F key are therefore read with
  // Multi1dLatticeColorMatrix.
  EXPECT_EQ(keysOf<TheVORNReadObjFuncMap>(),
            "EigenInfo LatticeFermion LatticePropagator LatticePropagatorD LatticePropagatorF "
            "Multi1dLatticeColorMatrix ");
  EXPECT_EQ(keysOf<TheVORNWriteObjFuncMap>(),
            "EigenInfo LatticeFermion LatticePropagator LatticePropagatorD LatticePropagatorF "
            "LatticeStaggeredPropagator LatticeStaggeredPropagatorD LatticeStaggeredPropagatorF "
            "Multi1dLatticeColorMatrix Multi1dLatticeColorMatrixD Multi1dLatticeColorMatrixF ");
  EXPECT_EQ(keysOf<TheXMLWriteObjFuncMap>(),
            "LatticeFermion LatticePropagator LatticeStaggeredPropagator "
            "Multi1dLatticeColorMatrix ");
  EXPECT_EQ(keysOf<TheGaussianInitObjFuncMap>(), "LatticePropagator Multi1dLatticeColorMatrix ");
  EXPECT_EQ(keysOf<TheYONTReadObjFuncMap>(), "LatticePropagator Multi1dLatticeColorMatrix ");
  EXPECT_EQ(keysOf<TheYONTWriteObjFuncMap>(), "LatticePropagator Multi1dLatticeColorMatrix ");
}

// ---- Lattice record files of fields -----------------------------------------------------------

// Writes `orig` under write_key, reads it back under read_key and compares
// it with the double image of its Image-precision copy: bit for bit the
// same for a double Image, the float images of the numbers otherwise.
template <class Value, class Image>
void expectRoundTrip(const Value& orig, const std::string& write_key, const std::string& read_key,
                     ZAM_volfmt_t fmt, const std::string& file) {
  // Many combinations go through this one function, so the trace tells which pair of keys and
  // which format a failure belongs to.
  SCOPED_TRACE(write_key + " -> " + read_key + " volfmt " + std::to_string(int(fmt)));
  // The write key also serves as the tag of both documents, so the tag checks below show that the
  // documents came from this write and not from an earlier one to the same file name.
  store<Value>("orig", orig, write_key);
  const Captured c = capture([&] {
    vornWrite(write_key, "orig", file, fmt);
    vornRead(read_key, "back", file);
  });
  // An empty text means that neither the write nor the read threw. The text goes first because a
  // failed read would leave no object to compare.
  EXPECT_EQ(c.thrown, "");
  // The value goes to Image and back to Value, as it does on its way through the file. With a
  // float Image, 0.1 becomes 0.100000001490116 and must come back as exactly that; with a double
  // Image nothing changes.
  Image image;
  copyValue(image, orig);
  Value expected;
  copyValue(expected, image);
  // The object is fetched as Value, the double type, also when the read key ends in F. A reader
  // that stored a single precision object instead would fail here with a bad cast.
  EXPECT_TRUE(sameBits(objects().getData<Value>("back"), expected));
  EXPECT_EQ(fileTag("back"), write_key);
  EXPECT_EQ(recordTag("back"), write_key);
  // Both ids must be free again, since the next call with the same names would otherwise be
  // refused as a duplicate.
  objects().erase("orig");
  objects().erase("back");
}

// The second template argument is the lowest precision the numbers pass through. It is the single
// precision type as soon as either key ends in F, no matter whether the writer or the reader does
// the rounding.
TEST_F(NamedObjIO, FieldsComeBackInThePrecisionOfTheirKeys) {
  LatticePropagator prop;
  LatticeFermion ferm;
  GaugeField u(Nd);
  fill(prop, 1);
  fill(ferm, 2);
  nersc_test::su3Fill(u, 3);  // gauge readers check their links
  for (ZAM_volfmt_t fmt : kFormats) {
    // One name for each format; the cases of a format write to it one after another, so each write
    // must fully replace the file before it.
    const std::string f = dir.file("field" + std::to_string(int(fmt)));
    expectRoundTrip<LatticePropagator, LatticePropagator>(prop, "LatticePropagator",
                                                          "LatticePropagator", fmt, f);
    expectRoundTrip<LatticePropagator, LatticePropagator>(prop, "LatticePropagatorD",
                                                          "LatticePropagatorD", fmt, f);
    expectRoundTrip<LatticePropagator, LatticePropagatorF>(prop, "LatticePropagatorF",
                                                           "LatticePropagator", fmt, f);
    expectRoundTrip<LatticePropagator, LatticePropagatorF>(prop, "LatticePropagatorF",
                                                           "LatticePropagatorD", fmt, f);
    // Here the file holds doubles and the rounding happens on reading: the F reader must drop to
    // single precision although the file has more.
    expectRoundTrip<LatticePropagator, LatticePropagatorF>(prop, "LatticePropagatorD",
                                                           "LatticePropagatorF", fmt, f);
    expectRoundTrip<LatticeFermion, LatticeFermion>(ferm, "LatticeFermion", "LatticeFermion", fmt,
                                                    f);
    expectRoundTrip<GaugeField, GaugeField>(u, "Multi1dLatticeColorMatrix",
                                            "Multi1dLatticeColorMatrix", fmt, f);
    expectRoundTrip<GaugeField, GaugeField>(u, "Multi1dLatticeColorMatrixD",
                                            "Multi1dLatticeColorMatrix", fmt, f);
    // There is no read key ending in F for gauge fields, so the plain reader has to accept a
    // single precision file and widen its numbers.
    expectRoundTrip<GaugeField, multi1d<LatticeColorMatrixF>>(u, "Multi1dLatticeColorMatrixF",
                                                              "Multi1dLatticeColorMatrix", fmt, f);
  }
}

// The record of a staggered propagator (which no reader takes) as the file
// holds it: its type information and every word big-endian in site order.
TEST_F(NamedObjIO, StaggeredPropagatorIsOneRecordOfItsSites) {
  LatticeStaggeredPropagator q;
  fill(q, 4);
  store<LatticeStaggeredPropagator>("stag", q, "stag");
  struct Case {
    const char* key;
    const char* precision;
    // Bytes of one site: a 3 x 3 complex matrix has 18 real numbers, which makes 18 * 8 = 144
    // bytes in double and 18 * 4 = 72 bytes in single precision.
    size_t site_bytes;
  };
  for (const Case& k :
       {Case{"LatticeStaggeredPropagator", "D", 144}, Case{"LatticeStaggeredPropagatorD", "D", 144},
        Case{"LatticeStaggeredPropagatorF", "F", 72}}) {
    SCOPED_TRACE(k.key);
    const std::string f = dir.file(std::string(k.key) + ".lime");
    capture([&] { vornWrite(k.key, "stag", f, ZAM_SINGLEFILE); });
    // All processes take part in the write above, but only the primary one examines the finished
    // file. Leaving the loop body any earlier would keep the others out of a collective call.
    if (!Layout::primaryNode()) continue;
    std::string info, data_type;
    std::vector<char> data;
    // If several records have the same type, the last one stays in the variable. If none has it,
    // the variable stays empty and the checks below fail.
    for (const Rec& rec : vornio_test::records(f)) {
      if (rec.type == "trelvo-private-record-xml") info = rec.text();
      if (rec.type == "trelvo-binary-data") data = rec.data;
    }
    EXPECT_NE(info.find("<datatype>Lattice</datatype>"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("<precision>") + k.precision + "</precision>"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("<typesize>" + std::to_string(k.site_bytes) + "</typesize>"),
              std::string::npos)
        << info;
    // The expected bytes are computed from the same seed as the field, 4, without using the
    // writer. On the 512 sites they come to 512 * 144 = 73728 bytes, or half of that in single
    // precision.
    std::vector<unsigned char> want;
    for (int site = 0; site < Layout::vol(); ++site) {
      std::vector<unsigned char> d =
          k.site_bytes == 144
              ? vornio_test::datumBytes<LatticeStaggeredPropagator::Subtype_t>(site, 4, 1)
              : vornio_test::datumBytes<LatticeStaggeredPropagatorF::Subtype_t>(site, 4, 1);
      want.insert(want.end(), d.begin(), d.end());
    }
    // The sizes are compared first, because std::equal gets only the start of the second range and
    // would read past the end of a shorter record.
    EXPECT_TRUE(
        data.size() == want.size() &&
        std::equal(want.begin(), want.end(), reinterpret_cast<unsigned char*>(data.data())));
  }
}

// A gauge field of four fields is a complete ILDG lattice file besides:
// format record, logical file name and binary data, the binary data being
// the links of every site in site order, direction after direction.
TEST_F(NamedObjIO, GaugeFieldFileCarriesTheIldgRecords) {
  // An ordinary fill is enough here, since this file is only taken apart into its records and
  // never goes through a gauge reader with its check of the links.
  GaugeField u(Nd);
  fill(u, 5);
  store<GaugeField>("g", u, "gauge");
  for (const char* key : {"Multi1dLatticeColorMatrix", "Multi1dLatticeColorMatrixF"}) {
    SCOPED_TRACE(key);
    // The plain key writes double precision. This flag selects both the precision named in the
    // format record and the width of the expected numbers.
    const bool dbl = std::string(key) == "Multi1dLatticeColorMatrix";
    const std::string f = dir.file(std::string(key) + ".lime");
    capture([&] { vornWrite(key, "g", f, ZAM_SINGLEFILE); });
    if (!Layout::primaryNode()) continue;
    std::string format, lfn;
    std::vector<char> data;
    for (const Rec& rec : vornio_test::records(f)) {
      if (rec.type == "ildg-format") format = rec.text();
      if (rec.type == "ildg-data-lfn") lfn = rec.text();
      if (rec.type == "ildg-binary-data") data = rec.data;
    }
    for (const std::string& part :
         {std::string("<field>su3gauge</field>"),
          std::string("<precision>") + (dbl ? "64" : "32") + "</precision>",
          std::string("<lx>4</lx>"), std::string("<ly>4</ly>"), std::string("<lz>4</lz>"),
          std::string("<lt>8</lt>")})
      EXPECT_NE(format.find(part), std::string::npos) << part << " in " << format;
    // The logical file name is the path exactly as it was handed to the writer, directory
    // included.
    EXPECT_EQ(lfn, f);
    // Each site contributes its four matrices together: 4 * 18 = 72 numbers, so 576 bytes in
    // double and 288 in single precision. A file that held one whole direction after another would
    // have the right size but fail the comparison.
    std::vector<unsigned char> want;
    for (int site = 0; site < Layout::vol(); ++site) {
      std::vector<unsigned char> d =
          dbl ? vornio_test::datumBytes<LatticeColorMatrix::Subtype_t>(site, 5, Nd)
              : vornio_test::datumBytes<LatticeColorMatrixF::Subtype_t>(site, 5, Nd);
      want.insert(want.end(), d.begin(), d.end());
    }
    EXPECT_TRUE(
        data.size() == want.size() &&
        std::equal(want.begin(), want.end(), reinterpret_cast<unsigned char*>(data.data())));
  }
}

// ---- EigenInfo --------------------------------------------------------------------------------

EigenInfo eigenInfo(int n_val, int n_vec) {
  // Values and vectors get separate counts so that a test can build an object whose counts
  // disagree. Each vector has its own seed, 10 + i, so vectors read in the wrong order are
  // noticed. The largest value, 2.8333..., has no short decimal form, so a copy through rounded
  // text would show as well.
  EigenInfo info;
  info.getEvalues().resize(n_val);
  for (int i = 0; i < n_val; ++i) info.getEvalues()[i] = wordValue(i, 0, 7);
  info.getEvectors().resize(n_vec);
  for (int i = 0; i < n_vec; ++i) fill(info.getEvectors()[i], 10 + i);
  info.getLargest() = 2.5 + 1.0 / 3.0;
  return info;
}

// Creates an empty object, fills it through the reference from getData and only then attaches the
// documents. The id must be free, or create throws before anything is changed.
void storeEigenInfo(const std::string& id, const EigenInfo& info) {
  objects().create<EigenInfo>(id);
  objects().getData<EigenInfo>(id) = info;
  XMLBufferWriter file_xml, record_xml;
  push(file_xml, "obj_file");
  write(file_xml, "tag", std::string("eigen"));
  pop(file_xml);
  push(record_xml, "obj_record");
  write(record_xml, "tag", std::string("eigen"));
  pop(record_xml);
  objects().get(id).setFileXML(file_xml);
  objects().get(id).setRecordXML(record_xml);
}

// Writes and reads three pairs in each format, then looks at the records themselves in one of the
// files.
TEST_F(NamedObjIO, EigenInfoIsItsRecordSequence) {
  const EigenInfo info = eigenInfo(3, 3);
  storeEigenInfo("ev", info);
  for (ZAM_volfmt_t fmt : kFormats) {
    SCOPED_TRACE(fmt);
    const std::string f = dir.file("eigen" + std::to_string(int(fmt)));
    // The reader's printed output is captured along with any error, because the list of
    // eigenvalues it prints is checked too.
    const Captured c = capture([&] {
      vornWrite("EigenInfo", "ev", f, fmt);
      vornRead("EigenInfo", "back", f);
    });
    EXPECT_EQ(c.thrown, "");
    const EigenInfo& back = objects().getData<EigenInfo>("back");
    EXPECT_TRUE(sameBits(back.getEvalues(), info.getEvalues()));
    EXPECT_TRUE(sameBits(back.getEvectors(), info.getEvectors()));
    EXPECT_EQ(toDouble(back.getLargest()), toDouble(info.getLargest()));
    EXPECT_EQ(fileTag("back"), "eigen");
    EXPECT_EQ(recordTag("back"), "eigen");
    if (Layout::primaryNode()) {
      // The printed text is part of the check, down to the missing space after the 3 and the space
      // before the line end. The numbers have to be formatted with 15 digits here to match what
      // the reader prints.
      std::ostringstream lines;
      lines.precision(15);
      lines << "Read 3Evals \n";
      for (int i = 0; i < 3; ++i) lines << "Eval[" << i << "] = " << wordValue(i, 0, 7) << "\n";
      EXPECT_NE(c.out.find(lines.str()), std::string::npos) << c.out;
    }
    // The next format reads into the same id, which must be free by then.
    objects().erase("back");
  }
  // The record XML of each record, in order.
  const std::string f = dir.file("eigen0");
  // The name is the one built in the loop for the format with the integer value 0. This part needs
  // that format to be in kFormats and to leave a single file under the plain name.
  if (Layout::primaryNode()) {
    std::vector<std::string> xml;
    for (const Rec& rec : vornio_test::records(f))
      if (rec.type == "trelvo-record-xml") xml.push_back(rec.text());
    // One record for the count, one for the eigenvalues and one for each of the three vectors: 2 +
    // 3 = 5. The assertion ends the test here on a wrong number, before the indexing below could
    // go out of range.
    ASSERT_EQ(xml.size(), 5u);
    EXPECT_NE(xml[0].find("<NumElem>\n  <n_vec>3</n_vec>\n</NumElem>"), std::string::npos)
        << xml[0];
    // The record XML of the object travels with the second record, the one of the eigenvalues; the
    // vectors after it carry only a placeholder.
    EXPECT_NE(xml[1].find("<obj_record>"), std::string::npos) << xml[1];
    for (int i = 2; i < 5; ++i) {
      // Cuts off the XML declaration, which ends with "?>", and all white space, so the comparison
      // does not depend on how the writer indents.
      std::string bare;
      for (char ch : xml[i].substr(xml[i].find("?>") + 2))
        if (!std::isspace(static_cast<unsigned char>(ch))) bare += ch;
      EXPECT_EQ(bare, "<dummy_record_xml></dummy_record_xml>") << xml[i];
    }
  }
}

// The counts must agree, or the reader could not read the file back.
TEST_F(NamedObjIO, EigenInfoWithUnequalCountsIsRefusedBeforeAnyFile) {
  // Two values and one vector. The missing file at the end shows that the counts are compared
  // before the file is opened.
  storeEigenInfo("ev", eigenInfo(2, 1));
  const std::string f = dir.file("unequal.lime");
  const Captured c = capture([&] { vornWrite("EigenInfo", "ev", f, ZAM_SINGLEFILE); });
  EXPECT_EQ(c.thrown,
            "VORNWriteEigenInfo: the object holds 2 eigenvalues but 1 eigenvectors; a file of it "
            "could not be read back\n");
  EXPECT_FALSE(fileExists(f));
}

// A record the file writer refuses (an empty array holds no data) is an
// error of the writer, not a file that passes for written.
TEST_F(NamedObjIO, RefusedRecordIsAnError) {
  // Zero values and zero vectors agree in number, so this object passes the check of the counts.
  // The count goes out as record 1, and the write fails at record 2, the empty array of
  // eigenvalues.
  storeEigenInfo("ev", eigenInfo(0, 0));
  // Created but never given a size, so the array has no fields and its very first record is
  // refused.
  objects().create<GaugeField>("empty");
  const std::string f1 = dir.file("no_eigenpairs.lime"), f2 = dir.file("no_links.lime");
  const Captured c1 = capture([&] { vornWrite("EigenInfo", "ev", f1, ZAM_SINGLEFILE); });
  EXPECT_EQ(c1.thrown, "lattice record file " + f1 + ": record 2 was not written\n");
  const Captured c2 =
      capture([&] { vornWrite("Multi1dLatticeColorMatrix", "empty", f2, ZAM_MULTIFILE); });
  EXPECT_EQ(c2.thrown, "lattice record file " + f2 + ": record 1 was not written\n");
  // The message of the file writer appears in the error stream of the primary process only, while
  // the exception above is checked on all processes.
  if (Layout::primaryNode()) {
    EXPECT_NE(c1.err.find("ZAMFileWriter: error in write\n"), std::string::npos) << c1.err;
    EXPECT_NE(c2.err.find("ZAMFileWriter: error in write\n"), std::string::npos) << c2.err;
  }
}

// ---- Failures of the maps -----------------------------------------------------------------------

TEST_F(NamedObjIO, WritersFetchBeforeTheyCreateAFile) {
  // Two kinds of failure are tried: an id that is not in the map, and an id that holds another
  // type than the key asks for, which gives a bad cast. In both, the object must be fetched before
  // the file is opened.
  LatticePropagator prop;
  fill(prop, 6);
  store<LatticePropagator>("orig", prop, "prop");
  const std::string f = dir.file("never");
  EXPECT_EQ(capture([&] { vornWrite("LatticePropagator", "nosuch", f, ZAM_SINGLEFILE); }).thrown,
            "NamedObjectMap::get : unknown id = nosuch\n");
  EXPECT_THROW(vornWrite("LatticeFermion", "orig", f, ZAM_SINGLEFILE), std::bad_cast);
  EXPECT_THROW(vornWrite("Multi1dLatticeColorMatrixF", "orig", f, ZAM_PARTFILE), std::bad_cast);
  EXPECT_THROW(TheXMLWriteObjFuncMap::Instance().callFunction("LatticeFermion", "orig", f),
               std::bad_cast);
  EXPECT_EQ(capture([&] {
              TheXMLWriteObjFuncMap::Instance().callFunction("LatticeFermion", "x", f);
            }).thrown,
            "NamedObjectMap::get : unknown id = x\n");
  EXPECT_FALSE(fileExists(f));
  // A file in several volumes has a volume suffix on its name, so the check of the plain name
  // alone would miss one that was begun.
  EXPECT_FALSE(fileExists(f + ".vol0000"));
}

// Reading into an id already held fails after the read and leaves the old
// object with its documents.
TEST_F(NamedObjIO, ReadIntoAHeldIdLeavesTheOldObject) {
  LatticeFermion a, b;
  fill(a, 7);
  fill(b, 8);
  store<LatticeFermion>("orig", a, "first");
  store<LatticeFermion>("back", b, "second");
  const std::string f = dir.file("ferm.lime");
  // Write and read share one capture. The write has to succeed, and the expected text can only
  // come from the read, as it names the id "back".
  const Captured c = capture([&] {
    vornWrite("LatticeFermion", "orig", f, ZAM_SINGLEFILE);
    vornRead("LatticeFermion", "back", f);
  });
  EXPECT_EQ(c.thrown, "NamedObjectMap::create : duplicate id = back\n");
  // The old object must still hold the numbers of seed 8, not those of seed 7 that are in the
  // file.
  EXPECT_TRUE(sameBits(objects().getData<LatticeFermion>("back"), b));
  EXPECT_EQ(fileTag("back"), "second");
  EXPECT_EQ(recordTag("back"), "second");

  // The EigenInfo reader creates its object before it reads.
  storeEigenInfo("ev", eigenInfo(1, 1));
  // The file holds a fermion, not an EigenInfo. That the error is still the duplicate id, with
  // nothing printed, shows that the create comes before the file is read.
  const Captured e = capture([&] { vornRead("EigenInfo", "ev", f); });
  EXPECT_EQ(e.thrown, "NamedObjectMap::create : duplicate id = ev\n");
  EXPECT_EQ(e.out, "");
}

// The type has a writer but no reader, so the lookup in the reader map fails. The file name "f" is
// never used, because no function is called.
TEST_F(NamedObjIO, UnknownTypeListsTheKeysOfItsMap) {
  const Captured c = capture([&] { vornRead("LatticeStaggeredPropagator", "x", "f"); });
  EXPECT_EQ(c.thrown, "FunctionMap error: unknown identifier: id = LatticeStaggeredPropagator\n");
  if (Layout::primaryNode()) {
    EXPECT_EQ(c.err,
              "Couldnt find key LatticeStaggeredPropagator in the map: \nAvailable Keys are : \n"
              "EigenInfo\nLatticeFermion\nLatticePropagator\nLatticePropagatorD\n"
              "LatticePropagatorF\nMulti1dLatticeColorMatrix\n");
  }
}

// ---- Predecessor-format files -------------------------------------------------------------------

// Stores value under id with the record XML `record` (a document's text)
// and the file XML <obj_file><tag>yont</tag></obj_file>.
template <class Value>
void storeWithRecord(const std::string& id, const Value& value, const std::string& record) {
  // store first attaches its usual record XML, which is then replaced by the parsed text. After
  // this, recordTag no longer works for the object, while fileTag gives "yont".
  store<Value>(id, value, "yont");
  XMLReader r;
  xml_test::openText(r, record);
  objects().get(id).setRecordXML(r);
}

// The slices run from t_start to t_end along direction j_decay and wrap around the lattice. When
// t_end is t_start - 1, the slab is the whole lattice, begun at t_start.
void yontWrite(const std::string& key, const std::string& id, const std::string& file, int j_decay,
               int t_start, int t_end) {
  TheYONTWriteObjFuncMap::Instance().callFunction(key, id, file, j_decay, t_start, t_end);
}
void yontRead(const std::string& key, const std::string& id, const std::string& file) {
  TheYONTReadObjFuncMap::Instance().callFunction(key, id, file);
}

// The file holds the propagator's kappa: its Kappa, or the kappa of its
// Mass; the propagator itself comes back bit for bit, whatever slab the
// writer is given.
TEST_F(NamedObjIO, YontPropagatorFileHoldsItsKappa) {
  LatticePropagator prop;
  fill(prop, 30);
  struct Case {
    const char* record;
    double kappa;
  };
  // The elements sit at different depths, so they have to be found anywhere in the document. A
  // mass m gives kappa = 0.5 / (m + 4), here 0.5 / 4.5 = 0.111. In the third case Kappa wins over
  // Mass, which would have given 0.5 / 7 = 0.071.
  const Case cases[] = {
      {"<Propagator><ForwardProp><FermionAction><FermAct>WILSON</FermAct><Kappa>0.1375</Kappa>"
       "</FermionAction></ForwardProp></Propagator>",
       0.1375},
      {"<Propagator><FermionAction><Mass>0.5</Mass></FermionAction></Propagator>", 0.5 / 4.5},
      {"<a><Kappa>0.11</Kappa><Mass>3</Mass></a>", 0.11},
      // Made without an action: kappa 0, with a warning.
      {"<RecordXML/>", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    storeWithRecord<LatticePropagator>("orig", prop, c.record);
    const std::string f = dir.file("prop.yont");
    // Direction 1 has four sites, so slices 3 to 2 are 3, 0, 1, 2. The propagator must come back
    // unshifted all the same, unlike the gauge field in YontGaugeFieldFileHoldsTheSlicesAsked.
    yontWrite("LatticePropagator", "orig", f, 1, 3, 2);
    yontRead("LatticePropagator", "back", f);
    EXPECT_TRUE(sameBits(objects().getData<LatticePropagator>("back"), prop));
    XMLReader file_xml, record_xml;
    objects().get("back").getFileXML(file_xml);
    objects().get("back").getRecordXML(record_xml);
    // The file XML of the stored object does not survive: the reader gives the new one an empty
    // YONT document, with no trace of the obj_file tag.
    EXPECT_EQ(file_xml.count("/YONT"), 1);
    EXPECT_EQ(file_xml.count("/YONT/*"), 0);
    double kappa = 0;
    read(record_xml, "/yont_prop/Kappa", kappa);
    EXPECT_NEAR(kappa, c.kappa, 1e-15);
    objects().erase("orig");
    objects().erase("back");
  }
}

// A propagator whose record XML names kappa ambiguously would give a file
// of a wrong kappa: refused, before any file is made.
TEST_F(NamedObjIO, YontPropagatorOfUnknownKappaIsRefused) {
  LatticePropagator prop;
  fill(prop, 31);
  struct Case {
    const char* record;
    const char* why;
  };
  // In both cases the two elements are at different depths and have different values. The writer
  // must count them all and not settle for the first one or the outermost one.
  const Case cases[] = {
      {"<a><b><Kappa>1</Kappa></b><Kappa>2</Kappa></a>", "holds 2 Kappa elements"},
      {"<a><Mass>1</Mass><c><Mass>2</Mass></c></a>", "holds 2 Mass elements"},
  };
  const std::string f = dir.file("refused.yont");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    storeWithRecord<LatticePropagator>("orig", prop, c.record);
    const Captured k = capture([&] { yontWrite("LatticePropagator", "orig", f, 3, 0, 7); });
    EXPECT_EQ(k.thrown, std::string("YONTWriteLatProp: the record XML of orig ") + c.why +
                            ", so the kappa of the file is unknown\n");
    // Frees the id for the next case. No file is made in any case, so the one check after the loop
    // covers them all.
    objects().erase("orig");
  }
  EXPECT_FALSE(fileExists(f));
  EXPECT_EQ(capture([&] { yontWrite("LatticePropagator", "nosuch", f, 3, 0, 7); }).thrown,
            "NamedObjectMap::get : unknown id = nosuch\n");
  EXPECT_FALSE(fileExists(f));
}

// A gauge field as the slices t_start..t_end along j_decay: the whole
// lattice, or all slices from slice 2 on (the field shifted by two slices),
// each the single-precision image of the field.
TEST_F(NamedObjIO, YontGaugeFieldFileHoldsTheSlicesAsked) {
  GaugeField u(Nd);
  // The files are read back through the map, so the links must be proper SU(3) matrices.
  nersc_test::su3Fill(u, 32);
  store<GaugeField>("g", u, "gauge");
  GaugeField image(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    // Assigning to a single precision field rounds each number, and assigning back widens it again
    // without further change. This is the form in which the reader must return the links.
    LatticeColorMatrixF f;
    f = u[mu];
    image[mu] = f;
  }
  const std::string whole = dir.file("whole.yont"), from2 = dir.file("from2.yont");
  capture([&] {
    yontWrite("Multi1dLatticeColorMatrix", "g", whole, 3, 0, 7);
    // Slices 2 to 1 along the direction of 8 sites wrap around: 2, 3, 4, 5, 6, 7, 0, 1. Slice 0 of
    // the file is slice 2 of the field.
    yontWrite("Multi1dLatticeColorMatrix", "g", from2, 3, 2, 1);
    yontRead("Multi1dLatticeColorMatrix", "back", whole);
    yontRead("Multi1dLatticeColorMatrix", "orig", from2);
  });
  EXPECT_TRUE(sameBits(objects().getData<GaugeField>("back"), image));
  GaugeField shifted(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    // One forward shift gives each site the value of its next neighbour, so two of them bring t +
    // 2 to t. Slice 0 gets slice 2, and slice 6 gets slice 0 by the periodic wrap, just as in the
    // file.
    LatticeColorMatrix once = shift(image[mu], FORWARD, 3);
    shifted[mu] = shift(once, FORWARD, 3);
  }
  EXPECT_TRUE(sameBits(objects().getData<GaugeField>("orig"), shifted));
  XMLReader record_xml;
  objects().get("orig").getRecordXML(record_xml);
  std::string nrow;
  read(record_xml, "/yont/nrow", nrow);
  EXPECT_EQ(nrow, "4 4 4 8");
  // The id holds a gauge field, so the propagator writer fails on the type.
  EXPECT_THROW(yontWrite("LatticePropagator", "g", whole, 3, 0, 7), std::bad_cast);
}

// ---- XML object files ---------------------------------------------------------------------------

double numberAt(XMLReader& r, const std::string& path) {
  double v = 0;
  read(r, path, v);
  return v;
}

// Relative comparison for numbers that went through decimal text: for a wanted value of 2 the
// error may be 2e-14. A wanted value of 0 must be met exactly.
bool near15(double got, double want) { return std::fabs(got - want) <= 1e-14 * std::fabs(want); }

// Writes one object of each type that has an XML writer and checks the structure of each file and
// chosen numbers in it. The ids are only free names here; nothing is read back into the map.
TEST_F(NamedObjIO, XmlFileHoldsEverySiteInOrder) {
  LatticeFermion ferm;
  LatticePropagator prop;
  LatticeStaggeredPropagator stag;
  GaugeField u(Nd);
  fill(ferm, 11);
  fill(prop, 12);
  fill(stag, 13);
  fill(u, 14);
  store<LatticeFermion>("orig", ferm, "ferm");
  store<LatticePropagator>("back", prop, "prop");
  store<LatticeStaggeredPropagator>("stag", stag, "stag");
  store<GaugeField>("g", u, "gauge");
  auto& map = TheXMLWriteObjFuncMap::Instance();
  const std::string ff = dir.file("ferm.xml"), fp = dir.file("prop.xml"), fs = dir.file("stag.xml"),
                    fg = dir.file("gauge.xml");
  map.callFunction("LatticeFermion", "orig", ff);
  map.callFunction("LatticePropagator", "back", fp);
  map.callFunction("LatticeStaggeredPropagator", "stag", fs);
  map.callFunction("Multi1dLatticeColorMatrix", "g", fg);

  const int V = Layout::vol();
  XMLReader rf(ff);
  EXPECT_EQ(rf.count("/*"), 1);
  // The three children are FileXML, RecordXML and Object, the first two holding the documents of
  // the stored object.
  EXPECT_EQ(rf.count("/LatticeFermion/*"), 3);
  std::string tag;
  read(rf, "/LatticeFermion/FileXML/obj_file/tag", tag);
  EXPECT_EQ(tag, "ferm");
  read(rf, "/LatticeFermion/RecordXML/obj_record/tag", tag);
  EXPECT_EQ(tag, "ferm");
  const std::string site = "/LatticeFermion/Object/OLattice/elem";
  EXPECT_EQ(rf.count(site), V);
  // XPath positions count from 1 and the site attribute from 0. Each query gives 1 only if the
  // element at position i + 1 carries site i, so the sum reaches V = 512 only when every site is
  // in its place.
  int in_order = 0;
  for (int i = 0; i < V; ++i)
    in_order +=
        rf.count(site + "[" + std::to_string(i + 1) + "][@site='" + std::to_string(i) + "']");
  EXPECT_EQ(in_order, V);
  EXPECT_EQ(rf.count(site + "[1]/Vector/elem"), 4);
  EXPECT_EQ(rf.count(site + "[1]/Vector/elem[@row='3']/Vector/elem"), 3);
  // Word k of a fermion site: spin s, colour c, real or imaginary part.
  for (int s : {0, 37, V - 1})
    for (int spin : {0, 3})
      for (int col : {0, 2}) {
        const std::string p = site + "[@site='" + std::to_string(s) + "']/Vector/elem[@row='" +
                              std::to_string(spin) + "']/Vector/elem[@row='" + std::to_string(col) +
                              "']/";
        // Numbers within a site are counted with colour running faster than spin, two words for
        // each complex number. Spin 3, colour 2 gives k = 2 * (9 + 2) = 22, so words 22 and 23,
        // the last of the 24.
        const size_t k = 2 * (3 * spin + col);
        EXPECT_TRUE(near15(numberAt(rf, p + "re"), wordValue(s, k, 11)));
        EXPECT_TRUE(near15(numberAt(rf, p + "im"), wordValue(s, k + 1, 11)));
      }

  XMLReader rp(fp);
  const std::string psite = "/LatticePropagator/Object/OLattice/elem";
  EXPECT_EQ(rp.count(psite), V);
  EXPECT_EQ(rp.count(psite + "[@site='9']/Matrix/elem"), 16);
  // Spin (1, 2), colour (2, 0): word ((4 sr + sc) 9 + 3 cr + cc) 2.
  const std::string pe =
      psite + "[@site='9']/Matrix/elem[@row='1' and @col='2']/Matrix/elem[@row='2' and @col='0']/";
  // With sr = 1, sc = 2, cr = 2 and cc = 0 this is word (6 * 9 + 6) * 2 = 120 of site 9, the real
  // part. Unequal row and column numbers make a transposed matrix show up.
  EXPECT_TRUE(near15(numberAt(rp, pe + "re"), wordValue(9, 2 * ((4 * 1 + 2) * 9 + 3 * 2 + 0), 12)));

  XMLReader rs(fs);
  const std::string ssite = "/LatticeStaggeredPropagator/Object/OLattice/elem";
  EXPECT_EQ(rs.count(ssite), V);
  // The spin part is a 1 x 1 matrix, so there is one outer element for each site, and inside it
  // the 9 colour elements.
  EXPECT_EQ(rs.count(ssite + "/Matrix/elem"), V);
  EXPECT_EQ(rs.count(ssite + "/Matrix/elem[@row='0' and @col='0']/Matrix/elem"), 9 * V);

  XMLReader rg(fg);
  EXPECT_EQ(rg.count("/Multi1dLatticeColorMatrix/Object/elem"), Nd);
  EXPECT_EQ(rg.count("/Multi1dLatticeColorMatrix/Object/elem/OLattice/elem"), Nd * V);
  // Field mu holds the fill of seed 14 + mu.
  const std::string ge =
      "/Multi1dLatticeColorMatrix/Object/elem[3]/OLattice/elem[@site='100']/Matrix/"
      "elem[@row='0' and @col='1']/im";
  // elem[3] is the third field, mu = 2, so its seed is 14 + 2 = 16. Row 0, column 1 is complex
  // number 1 of the matrix, whose imaginary part is word 2 * 1 + 1 = 3.
  EXPECT_TRUE(near15(numberAt(rg, ge), wordValue(100, 3, 16)));
}

// ---- Gaussian objects -------------------------------------------------------------------------

TEST_F(NamedObjIO, GaussianObjectsAreNewNoiseWithEmptyDocuments) {
  auto& map = TheGaussianInitObjFuncMap::Instance();
  // The same type is made twice under two ids, to see below that the second call does not repeat
  // the numbers of the first.
  map.callFunction("LatticePropagator", "gauss");
  map.callFunction("LatticePropagator", "gauss2");
  map.callFunction("Multi1dLatticeColorMatrix", "g");
  for (const char* id : {"gauss", "g"}) {
    XMLReader file_xml, record_xml;
    objects().get(id).getFileXML(file_xml);
    objects().get(id).getRecordXML(record_xml);
    EXPECT_EQ(file_xml.count("/FileXML"), 1);
    EXPECT_EQ(file_xml.count("/FileXML/*"), 0);
    EXPECT_EQ(record_xml.count("/RecordXML"), 1);
    EXPECT_EQ(record_xml.count("/RecordXML/*"), 0);
  }
  const LatticePropagator& p1 = objects().getData<LatticePropagator>("gauss");
  const LatticePropagator& p2 = objects().getData<LatticePropagator>("gauss2");
  const double n1 = toDouble(norm2(p1)), n2 = toDouble(norm2(p2));
  // Equal fields would have equal norms, so different norms prove that the fields differ.
  EXPECT_NE(n1, n2);
  // Unit normal numbers: on average one per real number of the field.
  const double reals = 2.0 * 144 * Layout::vol();
  // A propagator site has 16 * 9 = 144 complex numbers, so the mean is over 2 * 144 * 512 = 147456
  // squares. Its statistical spread is about sqrt(2 / 147456) = 0.004, far below the tolerance of
  // 0.05.
  EXPECT_NEAR(n1 / reals, 1.0, 0.05);
  // The links are not unitary: tr(U U^dagger) / 3 is not 1 on average.
  const GaugeField& u = objects().getData<GaugeField>("g");
  // Ends the test on a wrong size, before the loop indexes the fields.
  ASSERT_EQ(u.size(), Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    // A unitary matrix has a squared norm of 3, which would make t equal to 1. With 18 unit normal
    // numbers in each matrix, t is near 18 / 3 = 6, well beyond the margin of 0.5.
    const double t = toDouble(norm2(u[mu])) / (3.0 * Layout::vol());
    EXPECT_GT(std::fabs(t - 1.0), 0.5) << mu;
  }
  // A second object under the same id is refused; the first stays.
  const Captured c = capture([&] { map.callFunction("LatticePropagator", "gauss"); });
  EXPECT_EQ(c.thrown, "NamedObjectMap::create : duplicate id = gauss\n");
  // The object is fetched again and must have exactly the earlier norm: a refused call must not
  // have filled it with new noise.
  EXPECT_EQ(toDouble(norm2(objects().getData<LatticePropagator>("gauss"))), n1);
}

}  // namespace
