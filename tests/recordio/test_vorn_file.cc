// Lattice record files written and read on this job's nodes in every volume
// format: the records of each file with their types, flags, sizes and
// bytes; the site order of each file; checksums equal to the one computed
// from the field's definition (so equal on any number of nodes and in any
// format); round trips bit for bit; ILDG records; global data; data larger
// than the I/O buffer; site-by-site transfers; an ILDG file written by
// another program; and the requests and files that are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kiv.h"
#include "lrl.h"
#include "vorn.h"
#include "vorn_layout_test_util.h"

#ifndef VELTRA_SHARED_DATA_DIR
// Lets the file compile when the build does not name the data directory; the test that needs it
// skips itself if its file is not found.
#define VELTRA_SHARED_DATA_DIR ""
#endif

namespace {

using namespace vorn_test;

// False for any failure of stat, not just for a missing file. The answer holds for the file system
// as this node sees it.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Node 0 supplies the XML texts and inspects the raw files; the other nodes take part in the calls
// that all nodes make.
bool master() { return KIV_get_node_number() == 0; }

// ---- Raw view of a LIME file ------------------------------------------------------------
struct Rec {
  // One LIME record as found in a file. writeRecords takes the length from data and ignores size
  // and pad, so clearing data is enough to turn a record into an empty one.
  std::string type;
  int mb = 0, me = 0;
  uint64_t size = 0;
  int pad = 0;
  std::vector<char> data;
  // Stops at the first NUL, or at the end of the data if there is none. The stored NUL is thus
  // left out here but counted in size.
  std::string text() const { return std::string(data.data(), strnlen(data.data(), data.size())); }
};

// Returns what could be read up to the first null record, be it the end of the file or an error,
// and an empty list if the file does not open. Callers notice a damaged file by the number or
// types of the records.
std::vector<Rec> records(const std::string& path) {
  std::vector<Rec> out;
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  if (fr == nullptr) return out;
  for (;;) {
    Rec r;
    const char* type = nullptr;
    int status = 0;
    LRL_InRecord* rec = LRL_open_read_record(fr, &r.size, &type, &status);
    if (rec == nullptr) break;
    r.type = type;
    // The flags and padding are not handed out by the record layer, so they are asked of the LIME
    // reader beneath it while this record is the current one.
    r.mb = limeReaderMBFlag(fr->dr);
    r.me = limeReaderMEFlag(fr->dr);
    r.pad = limeReaderPadBytes(fr->dr);
    r.data.resize(r.size);
    if (r.size) LRL_read_bytes(rec, r.data.data(), r.size);
    LRL_close_read_record(rec);
    out.push_back(std::move(r));
  }
  LRL_close_read_file(fr);
  return out;
}

// Writes records (with their flags) as a new LIME file.
void writeRecords(const std::string& path, const std::vector<Rec>& recs) {
  // Mode 1 starts the file afresh, so nothing of an earlier run remains.
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 1);
  ASSERT_NE(fw, nullptr);
  for (const Rec& r : recs) {
    LRL_OutRecord* rec = LRL_open_write_record(fw, r.mb, r.me, r.data.size(), r.type.c_str());
    ASSERT_NE(rec, nullptr);
    if (!r.data.empty()) LRL_write_bytes(rec, r.data.data(), r.data.size());
    LRL_close_write_record(rec);
  }
  ASSERT_EQ(LRL_close_write_file(fw), 0);
}

// A string that holds no text compares equal to an empty one.
std::string textOf(VORN_String* s) { return s->string ? std::string(s->string) : std::string(); }

// Owns a VORN_String for the length of a scope. Pass the member s to the library and do not copy
// the object, or two destructors would destroy the same string. With an empty argument the string
// stays as it was created.
struct Str {
  VORN_String* s = VORN_string_create();
  explicit Str(const std::string& t = "") {
    if (!t.empty()) VORN_string_set(s, t.c_str());
  }
  ~Str() { VORN_string_destroy(s); }
};

// The file's site order: every rank for a single file, else the ranks of
// node n in on-node order (multifile) or sorted (partfile).
std::vector<uint32_t> fileOrder(int volfmt, int node) {
  std::vector<uint32_t> ranks;
  const Grid& g = grid();
  if (volfmt == VORN_SINGLEFILE) {
    // In a single file the place of a site is its lexicographic rank, whatever node holds it.
    for (uint32_t r = 0; r < g.volume; ++r) ranks.push_back(r);
    return ranks;
  }
  // The count is this node's own, also when another node's order is asked for, so the nodes must
  // hold equal numbers of sites.
  for (size_t i = 0; i < g.sites_on_node; ++i) {
    int c[8];
    siteCoords(c, node, static_cast<int>(i));
    ranks.push_back(lexRank(c));
  }
  // Sorting is all that separates the two split formats: a multifile keeps the on-node order of
  // the loop above.
  if (volfmt == VORN_PARTFILE) std::sort(ranks.begin(), ranks.end());
  return ranks;
}

