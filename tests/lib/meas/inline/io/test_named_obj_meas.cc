// The named-object measurements as the program makes and runs them, on a
// 4^3 x 8 lattice: their registration, their parameter records read from
// list entries and written back, and the output group and the lines of each
// run that succeeds. Their fatal paths are whole-program runs
// (tests/mainprogs).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/io/inline_erase_obj.h"
#include "meas/inline/io/inline_gaussian_obj.h"
#include "meas/inline/io/inline_io_aggregate.h"
#include "meas/inline/io/inline_list_obj.h"
#include "meas/inline/io/inline_nersc_read_obj.h"
#include "meas/inline/io/inline_nersc_write_obj.h"
#include "meas/inline/io/inline_vorn_read_obj.h"
#include "meas/inline/io/inline_vorn_write_erase_obj.h"
#include "meas/inline/io/inline_vorn_write_obj.h"
#include "meas/inline/io/inline_xml_write_obj.h"
#include "meas/inline/io/inline_yont_read_obj.h"
#include "meas/inline/io/inline_yont_write_obj.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace ZAM;
// Builds measurements from short XML entries, runs them with update number 3 and compares the XML
// group and the printed lines with fixed strings. Entry text goes from entry, namedObject and
// fileGroup through make to a Handle, and run collects both outputs in a MeasRun. The tests share
// one process-wide object map, so the fixture erases their ids after each test. The lattice layout
// and the registration of the keys have to come before the first make, which SetUpTestSuite sees
// to.
typedef multi1d<LatticeColorMatrix> GaugeField;
using xml_test::openText;

namespace {

// Gives a reference to the one map of the process, so an object created by one test stays visible
// to the next until it is erased.
NamedObjectMap& objects() { return TheNamedObjMap::Instance(); }

// The measurement of one list entry, as the program makes it.
Handle<AbsInlineMeasurement> make(const std::string& entry) {
  XMLReader r;
  openText(r, "<InlineMeasurements>" + entry + "</InlineMeasurements>");
  multi1d<Handle<AbsInlineMeasurement>> list;
  // The path names the list, and each elem under it becomes one handle, here just list[0]. Both r
  // and list end with this function, so a measurement must have taken its parameters out of the
  // reader by the time it is returned.
  read(r, "/InlineMeasurements", list);
  return list[0];
}

// The body is pasted in as it is, so it may hold several sibling groups or nothing:
// entry("LIST_NAMED_OBJECT", "") gives an elem with a Name alone.
std::string entry(const std::string& name, const std::string& body) {
  return "<elem><Name>" + name + "</Name>" + body + "</elem>";
}
// An empty type leaves the object_type element out altogether instead of writing an empty one; the
// NERSC and erase entries are built this way.
std::string namedObject(const std::string& id, const std::string& type = "") {
  return "<NamedObject><object_id>" + id + "</object_id>" +
         (type.empty() ? "" : "<object_type>" + type + "</object_type>") + "</NamedObject>";
}
// As with the type above, an empty volfmt drops its element. The read entries rely on this, while
// the VORN write entries give a format.
std::string fileGroup(const std::string& name, const std::string& volfmt = "") {
  return "<File><file_name>" + name + "</file_name>" +
         (volfmt.empty() ? "" : "<file_volfmt>" + volfmt + "</file_volfmt>") + "</File>";
}

// One run with update number 3: its output (inside <out>) and its lines
// on ZARIR::cout.
struct MeasRun {
  // Take a fresh MeasRun for each run: out is replaced each time, but xml would go on growing
  // behind the earlier group.
  std::string out;
  XMLBufferWriter xml;
};
void run(AbsInlineMeasurement& m, MeasRun& r) {
  std::ostringstream os;
  // Output goes to a local stream, so ZARIR::cout has to point back at std::cout before this
  // function returns and os is destroyed.
  ZARIR::cout.init(&os);
  // The measurement opens its own group inside this one, which is why the expected groups below
  // start with an out element. The pop after the call closes it again.
  push(r.xml, "out");
  m(3, r.xml);
  pop(r.xml);
  ZARIR::cout.init(&std::cout);
  r.out = os.str();
}

// The group the run wrote, without line ends and indentation (the text
// is the primary node's).
std::string groupOf(const MeasRun& r) {
  // Blanks are dropped inside element text too, so a value such as "4 4 4 8" would come out as
  // "4448". Expected groups must be written without any blanks.
  std::string flat;
  for (char ch : r.xml.printCurrentContext())
    if (ch != '\n' && ch != ' ') flat += ch;
  return flat;
}

// Everything between two lines, the times replaced by T.
std::string withoutTimes(const std::string& s) {
  std::string out;
  std::istringstream is(s);
  std::string line;
  while (std::getline(is, line)) {
    // The line is cut at the first "time= " and given a fixed ending, so "Object successfully
    // read: time= 0.02 secs" becomes "Object successfully read: time= T secs". Lines without that
    // mark pass unchanged.
    const size_t at = line.find("time= ");
    if (at != std::string::npos) line = line.substr(0, at) + "time= T secs";
    // A newline is added to the last line as well, so a comparison through this function can't
    // tell whether the output ended with one.
    out += line + "\n";
  }
  return out;
}

class NamedObjMeas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The lattice size must be set before any lattice field is created. The 8 sites of the last
    // direction also fix the default slab end of 7 in the YONT test.
    zam_test::ensureLayout({4, 4, 4, 8});
    InlineIOAggregateEnv::registerAll();
  }
  void TearDown() override {
    // These are the ids the tests put into the map. A new id has to be added here or erased by its
    // test, since the list tests compare the printed keys and would show a leftover. The check
    // skips ids a test didn't create or has already erased.
    for (const char* id : {"a", "b", "B", "g", "p", "q"})
      if (objects().check(id)) objects().erase(id);
  }
  xml_test::SharedTempDir dir;
};