// Builds the expected data of a file from the field's definition, not from anything the library
// returned. Sites follow in the given order, and the bytes are reversed word by word where the
// host needs it, since files are big-endian.
std::vector<char> fileBytes(const Field& f, const std::vector<uint32_t>& order) {
  std::vector<char> out;
  for (uint32_t r : order) {
    std::vector<char> b = bigEndian(f.siteBytes(r), f.word);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// Ranks are stored as 4-byte big-endian numbers: rank 258 becomes the bytes 0, 0, 1, 2.
std::vector<char> siteListBytes(const std::vector<uint32_t>& order) {
  std::vector<char> out;
  for (uint32_t r : order)
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(r >> (8 * i)));
  return out;
}

VORN_RecordInfo* fieldInfo(const char* datatype, const char* precision, int typesize, int count) {
  return VORN_create_record_info(VORN_FIELD, datatype, precision, 3, 4, typesize, count);
}

// What one record of the test files holds.
struct Item {
  // A site, or the whole of the global data, takes typesize * count bytes. word is the unit of
  // byte reversal, and globaldata decides whether field or global is the member in use.
  const char* datatype;
  const char* precision;
  int typesize, count, word;
  int globaldata;
  Field field;
  Global global;
};

std::vector<Item> standardItems() {
  std::vector<Item> items(4);
  // The sizes have to agree in both descriptions: 144 * 4 = 576 bytes are 72 words of 8. Likewise
  // below 2304 is 288 * 8, 16 * 3 = 48 is six doubles and 96 is 24 * 4. The seeds differ so that
  // no field can pass for another.
  items[0] = {"ZAM_D3_ColorMatrix", "D", 144, 4, 8, VORN_FIELD, {}, {}};
  items[0].field.word = 8, items[0].field.words = 72, items[0].field.seed = 1;
  items[1] = {"Lattice", "D", 2304, 1, 8, VORN_FIELD, {}, {}};
  items[1].field.word = 8, items[1].field.words = 288, items[1].field.seed = 2;
  items[2] = {"Scalar", "D", 16, 3, 8, VORN_GLOBAL, {}, {}};
  for (int i = 0; i < 6; ++i) {
    // Gives -2, -0.5, 1, 2.5, 4 and 5.5, kept in the byte order of the host.
    double v = 1.5 * i - 2;
    const char* p = reinterpret_cast<const char*>(&v);
    items[2].global.bytes.insert(items[2].global.bytes.end(), p, p + 8);
  }
  items[3] = {"Lattice", "F", 96, 1, 4, VORN_FIELD, {}, {}};
  items[3].field.word = 4, items[3].field.words = 24, items[3].field.seed = 3;
  return items;
}

size_t datumOf(const Item& it) { return static_cast<size_t>(it.typesize) * it.count; }

// Every node calls this with the same items. They are not const because the fields are filled
// here, for the lattice in force, and the tests compare against them later. sums, if given, needs
// room for one entry per item.
void writeItems(const std::string& path, int volfmt, std::vector<Item>& items,
                VORN_WriteOptions* options, DML_Checksum* sums = nullptr) {
  VORN_Layout layout = vornLayout();
  // The text is given on the master alone; the test of the formats checks that it reaches every
  // node on reading.
  Str file_xml(master() ? "<?xml version=\"1.0\"?>\n<fileinfo>test &amp; file</fileinfo>" : "");
  VORN_Writer* w = VORN_open_write(file_xml.s, path.c_str(), volfmt, &layout, options);
  ASSERT_NE(w, nullptr);
  for (size_t k = 0; k < items.size(); ++k) {
    Item& it = items[k];
    VORN_RecordInfo* info = VORN_create_record_info(it.globaldata, it.datatype, it.precision, 3, 4,
                                                    it.typesize, it.count);
    Str xml(master() ? "<rec>" + std::to_string(k) + "</rec>" : "");
    int st;
    if (it.globaldata == VORN_GLOBAL) {
      st = VORN_write(w, info, xml.s, globalGet, datumOf(it), it.word, &it.global);
    } else {
      it.field.fill();
      st = VORN_write(w, info, xml.s, fieldGet, datumOf(it), it.word, &it.field);
    }
    EXPECT_EQ(st, 0) << k;
    if (sums) {
      // The getters tell the checksums of the last record written, so they have to be asked before
      // the next write.
      sums[k].suma = VORN_get_writer_last_checksuma(w);
      sums[k].sumb = VORN_get_writer_last_checksumb(w);
    }
    VORN_destroy_record_info(info);
  }
  EXPECT_EQ(VORN_close_write(w), 0);
  // No node may look at the files before all nodes have closed theirs.
  KIV_barrier();
}

// Global data are one block without sites, so both sums are the plain CRC-32 of its big-endian
// bytes.
DML_Checksum globalChecksum(const Global& g, int word) {
  std::vector<char> b = bigEndian(g.bytes, word);
  uint32_t crc = ZAMUtil::crc32(0, b.data(), b.size());
  return DML_Checksum{crc, crc};
}

// The parameter is the volume format asked for, so the tests of this suite run once per format.
class VornFormats : public ::testing::TestWithParam<int> {};

// The whole layout of a file of four records, and reading it back.
TEST_P(VornFormats, RecordLayoutChecksumsAndRoundTrip) {
  const int asked = GetParam();
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const int nodes = KIV_get_number_of_nodes();
  // Expectations about the files use volfmt, while the write request and the file name use the
  // format asked for. On one node the three runs thus expect the same layout under three names.
  const int volfmt = nodes == 1 ? VORN_SINGLEFILE : asked;  // one node: one single file
  const std::string path = sharedPath("layout" + std::to_string(asked));
  std::vector<Item> items = standardItems();
  Str lfn("lfn://veltra/test/config-1");
  VORN_WriteOptions options = {VORN_SERIAL, 1, 1, lfn.s};
  DML_Checksum sums[4];
  writeItems(path, asked, items, &options, sums);

  // Checksums as the definition gives them, on every node.
  for (int k : {0, 1, 3}) EXPECT_TRUE(sameChecksum(sums[k], expectedChecksum(items[k].field))) << k;
  EXPECT_TRUE(sameChecksum(sums[2], globalChecksum(items[2].global, 8)));

  if (master()) {
    // The split formats give each node a file with a numbered suffix, and nothing is left under
    // the plain path.
    const std::string master_file = volfmt == VORN_SINGLEFILE ? path : path + ".vol0000";
    EXPECT_EQ(exists(path), volfmt == VORN_SINGLEFILE);
    std::vector<Rec> recs = records(master_file);
    std::vector<std::string> types;
    for (const Rec& r : recs)
      types.push_back(r.type + " " + std::to_string(r.mb) + std::to_string(r.me));
    // The two digits are the message begin and end flags. The file's own message runs from the
    // private file XML to the user file XML, with the site list between them if the file is split.
    std::vector<std::string> want = {"trelvo-private-file-xml 10"};
    if (volfmt != VORN_SINGLEFILE) want.push_back("trelvo-sitelist 00");
    // Each lattice record is a message from its private XML to its checksum. The first has six
    // parts because of the ILDG records, the other three have four, which makes 2 + 6 + 12 = 20
    // records, or 21 with a site list.
    want.insert(want.end(),
                {"trelvo-file-xml 01", "trelvo-private-record-xml 10", "trelvo-record-xml 00",
                 "ildg-format 00", "ildg-data-lfn 00", "ildg-binary-data 00", "trelvo-checksum 01",
                 "trelvo-private-record-xml 10", "trelvo-record-xml 00", "trelvo-binary-data 00",
                 "trelvo-checksum 01", "trelvo-private-record-xml 10", "trelvo-record-xml 00",
                 "trelvo-binary-data 00", "trelvo-checksum 01", "trelvo-private-record-xml 10",
                 "trelvo-record-xml 00", "trelvo-binary-data 00", "trelvo-checksum 01"});
    // Fatal, because the checks below walk through recs by position and would run past the end of
    // a shorter list.
    ASSERT_EQ(types, want);
    size_t at = 0;
    EXPECT_EQ(recs[at++].text(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><trelvoFile><version>1.1</version>"
              "<spacetime>4</spacetime><dims>4 4 4 8 </dims><volfmt>" +
                  std::to_string(volfmt) + "</volfmt></trelvoFile>");
    if (volfmt != VORN_SINGLEFILE) {
      // Large blocks are compared inside EXPECT_TRUE, so a failure does not print all their bytes.
      EXPECT_TRUE(recs[at++].data == siteListBytes(fileOrder(volfmt, 0)));
    }
    EXPECT_EQ(recs[at].text(), "<?xml version=\"1.0\"?>\n<fileinfo>test &amp; file</fileinfo>");
    EXPECT_EQ(recs[at].size, recs[at].text().size() + 1);  // text and one NUL
    ++at;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      VORN_RecordInfo info;
      Str t(recs[at++].text());
      ASSERT_EQ(VORN_decode_record_info(&info, t.s), 0);
      EXPECT_STREQ(VORN_get_datatype(&info), items[k].datatype);
      EXPECT_EQ(VORN_get_globaldata(&info), items[k].globaldata);
      // A text of 12 characters and its NUL: 13 bytes and 3 of padding.
      EXPECT_EQ(recs[at].text(), "<rec>" + std::to_string(k) + "</rec>");
      EXPECT_EQ(recs[at].size, 13u);
      EXPECT_EQ(recs[at++].pad, 3);
      // Only the first item is a gauge field, so the ILDG format and the name given in the options
      // stand between its record XML and its data.
      if (k == 0) {
        VORN_ILDGFormatInfo ildg;
        Str it(recs[at++].text());
        ASSERT_EQ(VORN_decode_ILDG_format_info(&ildg, it.s), 0);
        // 64 is the word length in bits that belongs to precision "D", and lt is the last of the
        // dimensions 4 4 4 8.
        EXPECT_EQ(VORN_get_ildgformat_precision(&ildg), 64);
        EXPECT_EQ(VORN_get_ildgformat_lt(&ildg), 8);
        EXPECT_EQ(recs[at++].text(), "lfn://veltra/test/config-1");
      }
      const Rec& data = recs[at++];
      if (items[k].globaldata == VORN_GLOBAL) {
        EXPECT_TRUE(data.data == bigEndian(items[k].global.bytes, 8));
      } else {
        // The master's file holds the whole lattice in rank order if single, or node 0's sites if
        // split.
        EXPECT_TRUE(data.data == fileBytes(items[k].field, fileOrder(volfmt, 0)));
      }
      VORN_ChecksumInfo stored;
      Str ct(recs[at++].text());
      ASSERT_EQ(VORN_decode_checksum_info(&stored, ct.s), 0);
      // The checksum record must carry the sums that the writer reported, which were compared with
      // the definition above.
      EXPECT_EQ(VORN_get_suma(&stored), sums[k].suma);
      EXPECT_EQ(VORN_get_sumb(&stored), sums[k].sumb);
    }
    // The other volume files: their site list, then one message per field record.
    for (int n = 1; n < nodes; ++n) {
      SCOPED_TRACE(n);
      char name[64];
      std::snprintf(name, sizeof name, "%s.vol%04d", path.c_str(), n);
      // In single-file format on several nodes the suffixed files must not exist at all.
      EXPECT_EQ(exists(name), volfmt != VORN_SINGLEFILE);
      if (volfmt == VORN_SINGLEFILE) continue;
      std::vector<Rec> vol = records(name);
      // A site list and three field records. XML texts, checksums and the global item are in the
      // master's file alone.
      ASSERT_EQ(vol.size(), 4u);
      EXPECT_EQ(vol[0].type + std::to_string(vol[0].mb) + std::to_string(vol[0].me),
                "trelvo-sitelist11");
      EXPECT_TRUE(vol[0].data == siteListBytes(fileOrder(volfmt, n)));
      const char* data_types[] = {"ildg-binary-data", "trelvo-binary-data", "trelvo-binary-data"};
      const int field_items[] = {0, 1, 3};
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(vol[j + 1].type, data_types[j]);
        // Both flags are set, so each data record is a message by itself.
        EXPECT_EQ(vol[j + 1].mb + vol[j + 1].me, 2);
        EXPECT_TRUE(vol[j + 1].data ==
                    fileBytes(items[field_items[j]].field, fileOrder(volfmt, n)));
      }
    }
  }

  // Read back: texts, infos and data on every node.
  VORN_Layout layout = vornLayout();
  // Left empty here and filled by the open call on every node.
  Str file_xml;
  testing::internal::CaptureStderr();
  VORN_Reader* r = VORN_open_read(file_xml.s, path.c_str(), &layout, nullptr);
  std::string opened = testing::internal::GetCapturedStderr();
  ASSERT_NE(r, nullptr);
  // The open call tries the plain path as a single file first. For a split file the master reports
  // this failed attempt, which is normal, and the other nodes stay silent.
  if (master() && volfmt != VORN_SINGLEFILE) {
    EXPECT_EQ(opened, "VORN_open_read(0): Can't open " + path +
                          " in singlefile format.  Will try partfile or multifle.\n");
  } else {
    EXPECT_EQ(opened, "");
  }
  // The reader was given no format; it has to find it out from the files.
  EXPECT_EQ(VORN_get_read_volfmt(r), volfmt);
  EXPECT_EQ(textOf(file_xml.s), "<?xml version=\"1.0\"?>\n<fileinfo>test &amp; file</fileinfo>");
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Item& it = items[k];
    VORN_RecordInfo info;
    Str xml;
    ASSERT_EQ(VORN_read_record_info(r, &info, xml.s), 0);
    EXPECT_EQ(textOf(xml.s), "<rec>" + std::to_string(k) + "</rec>");
    EXPECT_STREQ(VORN_get_precision(&info), it.precision);
    EXPECT_EQ(VORN_get_typesize(&info), it.typesize);
    EXPECT_EQ(VORN_get_datacount(&info), it.count);
    // The name belongs to the record just opened and not to the file, so it has to be gone again
    // from the second record on.
    EXPECT_EQ(VORN_get_ILDG_LFN(r) ? std::string(VORN_get_ILDG_LFN(r)) : std::string(),
              k == 0 ? "lfn://veltra/test/config-1" : "");
    if (it.globaldata == VORN_GLOBAL) {
      Global g;
      g.bytes.assign(it.global.bytes.size(), 0);
      ASSERT_EQ(VORN_read_record_data(r, globalPut, datumOf(it), it.word, &g), 0);
      EXPECT_TRUE(g.bytes == it.global.bytes);
    } else {
      // The copy keeps the shape of the field and loses its values, so a read that delivers
      // nothing cannot pass.
      Field f = it.field;
      f.clear();
      ASSERT_EQ(VORN_read_record_data(r, fieldPut, datumOf(it), it.word, &f), 0);
      EXPECT_TRUE(f.data == it.field.data);  // bit for bit
    }
    // The sums of the data as read have to equal those of the writer, for global data as well as
    // for fields.
    EXPECT_EQ(VORN_get_reader_last_checksuma(r), sums[k].suma);
    EXPECT_EQ(VORN_get_reader_last_checksumb(r), sums[k].sumb);
  }
  if (master()) {
    EXPECT_EQ(VORN_get_ildgstyle(r), 1);
  }
  // The step past the fourth record reports the end. It also shows that neither the info nor the
  // XML has to be asked for.
  EXPECT_EQ(VORN_read_record_info(r, nullptr, nullptr), VORN_END_OF_FILE);
  EXPECT_EQ(VORN_close_read(r), 0);
  EXPECT_TRUE(allPassed());
}

// A datum larger than the I/O buffer goes through alone.
TEST_P(VornFormats, DatumLargerThanTheBuffer) {
  // 16 sites are enough here: at 300000 bytes a site the field already takes 4.8 million bytes.
  ASSERT_TRUE(setLattice({2, 2, 2, 2}));
  const std::string path = sharedPath("big" + std::to_string(GetParam()));
  std::vector<Item> items(1);
  items[0] = {"Lattice", "D", 300000, 1, 8, VORN_FIELD, {}, {}};
  // 37500 words of 8 bytes make the 300000 bytes declared above.
  items[0].field.word = 8, items[0].field.words = 37500, items[0].field.seed = 5;
  DML_Checksum sum;
  writeItems(path, GetParam(), items, nullptr, &sum);
  EXPECT_TRUE(sameChecksum(sum, expectedChecksum(items[0].field)));
  VORN_Layout layout = vornLayout();
  VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
  ASSERT_NE(r, nullptr);
  // The record has to be opened by this step before its data can be read, even if the caller wants
  // neither result.
  ASSERT_EQ(VORN_read_record_info(r, nullptr, nullptr), 0);
  Field f = items[0].field;
  f.clear();
  ASSERT_EQ(VORN_read_record_data(r, fieldPut, 300000, 8, &f), 0);
  EXPECT_TRUE(f.data == items[0].field.data);
  VORN_close_read(r);
  EXPECT_TRUE(allPassed());
}