TEST_F(NamedObjMeas, AggregateRegistersTheKeysOnce) {
  // SetUpTestSuite has registered the keys already, so these are repeat calls: they must still
  // return true and must not add a key a second time.
  EXPECT_TRUE(InlineIOAggregateEnv::registerAll());
  EXPECT_TRUE(InlineIOAggregateEnv::registerAll());
  std::string keys;
  for (const std::string& k : TheInlineMeasurementFactory::Instance().keys()) keys += k + " ";
  // The comparison covers the whole key list, eleven names in alphabetical order, so a further
  // measurement registered in this program would make it fail.
  EXPECT_EQ(keys,
            "ERASE_NAMED_OBJECT GAUSSIAN_INIT_NAMED_OBJECT LIST_NAMED_OBJECT "
            "NERSC_READ_NAMED_OBJECT NERSC_WRITE_NAMED_OBJECT VORN_READ_NAMED_OBJECT "
            "VORN_WRITE_ERASE_NAMED_OBJECT VORN_WRITE_NAMED_OBJECT XML_WRITE_NAMED_OBJECT "
            "YONT_READ_NAMED_OBJECT YONT_WRITE_NAMED_OBJECT ");
}

TEST_F(NamedObjMeas, EntriesGiveTheirClassAndFrequency) {
  struct Case {
    std::string entry;
    // A type_info can't be copied, so the case holds a reference; the object behind typeid lives
    // as long as the program.
    const std::type_info& type;
    unsigned long frequency;
  };
  // A missing Frequency gives 1, while a single one is taken as it stands, 0 included. Nothing is
  // run here, so neither the object "a" nor the file "f" has to exist.
  const Case cases[] = {
      {entry("VORN_READ_NAMED_OBJECT", namedObject("a", "LatticeFermion") + fileGroup("f")),
       typeid(InlineVORNReadNamedObj), 1},
      {entry("VORN_WRITE_NAMED_OBJECT", "<Frequency>5</Frequency>" +
                                            namedObject("a", "LatticeFermion") +
                                            fileGroup("f", "PARTFILE")),
       typeid(InlineVORNWriteNamedObj), 5},
      {entry("VORN_WRITE_ERASE_NAMED_OBJECT",
             namedObject("a", "LatticeFermion") + fileGroup("f", "SINGLEFILE")),
       typeid(InlineVORNWriteEraseNamedObj), 1},
      {entry("NERSC_READ_NAMED_OBJECT", namedObject("a") + fileGroup("f")),
       typeid(InlineNERSCReadNamedObj), 1},
      {entry("NERSC_WRITE_NAMED_OBJECT",
             "<Frequency>0</Frequency>" + namedObject("a") + fileGroup("f")),
       typeid(InlineNERSCWriteNamedObj), 0},
      {entry("XML_WRITE_NAMED_OBJECT", namedObject("a", "LatticeFermion") + fileGroup("f")),
       typeid(InlineXMLWriteNamedObj), 1},
      {entry("ERASE_NAMED_OBJECT", namedObject("a")), typeid(InlineEraseNamedObj), 1},
      // Two Frequency elements: neither is read.
      {entry("LIST_NAMED_OBJECT", "<Frequency>2</Frequency><Frequency>3</Frequency>"),
       typeid(InlineListNamedObj), 1},
      {entry("GAUSSIAN_INIT_NAMED_OBJECT", namedObject("a", "LatticePropagator")),
       typeid(InlineGaussianInitNamedObj), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Handle<AbsInlineMeasurement> m = make(c.entry);
    // Dereferencing the handle makes typeid look at the dynamic type. This asks for the exact
    // class, where a dynamic_cast would accept a derived one too.
    EXPECT_TRUE(typeid(*m) == c.type);
    EXPECT_EQ(m->getFrequency(), c.frequency);
  }
}

// Reading and writing back a record: the NamedObject and File groups
// inside the group named, Frequency left out.
TEST_F(NamedObjMeas, ParameterRecordsWriteBackWhatTheyRead) {
  Handle<AbsInlineMeasurement> m =
      make(entry("VORN_WRITE_NAMED_OBJECT", "<Frequency>7</Frequency>" +
                                                namedObject("obj", "LatticePropagatorF") +
                                                fileGroup("out.lime", "MULTIFILE")));
  EXPECT_EQ(m->getFrequency(), 7u);
  // The record belongs to the measurement, so m has to stay alive while p is used.
  const InlineVORNWriteNamedObjParams& p =
      dynamic_cast<const InlineVORNWriteNamedObj&>(*m).parameters();
  EXPECT_EQ(p.named_obj.object_id, "obj");
  EXPECT_EQ(p.named_obj.object_type, "LatticePropagatorF");
  EXPECT_EQ(p.file.file_name, "out.lime");
  EXPECT_EQ(p.file.file_volfmt, ZAM_MULTIFILE);
  XMLBufferWriter w;
  write(w, "Params", p);
  XMLReader back(w);
  // The two children are NamedObject and File. The Frequency of 7 was read into the measurement,
  // but it is not part of the record.
  EXPECT_EQ(back.count("/Params/*"), 2);
  std::string s;
  read(back, "/Params/NamedObject/object_type", s);
  EXPECT_EQ(s, "LatticePropagatorF");
  // The format was held as the value ZAM_MULTIFILE, so this checks the way back from that value to
  // its name in the text.
  read(back, "/Params/File/file_volfmt", s);
  EXPECT_EQ(s, "MULTIFILE");

  // The list measurement has no parameters, yet its record still writes its group: one List
  // element with no children.
  InlineListNamedObjParams list;
  XMLBufferWriter lw;
  write(lw, "List", list);
  XMLReader lback(lw);
  EXPECT_EQ(lback.count("/List"), 1);
  EXPECT_EQ(lback.count("/List/*"), 0);

  // Even a record that was never filled from an entry writes its object_id element, and an erase
  // record has no File group.
  InlineEraseNamedObjParams erase;
  EXPECT_EQ(erase.named_obj.object_id, "");
  XMLBufferWriter ew;
  write(ew, "Erase", erase);
  XMLReader eback(ew);
  EXPECT_EQ(eback.count("/Erase/NamedObject/object_id"), 1);
  EXPECT_EQ(eback.count("/Erase/File"), 0);
}

// The slab of a YONT write is read only with trunc true; otherwise the
// whole lattice along direction 3, whatever else the group holds.
TEST_F(NamedObjMeas, YontSlabIsReadOnlyWithTrunc) {
  struct Case {
    std::string file;
    int j_decay, t_start, t_end;
  };
  // All three values differ from the defaults 3, 0 and 7, so the results show whether the slab was
  // read. The start 2 lies after the end 1, and the record keeps both as given.
  const std::string slab = "<t_start>2</t_start><t_end>1</t_end><j_decay>1</j_decay>";
  // Without trunc, or with it false, the record holds direction 3 from 0 to 7, the last of its 8
  // sites. Giving trunc twice counts as not giving it, so the fourth case falls back to the same
  // values.
  const Case cases[] = {
      {"<File><file_name>f</file_name>" + slab + "</File>", 3, 0, 7},
      {"<File><file_name>f</file_name><trunc>false</trunc>" + slab + "</File>", 3, 0, 7},
      {"<File><file_name>f</file_name><trunc>true</trunc>" + slab + "</File>", 1, 2, 1},
      {"<File><file_name>f</file_name><trunc>true</trunc><trunc>true</trunc>" + slab + "</File>", 3,
       0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    XMLReader r;
    openText(r, entry("YONT_WRITE_NAMED_OBJECT",
                      namedObject("g", "Multi1dLatticeColorMatrix") + c.file));
    // The record is read straight from the entry, without the factory, because only its fields are
    // of interest.
    const auto p = readRecord<InlineYONTWriteNamedObjParams>(r, "/elem");
    EXPECT_EQ(p.file.file_name, "f");
    EXPECT_EQ(p.file.j_decay, c.j_decay);
    EXPECT_EQ(p.file.t_start, c.t_start);
    EXPECT_EQ(p.file.t_end, c.t_end);
    XMLBufferWriter w;
    write(w, "Params", p);
    XMLReader back(w);
    // The file name alone is written back. Even in the third case, where the slab was read,
    // neither trunc nor the slab values appear.
    EXPECT_EQ(back.count("/Params/File/*"), 1);
    EXPECT_EQ(back.count("/Params/File/file_name"), 1);
  }
  Handle<AbsInlineMeasurement> m =
      make(entry("YONT_READ_NAMED_OBJECT", namedObject("g", "LatticePropagator") + fileGroup("f")));
  EXPECT_TRUE(typeid(*m) == typeid(InlineYONTReadNamedObj));
}

// One run of every member, in the order of a run: groups and lines.
TEST_F(NamedObjMeas, RunsWriteTheirGroupsAndLines) {
  const std::string lime = dir.file("p.lime"), xml = dir.file("p.xml");
  struct Step {
    std::string entry, group, lines;
  };
  const std::string prop = "LatticePropagator";
  // The steps build on each other, so their order matters: p and g are created, p is written to
  // the lime file, the file is read into q, and q is written as XML. Then q is written over the
  // same lime file and erased, p is erased, and the list finds g alone.
  const Step steps[] = {
      {entry("GAUSSIAN_INIT_NAMED_OBJECT", namedObject("p", prop)),
       "<out><gaussian_init_named_obj><update_no>3</update_no></gaussian_init_named_obj></out>",
       "GAUSSIAN_INIT_NAMED_OBJECT: gaussian init\nGAUSSIAN_INIT_NAMED_OBJECT: ran successfully\n"},
      {entry("GAUSSIAN_INIT_NAMED_OBJECT", namedObject("g", "Multi1dLatticeColorMatrix")),
       "<out><gaussian_init_named_obj><update_no>3</update_no></gaussian_init_named_obj></out>",
       "GAUSSIAN_INIT_NAMED_OBJECT: gaussian init\nGAUSSIAN_INIT_NAMED_OBJECT: ran successfully\n"},
      {entry("VORN_WRITE_NAMED_OBJECT", namedObject("p", prop) + fileGroup(lime, "SINGLEFILE")),
       "<out><vorn_write_named_obj><update_no>3</update_no><object_id>p</object_id></"
       "vorn_write_named_obj></out>",
       "VORN_WRITE_NAMED_OBJECT: object writer\nAttempt to write object name = p\nObject "
       "successfully written: time= T secs\nVORN_WRITE_NAMED_OBJECT: ran successfully\n"},
      {entry("VORN_READ_NAMED_OBJECT", namedObject("q", prop) + fileGroup(lime)),
       "<out><vorn_read_named_obj><update_no>3</update_no><object_id>q</object_id></"
       "vorn_read_named_obj></out>",
       "VORN_READ_NAMED_OBJECT: object reader\nAttempt to read object name = q\nReading Double "
       "Precision\nVORN_read_finished\nObject successfully read: time= T secs\n"
       "VORN_READ_NAMED_OBJECT: ran successfully\n"},
      {entry("XML_WRITE_NAMED_OBJECT", namedObject("q", prop) + fileGroup(xml)),
       "<out><xml_write_named_obj><update_no>3</update_no><object_id>q</object_id></"
       "xml_write_named_obj></out>",
       "XML_WRITE_NAMED_OBJECT: object writer\nAttempt to write object name = q\nObject "
       "successfully written: time= T secs\nXML_WRITE_NAMED_OBJECT: ran successfully\n"},
      {entry("VORN_WRITE_ERASE_NAMED_OBJECT", namedObject("q", prop) + fileGroup(lime, "PARTFILE")),
       "<out><vorn_write_erase_named_obj><update_no>3</update_no><object_id>q</object_id></"
       "vorn_write_erase_named_obj></out>",
       "VORN_WRITE_ERASE_NAMED_OBJECT: object writer\nAttempt to write then delete an object "
       "name = q\nObject successfully written: time= T secs\nObject erased\n"
       "VORN_WRITE_ERASE_NAMED_OBJECT: ran successfully\n"},
      {entry("ERASE_NAMED_OBJECT", namedObject("p")),
       "<out><erase_named_obj><update_no>3</update_no><object_id>p</object_id></erase_named_obj></"
       "out>",
       "ERASE_NAMED_OBJECT: object erase\nAttempt to erase object name = p\nObject erased\n"
       "ERASE_NAMED_OBJECT: ran successfully\n"},
      {entry("LIST_NAMED_OBJECT", ""),
       "<out><list_named_obj><update_no>3</update_no></list_named_obj></out>",
       "LIST_NAMED_OBJECT: object list\nAttempt to list all object names\nAvailable Keys are : "
       "\ng\nLIST_NAMED_OBJECT: ran successfully\n"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.entry);
    Handle<AbsInlineMeasurement> m = make(s.entry);
    MeasRun r;
    run(*m, r);
    // Runs take place on all nodes, but the texts are compared on the primary node only.
    if (Layout::primaryNode()) {
      EXPECT_EQ(groupOf(r), s.group);
      EXPECT_EQ(withoutTimes(r.out), s.lines);
    }
  }
  // ERASE_NAMED_OBJECT removed p and VORN_WRITE_ERASE_NAMED_OBJECT removed q. No step erases g,
  // which stays until TearDown.
  EXPECT_FALSE(objects().check("p"));
  EXPECT_FALSE(objects().check("q"));
  EXPECT_TRUE(objects().check("g"));
}

// The ids in byte order: upper case before lower case.
TEST_F(NamedObjMeas, ListPrintsTheIdsInByteOrder) {
  // The order of creation differs from the expected B, a, b, so a list in insertion order would
  // fail.
  for (const char* id : {"b", "a", "B"}) objects().create<LatticeFermion>(id);
  Handle<AbsInlineMeasurement> m = make(entry("LIST_NAMED_OBJECT", ""));
  MeasRun r;
  run(*m, r);
  if (Layout::primaryNode()) {
    EXPECT_NE(r.out.find("Available Keys are : \nB\na\nb\nLIST_NAMED_OBJECT"), std::string::npos)
        << r.out;
  }
  // The ids are erased here and not left to TearDown, because the second run needs an empty map.
  // It then prints the heading with no id after it.
  for (const char* id : {"b", "a", "B"}) objects().erase(id);
  MeasRun empty;
  run(*m, empty);
  if (Layout::primaryNode()) {
    EXPECT_EQ(empty.out,
              "LIST_NAMED_OBJECT: object list\nAttempt to list all object names\nAvailable Keys "
              "are : \nLIST_NAMED_OBJECT: ran successfully\n");
  }
}

// A gauge field through a NERSC archive and back: the record XML is the
// header, the file XML the empty NERSC group, and the unit field (which
// single precision and two-row storage hold exactly) comes back unchanged.
TEST_F(NamedObjMeas, NerscWriteAndReadKeepTheField) {
  GaugeField u(Nd);
  // Assigning a number to a colour matrix field sets that multiple of the unit matrix on each
  // site.
  for (int mu = 0; mu < Nd; ++mu) u[mu] = 1.0;
  objects().create<GaugeField>("a");
  // The create call only makes the entry; the field is then assigned through the reference that
  // getData returns. The local u stays as the reference for the comparison below.
  objects().getData<GaugeField>("a") = u;
  const std::string cfg = dir.file("unit.cfg");
  MeasRun w, r;
  run(*make(entry("NERSC_WRITE_NAMED_OBJECT", namedObject("a") + fileGroup(cfg))), w);
  run(*make(entry("NERSC_READ_NAMED_OBJECT", namedObject("b") + fileGroup(cfg))), r);
  if (Layout::primaryNode()) {
    EXPECT_EQ(groupOf(r),
              "<out><nersc_read_named_obj><update_no>3</update_no><object_id>b</object_id>"
              "</nersc_read_named_obj></out>");
  }
  XMLReader file_xml, record_xml;
  objects().get("b").getFileXML(file_xml);
  objects().get("b").getRecordXML(record_xml);
  EXPECT_EQ(file_xml.count("/NERSC"), 1);
  EXPECT_EQ(file_xml.count("/NERSC/*"), 0);
  std::string nrow;
  read(record_xml, "/NERSC/nrow", nrow);
  // The sizes come from the archive header as text, one number per direction of the 4^3 x 8
  // lattice.
  EXPECT_EQ(nrow, "4 4 4 8");
  const GaugeField& back = objects().getData<GaugeField>("b");
  // This has to stop the test on failure, since the loop indexes back up to Nd - 1.
  ASSERT_EQ(back.size(), Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    // The norm sums the squares over the whole lattice, so it is exactly 0.0 only if no component
    // differs. The chain of elem calls unwraps the nested scalar types down to a plain number.
    LatticeColorMatrix d = back[mu] - u[mu];
    EXPECT_EQ(norm2(d).elem().elem().elem().elem(), 0.0) << mu;
  }
  if (Layout::primaryNode()) {
    EXPECT_EQ(withoutTimes(w.out),
              "NERSC_WRITE_NAMED_OBJECT: object writer\nAttempt to write object name = a\n"
              "Object successfully written: time= T secs\nNERSC_WRITE_NAMED_OBJECT: ran "
              "successfully\n");
    // The lines of the write are compared in full, those of the read only from the end of the
    // header to the success line.
    EXPECT_NE(r.out.find("End of header\nObject successfully read: time= "), std::string::npos);
  }
}

}  // namespace