// Single sites written in a scrambled order, then read in bulk and singly.
TEST_P(VornFormats, SiteBySiteWriteAndRead) {
  ASSERT_TRUE(setLattice({4, 2, 2, 4}));
  const std::string path = sharedPath("persite" + std::to_string(GetParam()));
  VORN_Layout layout = vornLayout();
  Field f = testField(8, 6, 7);
  const size_t datum = f.datum();
  std::vector<uint32_t> order;
  // 37 is odd and the volume is 64, a power of two, so each rank comes up exactly once: 11, 48,
  // 21, 58 and so on. A lattice of another volume would need other numbers.
  for (uint32_t r = 0; r < grid().volume; ++r) order.push_back((r * 37u + 11u) % 64u);
  Str none;
  VORN_Writer* w = VORN_open_write(none.s, path.c_str(), GetParam(), &layout, nullptr);
  ASSERT_NE(w, nullptr);
  VORN_RecordInfo* info = fieldInfo("Lattice", "D", static_cast<int>(datum), 1);
  // Opens the record and fixes the bytes per site. The single-site calls below work between this
  // and VORN_close_write_field.
  ASSERT_EQ(VORN_init_write_field(w, info, none.s, datum, 8), 0);
  // A datum of another size than the record's is refused on every node
  // before anything moves (it would not fit the one-datum buffer).
  // The writer names the file it writes: path, or path's volume file.
  testing::internal::CaptureStderr();
  EXPECT_NE(VORN_seek_write_field_datum(w, 0, fieldGet, 1, datum + 8, 8, &f), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // rfind from position 0 tests whether the message starts with this text. What follows the path
  // may be a volume suffix, so the rest is checked by its ending alone.
  EXPECT_EQ(err.rfind("VORN_seek_write_field_datum(" + std::to_string(grid().me) +
                          "): Error writing site datum (file " + path,
                      0),
            0u)
      << err;
  EXPECT_EQ(err.substr(err.size() - 2), ")\n") << err;
  // Every node makes the call for every rank, in the same order, although a site lives on just one
  // of them.
  for (uint32_t r : order)
    ASSERT_EQ(VORN_seek_write_field_datum(w, r, fieldGet, 1, datum, 8, &f), 0);
  uint64_t written = 0;
  EXPECT_EQ(VORN_close_write_field(w, &written), 0);
  // The count covers the whole lattice, on each node, and not just the sites this node holds. The
  // refused call adds nothing to it.
  EXPECT_EQ(written, 64 * datum);
  // The sums come from the field's definition, so they must not depend on the order in which the
  // sites were written.
  DML_Checksum want = expectedChecksum(f);
  EXPECT_EQ(VORN_get_writer_last_checksuma(w), want.suma);
  EXPECT_EQ(VORN_get_writer_last_checksumb(w), want.sumb);
  VORN_close_write(w);
  KIV_barrier();

  // The first pass reads the whole field at once. The second opens the file anew and fetches three
  // single sites.
  for (int pass = 0; pass < 2; ++pass) {
    VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(VORN_read_record_info(r, nullptr, nullptr), 0);
    Field back = f;
    back.clear();
    if (pass == 0) {
      ASSERT_EQ(VORN_read_record_data(r, fieldPut, datum, 8, &back), 0);
      EXPECT_TRUE(back.data == f.data);
    } else {
      ASSERT_EQ(VORN_init_read_field(r, datum), 0);
      testing::internal::CaptureStderr();
      // Half a site is refused with a size error. The record stays open, and the right requests
      // that follow succeed.
      EXPECT_EQ(VORN_seek_read_field_datum(r, 5, fieldPut, 1, datum / 2, 8, &back),
                VORN_ERR_READ_SIZE);
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "VORN_seek_read_field_datum(" + std::to_string(grid().me) +
                    "): DML error 1 reading site datum (file " + path + ")\n");
      // Ranks out of order and from both ends of the lattice, again asked for by every node.
      for (uint32_t rank : {63u, 0u, 17u})
        ASSERT_EQ(VORN_seek_read_field_datum(r, rank, fieldPut, 1, datum, 8, &back), 0);
      uint64_t read = 0;
      EXPECT_EQ(VORN_close_read_field(r, &read), 0);
      EXPECT_EQ(read, 3 * datum);
      for (size_t i = 0; i < grid().sites_on_node; ++i) {
        int c[8];
        siteCoords(c, grid().me, static_cast<int>(i));
        uint32_t rank = lexRank(c);
        bool wanted = rank == 63 || rank == 0 || rank == 17;
        std::vector<char> site(back.data.begin() + i * datum, back.data.begin() + (i + 1) * datum);
        // Works both ways: the three sites fetched must hold their values, and the others, cleared
        // before, must not have been touched.
        EXPECT_EQ(site == f.siteBytes(rank), wanted) << rank;
      }
    }
    // Closing the field after 3 of 64 sites must still bring the reader past the rest of the
    // record.
    EXPECT_EQ(VORN_read_record_info(r, nullptr, nullptr), VORN_END_OF_FILE);
    VORN_close_read(r);
  }
  VORN_destroy_record_info(info);
  EXPECT_TRUE(allPassed());
}

std::string formatName(const ::testing::TestParamInfo<int>& p) {
  // The parameter is the index, so the three format constants have to be 0, 1 and 2 in this order.
  static const char* const names[] = {"SingleFile", "MultiFile", "PartFile"};
  return names[p.param];
}

INSTANTIATE_TEST_SUITE_P(AllFormats, VornFormats,
                         ::testing::Values(VORN_SINGLEFILE, VORN_MULTIFILE, VORN_PARTFILE),
                         formatName);

// The types of a file's records in order, for tests that care about neither flags nor contents.
std::vector<std::string> typesOf(const std::string& path) {
  std::vector<std::string> t;
  for (const Rec& r : records(path)) t.push_back(r.type);
  return t;
}

TEST(VornFile, IldgRecordsOnlyInTheLeadingRunOfGaugeFields) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  std::vector<Item> all = standardItems();
  Item gauge = all[0], prop = all[3];
  // A gauge field first, then a propagator, then a gauge field again.
  std::vector<Item> first = {gauge, prop, gauge};
  std::vector<Item> later = {prop, gauge};
  const std::string a = sharedPath("ildg-first"), b = sharedPath("ildg-later");
  // No options are given, so these files also show that ILDG records are written by default.
  writeItems(a, VORN_SINGLEFILE, first, nullptr);
  writeItems(b, VORN_SINGLEFILE, later, nullptr);
  if (master()) {
    std::vector<std::string> head = {"trelvo-private-file-xml", "trelvo-file-xml"};
    std::vector<std::string> want = head;
    // The third item is the same gauge field as the first, but it follows a propagator and so gets
    // plain binary data and no ILDG format.
    want.insert(want.end(), {"trelvo-private-record-xml", "trelvo-record-xml", "ildg-format",
                             "ildg-binary-data", "trelvo-checksum", "trelvo-private-record-xml",
                             "trelvo-record-xml", "trelvo-binary-data", "trelvo-checksum",
                             "trelvo-private-record-xml", "trelvo-record-xml", "trelvo-binary-data",
                             "trelvo-checksum"});
    EXPECT_EQ(typesOf(a), want);  // no name given: no "ildg-data-lfn"
    want = head;
    // The propagator comes first here, so there is no leading run of gauge fields and no ILDG
    // record at all.
    want.insert(want.end(), {"trelvo-private-record-xml", "trelvo-record-xml", "trelvo-binary-data",
                             "trelvo-checksum", "trelvo-private-record-xml", "trelvo-record-xml",
                             "trelvo-binary-data", "trelvo-checksum"});
    EXPECT_EQ(typesOf(b), want);
  }
  EXPECT_TRUE(allPassed());
}

TEST(VornFile, GlobalDataStayOnTheMasterWhenTheBroadcastIsSuppressed) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  std::vector<Item> items = {standardItems()[2]};
  const std::string path = sharedPath("global");
  writeItems(path, VORN_MULTIFILE, items, nullptr);
  if (master() && KIV_get_number_of_nodes() > 1) {
    // Nothing of global data in the other volume files.
    EXPECT_EQ(typesOf(path + ".vol0001"), std::vector<std::string>{"trelvo-sitelist"});
  }
  VORN_Layout layout = vornLayout();
  VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
  ASSERT_NE(r, nullptr);
  // Has to come before the data are read, since it changes where they are delivered.
  VORN_suppress_global_broadcast(r);
  ASSERT_EQ(VORN_read_record_info(r, nullptr, nullptr), 0);
  Global g;
  g.bytes.assign(48, 0);
  ASSERT_EQ(VORN_read_record_data(r, globalPut, 48, 8, &g), 0);
  // The read succeeds on every node, but the bytes arrive on the master alone; elsewhere the
  // buffer keeps its zeros. On a single node this is an ordinary read.
  EXPECT_EQ(g.bytes == items[0].global.bytes, master());
  VORN_close_read(r);
  EXPECT_TRUE(allPassed());
}

TEST(VornFile, RequestsThatDoNotFitTheRecordAreRefused) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const std::string path = sharedPath("refuse");
  VORN_Layout layout = vornLayout();
  const int me = KIV_get_node_number();
  const std::string tag = "(" + std::to_string(me) + ")";
  Field f;
  // 24 words of 8 bytes are the 192 bytes that the record info declares per site.
  f.word = 8;
  f.words = 24;
  f.fill();
  Str none;
  VORN_Writer* w = VORN_open_write(none.s, path.c_str(), VORN_SINGLEFILE, &layout, nullptr);
  ASSERT_NE(w, nullptr);
  VORN_RecordInfo* info = fieldInfo("Lattice", "D", 192, 1);
  testing::internal::CaptureStderr();
  // The caller's 96 bytes disagree with 192 * 1 in the info. The writer is still usable after the
  // refusals, as the valid write below shows.
  EXPECT_EQ(VORN_write(w, info, none.s, fieldGet, 96, 8, &f), VORN_ERR_WRITE_SIZE);
  EXPECT_EQ(VORN_write(w, info, none.s, fieldGet, 192, 3, &f), VORN_ERR_WRITE_SIZE);
  const std::string in_file = " (file " + path + ")\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "VORN_write_record_info" + tag + ": bytes per site mismatch 96 != 192 * 1" + in_file +
                "VORN_write_record_info" + tag +
                ": word size 3 does not divide the datum of 192 bytes" + in_file);
  ASSERT_EQ(VORN_write(w, info, none.s, fieldGet, 192, 8, &f), 0);
  VORN_close_write(w);
  KIV_barrier();
  if (master()) {
    // Nothing of the refused records reached the file.
    EXPECT_EQ(typesOf(path),
              (std::vector<std::string>{"trelvo-private-file-xml", "trelvo-file-xml",
                                        "trelvo-private-record-xml", "trelvo-record-xml",
                                        "trelvo-binary-data", "trelvo-checksum"}));
  }

  VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(VORN_read_record_info(r, nullptr, nullptr), 0);
  // Asked again before the data, the step hands out the same record.
  VORN_RecordInfo again;
  ASSERT_EQ(VORN_read_record_info(r, &again, nullptr), 0);
  // The info made for writing and the one read back have to agree.
  EXPECT_EQ(VORN_compare_record_info(&again, info), 0);
  Field back = f;
  back.clear();
  testing::internal::CaptureStderr();
  // The wrong size is noticed on every node, which is why its message is looked for outside the
  // master block below.
  EXPECT_EQ(VORN_read_record_data(r, fieldPut, 96, 8, &back), VORN_ERR_READ_SIZE);
  // Precision "D" means words of 8 bytes. With 4 the bytes would be reversed in the wrong units,
  // although the size of 192 is right.
  EXPECT_EQ(VORN_read_record_data(r, fieldPut, 192, 4, &back), VORN_ERR_RECORD_INFO);
  VORN_RecordInfo* scalar = VORN_create_record_info(VORN_FIELD, "Scalar", "D", 0, 0, 192, 1);
  EXPECT_EQ(VORN_check_record_info(r, scalar), VORN_ERR_RECORD_INFO);
  // The zeros stand where the record was created with 3 and 4, and the check still passes: they do
  // not count as a mismatch. The info above fails because of its datatype.
  VORN_RecordInfo* same = VORN_create_record_info(VORN_FIELD, "Lattice", "D", 0, 0, 192, 1);
  EXPECT_EQ(VORN_check_record_info(r, same), 0);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("VORN_generic_read_record_data" + tag +
                     ": requested byte count 96 disagrees with the record 192 * 1" + in_file),
            std::string::npos);
  if (master()) {
    EXPECT_NE(out.find("Record header says datatype Lattice globaldata 0 precision D"),
              std::string::npos);
    EXPECT_NE(out.find("word size 4 does not match the record's precision D" + in_file),
              std::string::npos);
    EXPECT_NE(out.find("VORN_compare_record_info:Datatype mismatch expected Scalar found Lattice " +
                       in_file),
              std::string::npos);
  }
  // Nothing was read: the record is still there for the right request.
  ASSERT_EQ(VORN_read_record_data(r, fieldPut, 192, 8, &back), 0);
  EXPECT_TRUE(back.data == f.data);
  // The data of a record can be read once. After that the info step has to open the next record
  // first.
  EXPECT_EQ(VORN_read_record_data(r, fieldPut, 192, 8, &back), VORN_ERR_READ_STATE);
  VORN_close_read(r);
  for (VORN_RecordInfo* i : {info, scalar, same}) VORN_destroy_record_info(i);
  EXPECT_TRUE(allPassed());
}

TEST(VornFile, AppendModeAndBadVolumeFormatsAreRefused) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const std::string path = sharedPath("append");
  VORN_Layout layout = vornLayout();
  Str none;
  // The second value is the mode. The record layer accepts 2 for appending, but lattice files
  // refuse it.
  VORN_WriteOptions append = {VORN_SERIAL, 2, 1, nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(VORN_open_write(none.s, path.c_str(), VORN_SINGLEFILE, &layout, &append), nullptr);
  EXPECT_EQ(VORN_open_write(none.s, path.c_str(), 3, &layout, nullptr), nullptr);
  std::string me = std::to_string(KIV_get_node_number());
  // Both refusals are reported by every node under its own number, so the text is compared whole.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "VORN_open_write(" + me +
                "): append mode is not supported for lattice record files (file " + path +
                ")\nVORN_open_write(" + me + "): bad volfmt parameter 3 (file " + path + ")\n");
  // The requests are refused before any file is created.
  EXPECT_FALSE(exists(path));
  EXPECT_TRUE(allPassed());
}

TEST(VornFile, AFileOfAnotherLatticeIsRefusedOnEveryNode) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const std::string path = sharedPath("other-lattice");
  std::vector<Item> items = {standardItems()[3]};
  writeItems(path, VORN_SINGLEFILE, items, nullptr);
  // Changes the lattice after writing. The layout has to be taken after this call, or it would
  // still describe the old one.
  ASSERT_TRUE(setLattice({4, 4, 4, 16}));
  VORN_Layout layout = vornLayout();
  testing::internal::CaptureStderr();
  VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
  std::string out = testing::internal::GetCapturedStderr();
  // The master alone finds and reports the mismatch, yet every node has to get null, or the nodes
  // would disagree on whether a file is open.
  EXPECT_EQ(r, nullptr);
  if (master()) {
    EXPECT_EQ(out, "VORN_check_file_info(0): lattice dimensions do not match (file " + path +
                       ")\nExpected  4 4 4 16\nFound    4 4 4 8\n"
                       "VORN_open_read(0): Error -15 checking file info (file " +
                       path + ")\n");
  } else {
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(VORN_open_read(nullptr, sharedPath("no-such-file").c_str(), &layout, nullptr), nullptr);
  EXPECT_TRUE(allPassed());
}

// A file that is no lattice record file: every line of the refusal, from
// the container up to the file reader, names the file.
TEST(VornFile, EveryLineOfARefusalNamesTheFile) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const std::string path = sharedPath("not-a-record-file");
  if (master()) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 300 bytes are more than a 144-byte header, so the refusal comes from the contents and not
    // from a short read. The letter x is 0x78, which gives the 78787878 in the message.
    const std::string text(300, 'x');
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // The other nodes must not open the file before the master has finished it.
  KIV_barrier();
  VORN_Layout layout = vornLayout();
  testing::internal::CaptureStderr();
  VORN_Reader* r = VORN_open_read(nullptr, path.c_str(), &layout, nullptr);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, nullptr);
  if (master()) {
    const std::string in_file = " (file " + path + ")";
    // The lines come from the innermost layer outwards. The LIME status -8 is passed up to the
    // record layer, and the file reader turns it into its own error -3.
    EXPECT_EQ(out,
              "lime::readAndParseHeader: wrong magic number: read 78787878 but wanted 456789ab" +
                  in_file + "\nlimeReaderNextRecord returning -8" + in_file +
                  "\nLRL_open_read_record lime error -8 getting next record header" + in_file +
                  "\nVORN_read_private_file_info(0): error -3 finding private file XML" +
                  in_file + "\n");
  } else {
    EXPECT_EQ(out, "");
  }
  EXPECT_TRUE(allPassed());
}

// Text records of length 0 are read as empty texts; a size larger than the
// file is refused before anything is allocated for it.
TEST(VornFile, EmptyAndOversizedTextRecords) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  const std::string path = sharedPath("texts"), empty = sharedPath("texts-empty"),
                    huge = sharedPath("texts-huge");
  std::vector<Item> items = {standardItems()[3]};
  writeItems(path, VORN_SINGLEFILE, items, nullptr);
  if (master()) {
    std::vector<Rec> recs = records(path);
    // One field record gives two file texts, two record texts, the data and the checksum. The
    // indices 1 and 3 below rest on this count.
    ASSERT_EQ(recs.size(), 6u);
    recs[1].data.clear();  // user file XML
    recs[3].data.clear();  // user record XML
    writeRecords(empty, recs);
    // A user file XML whose header claims 2^40 bytes.
    std::vector<Rec> head(recs.begin(), recs.begin() + 1);
    writeRecords(huge, head);
    // The header is added by hand because the writing helper cannot declare a length that differs
    // from its data.
    FILE* fp = std::fopen(huge.c_str(), "ab");
    // Magic number, version 1 and the flag byte, where 0x40 is the message end flag. Bytes 8 to 15
    // are the length, big-endian; byte 11 alone is set, which makes 2^32.
    unsigned char h[144] = {0x45, 0x67, 0x89, 0xAB, 0, 1, 0x40, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    // The type field starts at byte 16. Its 15 characters are followed by the zeros of the array,
    // which end the name.
    std::memcpy(h + 16, "trelvo-file-xml", 15);
    std::fwrite(h, 1, sizeof h, fp);
    std::fwrite("short", 1, 5, fp);
    std::fclose(fp);
  }
  KIV_barrier();
  VORN_Layout layout = vornLayout();
  // Holds text beforehand, so an empty record has to clear it and not just leave it alone.
  Str file_xml("previous");
  VORN_Reader* r = VORN_open_read(file_xml.s, empty.c_str(), &layout, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(textOf(file_xml.s), "");
  Str xml("previous");
  ASSERT_EQ(VORN_read_record_info(r, nullptr, xml.s), 0);
  EXPECT_EQ(textOf(xml.s), "");
  Field f = items[0].field;
  f.clear();
  // The data and their checksum were copied unchanged, so the empty texts must not disturb the
  // read.
  EXPECT_EQ(VORN_read_record_data(r, fieldPut, 96, 4, &f), 0);
  EXPECT_TRUE(f.data == items[0].field.data);
  VORN_close_read(r);

  testing::internal::CaptureStderr();
  // The claimed length is refused on the master, and the open fails on every node.
  EXPECT_EQ(VORN_open_read(nullptr, huge.c_str(), &layout, nullptr), nullptr);
  std::string out = testing::internal::GetCapturedStderr();
  if (master()) {
    EXPECT_NE(out.find("error -3 reading user file XML"), std::string::npos) << out;
  }
  EXPECT_TRUE(allPassed());
}

// The ILDG lattice file of another program: fixed texts in place of the
// XML, the gauge field's sites where the layout puts them, no checksum.
TEST(VornFile, IldgFileOfAnotherProgram) {
  const std::string file = std::string(VELTRA_SHARED_DATA_DIR) + "/ildg-4x4x4x8.lime";
  if (!exists(file)) GTEST_SKIP() << "test data not found: " << file;
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  std::vector<Rec> raw = records(file);
  // Fatal, because the data are taken from the third record below. Their size is 512 sites of 4 *
  // 4 * 4 * 8 times 576 bytes.
  ASSERT_EQ(raw.size(), 3u);
  ASSERT_EQ(raw[2].size, 512u * 576u);
  VORN_Layout layout = vornLayout();
  Str file_xml;
  VORN_Reader* r = VORN_open_read(file_xml.s, file.c_str(), &layout, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(textOf(file_xml.s), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonTrelvoFile/>\n");
  if (master()) {
    EXPECT_EQ(VORN_get_read_format(r), VORN_ILDGFORMAT);
    EXPECT_EQ(VORN_get_ildgstyle(r), 1);
  }
  VORN_RecordInfo info;
  Str xml;
  ASSERT_EQ(VORN_read_record_info(r, &info, xml.s), 0);
  EXPECT_EQ(textOf(xml.s), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonTrelvoRecord/>\n");
  // The file has no record info, so the reader makes one up for a double precision gauge field:
  // four matrices of 144 bytes, 576 per site.
  EXPECT_STREQ(VORN_get_datatype(&info), "ZAM_D3_ColorMatrix");
  EXPECT_STREQ(VORN_get_precision(&info), "D");
  EXPECT_EQ(VORN_get_typesize(&info), 144);
  EXPECT_EQ(VORN_get_datacount(&info), 4);
  EXPECT_EQ(VORN_get_spins(&info), 0);
  // Here the field is just a buffer of the right shape. Its values come from the file, so no seed
  // is set and the comparison is with the raw bytes.
  Field f;
  f.word = 8;
  f.words = 72;
  f.clear();
  ASSERT_EQ(VORN_read_record_data(r, fieldPut, 576, 8, &f), 0);
  for (size_t i = 0; i < grid().sites_on_node; ++i) {
    int c[8];
    siteCoords(c, grid().me, static_cast<int>(i));
    // The sites of an ILDG file are in rank order, so a site's data start at rank * 576.
    std::vector<char> want(raw[2].data.begin() + lexRank(c) * 576,
                           raw[2].data.begin() + (lexRank(c) + 1) * 576);
    std::vector<char> got(f.data.begin() + i * 576, f.data.begin() + (i + 1) * 576);
    // The reader delivers words in the byte order of the host; they are turned back to big-endian
    // to be compared with the file.
    ASSERT_TRUE(bigEndian(got, 8) == want) << i;
  }
  // The file holds one record.
  ASSERT_EQ(VORN_read_record_info(r, nullptr, nullptr), 0);
  // In such a file the info step succeeds even after the last record, and the end shows up at the
  // data step. A loop over records therefore has to check both results.
  EXPECT_EQ(VORN_read_record_data(r, fieldPut, 576, 8, &f), VORN_END_OF_FILE);
  VORN_close_read(r);
  EXPECT_TRUE(allPassed());
}

}  // namespace
