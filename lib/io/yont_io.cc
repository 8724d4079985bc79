// YONT gauge files (see yont_io.h). The header fields of each version are
// one list (fieldsOf), read by the reader and written by the writers; the
// links travel a chunk of sites at a time in the file's even-odd order
// (checkerboardSites, readSites, writeSites), transposed and converted
// between single and double precision on the node that holds them.
#include "io/yont_io.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

#include "core/caught_error.h"
#include "core/param_record.h"
#include "core/xml_text.h"
#include "io/gauge_check.h"
#include "io/site_order_io.h"
#include "util/info/proginfo.h"
#include "zam_binaryio.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_random.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

// The statistics block: 820 f32.
const int kStatWords = 820;
// Words of a link on file.
const size_t kLinkWords = 18;
// The longest date a file takes (date_size 99 with its NUL).
const size_t kMaxDate = 98;

// The buffer takes at most 62 characters and the NUL, so a date made here stays below kMaxDate and
// passes checkDate. A text that did not fit would make strftime return 0 and give an empty date.
std::string dateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &tm) == nullptr)
    ZAM::fatal("YontGauge_t: cannot get the time.");
  char buf[63];
  const size_t n = std::strftime(buf, sizeof buf, "%d %b %y %X %Z", &tm);
  return std::string(buf, n);
}

// One of the four limbs of a seed, by reference: readYont assigns through it and writeYontHeader
// reads through it.
int& limb(ZAM::Seed& s, int i) { return s.elem().elem().elem(i).elem(); }

// One header field of a version: an i32, an f32, or an f32 read and
// dropped (p == nullptr).
struct Field {
  // Must agree with what p points to: it selects the float or int cast applied to p. The two i and
  // r methods keep the pair consistent.
  bool real;
  // Points into the header given to fieldsOf, so a list is usable only while that header lives,
  // and storing through p changes the header itself.
  void* p;
};

// The fields after cfg_version, in file order.
struct FieldList {
  // Exactly the length of the version 7 list (13 fields of version 5, 4 of version 6, 8 of version
  // 7). add does not test the bound, so a longer list needs a larger array here.
  Field f[25];
  size_t n = 0;
  FieldList& i(int& v) { return add(Field{false, &v}); }
  FieldList& r(float& v) { return add(Field{true, &v}); }
  FieldList& drop() { return add(Field{true, nullptr}); }
  FieldList& add(Field x) {
    f[n++] = x;
    return *this;
  }
  const Field* begin() const { return f; }
  const Field* end() const { return f + n; }
  size_t size() const { return n; }
};

// The list of a version 1..7: versions 1 to 3 are growing prefixes of one
// list, and so are 5 to 7.
FieldList fieldsOf(YontGauge_t& h, int version) {
  // The order of the calls is the file format, since reader and writers both walk this list. The
  // lengths are 7, 9, 10, 12, 13, 17 and 25 for versions 1 to 7, and readYont uses them to find
  // where the links start.
  FieldList f;
  // Version 4 is a prefix of neither family: BetaMD stands before the dropped word and KappaMD
  // follows KappaMC, which shifts all the later fields.
  if (version == 4) {
    f.i(h.Nd).i(h.Nc).r(h.BetaMC).r(h.BetaMD).drop().r(h.dt).r(h.MesTrj).r(h.KappaMC);
    f.r(h.KappaMD).i(h.TotalCG).i(h.TotalTrj).i(h.spec_acc);
  } else if (version <= 3) {
    // The dropped word keeps its place in the list; without it dt and everything after it would be
    // taken from the wrong word.
    f.i(h.Nd).i(h.Nc).r(h.BetaMC).drop().r(h.dt).r(h.MesTrj).r(h.KappaMC);
    if (version >= 2) f.i(h.TotalCG).i(h.TotalTrj);
    if (version >= 3) f.i(h.spec_acc);
  } else {
    f.i(h.FermTypeP).i(h.Nd).i(h.Nc).r(h.BetaMC).r(h.BetaMD).r(h.KappaMC).r(h.KappaMD);
    f.r(h.MassMC).r(h.MassMD).r(h.dt).r(h.MesTrj).i(h.TotalCG).i(h.TotalTrj);
    if (version >= 6) f.i(h.spec_acc).i(h.NOver).i(h.TotalTry).i(h.TotalFail);
    if (version >= 7) {
      f.r(h.Nf).i(h.Npf).i(h.RefMomTrj).i(h.RefFnoiseTrj);
      f.r(h.LamPl).r(h.LamMi).r(h.AlpLog).r(h.AlpExp);
    }
  }
  return f;
}

// The characters of a text as i32 codes with a NUL after them.
std::vector<int32_t> codes(const std::string& s) {
  std::vector<int32_t> c;
  c.reserve(s.size() + 1);
  // The step through unsigned char keeps codes in 0..255: where char is signed, the byte 0xE9
  // would otherwise give -23 instead of 233.
  for (char ch : s) c.push_back(static_cast<unsigned char>(ch));
  c.push_back(0);
  return c;
}

// `count` i32 character codes: their low bytes up to the first NUL.
std::string readText(ZAM::BinaryReader& bin, int count) {
  // A negative count would turn into a huge size here, so readYont checks the range of both sizes
  // before it calls this.
  std::vector<int32_t> c(static_cast<size_t>(count));
  // All count words are consumed even when a NUL comes early, which leaves the stream at the field
  // after the text.
  bin.readArray(reinterpret_cast<char*>(c.data()), sizeof(int32_t), c.size());
  std::string s;
  for (int32_t v : c) {
    const char ch = static_cast<char>(v & 0xff);
    if (ch == '\0') break;
    s += ch;
  }
  return s;
}

std::string extentsText(const multi1d<int>& n) {
  std::string s;
  for (int d = 0; d < n.size(); ++d) s += (d ? " " : "") + std::to_string(n[d]);
  return s;
}

void checkDate(const YontGauge_t& h) {
  // The size on file counts the NUL: 98 characters give date_size 99, the largest that readYont
  // accepts, and 99 characters are refused with date_size=100 in the message.
  if (h.date.size() > kMaxDate)
    ZAM::fatal("Apparently wrong configuration file, date_size=", h.date.size() + 1);
}

void checkDirection(int j_decay, const char* who, const char* what) {
  // The unsigned comparison covers both ends: -1 becomes 4294967295 and fails the same test as 4
  // does.
  if (static_cast<unsigned int>(j_decay) >= static_cast<unsigned int>(Nd))
    ZAM::fatal(who, ": invalid direction for ", what, ", j_decay=", j_decay);
}

// Everything before the links.
void writeYontHeader(ZAM::BinaryWriter& bin, const YontGauge_t& header) {
  // The sizes written first are those of these vectors, NUL included, so an empty text still has
  // size 1, the least the reader allows.
  const std::vector<int32_t> date = codes(header.date), banner = codes(header.banner);
  bin.write(static_cast<int>(date.size()));
  bin.write(static_cast<int>(banner.size()));
  bin.write(0);
  bin.writeArray(reinterpret_cast<const char*>(date.data()), sizeof(int32_t), date.size());
  bin.writeArray(reinterpret_cast<const char*>(banner.data()), sizeof(int32_t), banner.size());
  bin.write(header.cfg_version);
  // fieldsOf and limb need a header that can be modified, so they work on a copy, which has to
  // outlive the loop because the list points into it.
  YontGauge_t h = header;
  // The version 7 list has no dropped entries, so p is never null here; a list containing drop()
  // would need a branch of its own.
  for (const Field& f : fieldsOf(h, 7)) {
    if (f.real)
      bin.write(*static_cast<float*>(f.p));
    else
      bin.write(*static_cast<int*>(f.p));
  }
  // Takes nrow as it stands: the callers see to it that it has Nd entries and describes the same
  // sites as the order they pass to writeYontLinks.
  for (int d = 0; d < Nd; ++d) bin.write(header.nrow[d]);
  for (int i = 0; i < 4; ++i) bin.write(limb(h.seed, i));
  const std::vector<float> stats(kStatWords, 0.0f);
  bin.writeArray(reinterpret_cast<const char*>(stats.data()), sizeof(float), stats.size());
}

// The links of u, each transposed and in single precision, in the order
// of `sites` (every file site a site of the lattice).
void writeYontLinks(ZAM::BinaryWriter& bin, const multi1d<LatticeColorMatrix>& u,
                    const FileSiteOrder& sites) {
  // One full pass over the sites per direction, so the file holds all links of mu = 0, then all of
  // mu = 1, and so on. A link takes 18 * 4 = 72 bytes, a direction 72 bytes times the number of
  // file sites.
  for (int mu = 0; mu < Nd; ++mu)
    writeSites(bin, sites, sizeof(float), kLinkWords, [&](char* block, int site) {
      // The site matrix is viewed as 18 doubles, row by row with the real part first; this holds
      // only while the colour matrix is stored in double precision with that layout.
      const double* m = reinterpret_cast<const double*>(&u[mu].elem(site));
      float* f = reinterpret_cast<float*>(block);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          // Row i, column j goes to row j, column i of the block: for i = 0, j = 1 the pair m[2],
          // m[3] lands in f[6], f[7]. The cast rounds to single precision, so a file read back
          // agrees with u only to that precision.
          f[2 * (3 * j + i)] = static_cast<float>(m[2 * (3 * i + j)]);
          f[2 * (3 * j + i) + 1] = static_cast<float>(m[2 * (3 * i + j) + 1]);
        }
    });
}

void checkLinkFields(const multi1d<LatticeColorMatrix>& u, const char* who) {
  // The writers index u[mu] for each mu below Nd, so the count is settled before that.
  if (u.size() != Nd) ZAM::fatal(who, ": expected ", Nd, " link fields, got ", u.size());
}

}  // namespace

// ---- Header record -----------------------------------------------------------------

YontGauge_t::YontGauge_t()
    : nrow(ZAM::Layout::lattSize()),
      Nd(4),
      Nc(3),
      TotalTrj(0),
      TotalCG(0),
      FermTypeP(0),
      spec_acc(1),
      NOver(0),
      TotalTry(0),
      TotalFail(0),
      Npf(0),
      RefMomTrj(0),
      RefFnoiseTrj(0),
      MesTrj(0),
      BetaMC(0),
      BetaMD(0),
      dt(0),
      KappaMC(0),
      KappaMD(0),
      MassMC(0),
      MassMD(0),
      Nf(0),
      LamPl(0),
      LamMi(0),
      AlpLog(0),
      AlpExp(0),
      cfg_version(7),
      banner(veltraVersion() + ", " + zamVersion()),
      date(dateNow()) {
  // The seed is filled by the call rather than by an initialiser, and is the generator's state at
  // the moment the header is constructed.
  ZAM::RNG::savern(seed);
}

const RecordLayout<YontGauge_t>& YontGauge_t::layout() {
  using Y = YontGauge_t;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. One table serves both reading and writing of the XML: an element added or renamed
  // here changes both.
  static const RecordLayout<Y> l = RecordLayout<Y>("YontGauge_t")
                                       .member("cfg_version", &Y::cfg_version)
                                       .member("date", &Y::date)
                                       .writtenAs<std::string>(xmlSafeText)
                                       .member("banner", &Y::banner)
                                       .writtenAs<std::string>(xmlSafeText)
                                       .member("FermTypeP", &Y::FermTypeP)
                                       .member("Nd", &Y::Nd)
                                       .member("Nc", &Y::Nc)
                                       .member("BetaMC", &Y::BetaMC)
                                       .member("BetaMD", &Y::BetaMD)
                                       .member("KappaMC", &Y::KappaMC)
                                       .member("KappaMD", &Y::KappaMD)
                                       .member("MassMC", &Y::MassMC)
                                       .member("MassMD", &Y::MassMD)
                                       .member("dt", &Y::dt)
                                       .member("MesTrj", &Y::MesTrj)
                                       .member("TotalCG", &Y::TotalCG)
                                       .member("TotalTrj", &Y::TotalTrj)
                                       .member("spec_acc", &Y::spec_acc)
                                       .member("NOver", &Y::NOver)
                                       .member("TotalTry", &Y::TotalTry)
                                       .member("TotalFail", &Y::TotalFail)
                                       .member("Nf", &Y::Nf)
                                       .member("Npf", &Y::Npf)
                                       .member("RefMomTrj", &Y::RefMomTrj)
                                       .member("RefFnoiseTrj", &Y::RefFnoiseTrj)
                                       .member("LamPl", &Y::LamPl)
                                       .member("LamMi", &Y::LamMi)
                                       .member("AlpLog", &Y::AlpLog)
                                       .member("AlpExp", &Y::AlpExp)
                                       .member("nrow", &Y::nrow)
                                       .textCheck(latticeExtents())
                                       .member("seed", &Y::seed);
  return l;
}

// ---- Reading -----------------------------------------------------------------------

void readYont(YontGauge_t& header, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  // Supplies the file name to the messages of fatalInContext, so it has to live until the end of
  // the read although nothing refers to it by name.
  const ReadingContext reading("file " + file);
  ZAM::BinaryReader bin(file);
  const int64_t size = fileBytes(file);

  int date_size = 0, banner_size = 0, spare = 0;
  bin.read(date_size);
  bin.read(banner_size);
  bin.read(spare);
  // Size 0 wraps to 4294967295 and is refused, 99 gives 98 and passes, 100 gives 99 and is
  // refused.
  if (static_cast<unsigned int>(date_size - 1) > kMaxDate)
    fatalInContext("readYont", ": apparently wrong YONT configuration file, date_size=", date_size);
  // The banner size sizes an allocation: it must fit what the file holds.
  const int64_t room = size >= 0 ? (size - 12 - 4 * int64_t(date_size)) / 4 : int64_t(1) << 16;
  if (banner_size < 1 || banner_size > room)
    fatalInContext("readYont",
                   ": apparently wrong YONT configuration file, banner_size=", banner_size);
  header.date = readText(bin, date_size);
  header.banner = readText(bin, banner_size);

  bin.read(header.cfg_version);
  const int version = header.cfg_version;
  // fieldsOf takes any number, 0 as version 1 and 8 as version 7, so the range has to be checked
  // before the list is made.
  if (version < 1 || version > 7)
    fatalInContext("readYont", ": YONT configuration file version is invalid: version", version);
  // The entries point into the caller's header, so the loop fills it directly. The list is kept
  // because its length enters before_links below.
  const FieldList fields = fieldsOf(header, version);
  for (const Field& f : fields) {
    if (f.real) {
      float v = 0;
      bin.read(v);
      // A dropped word has been read by now, which moves the stream on; only the storing is left
      // out.
      if (f.p != nullptr) *static_cast<float*>(f.p) = v;
    } else {
      bin.read(*static_cast<int*>(f.p));
    }
  }
  // These substitutes come after the loop because they copy BetaMC and KappaMC as just read.
  // FermTypeP enters the list with version 5, BetaMD and KappaMD with version 4.
  if (version <= 4) header.FermTypeP = 1;
  if (version <= 3) {
    header.BetaMD = header.BetaMC;
    header.KappaMD = header.KappaMC;
  }

  if (header.Nd != 4)
    fatalInContext("readYont",
                   ": num dimensions different from YONT config file: header.Nd=", header.Nd);
  // The links are read as kLinkWords = 2 * 3 * 3 numbers, so no other number of colours can be
  // taken.
  if (header.Nc != 3)
    fatalInContext(
        "readYont",
        ": number of colors specified different from YONT config file: header.Nc=", header.Nc);

  header.nrow.resize(Nd);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  // All the extents are read before the first comparison, so that the message can show the
  // complete lattice of the file.
  for (int i = 0; i < Nd; ++i) bin.read(header.nrow[i]);
  for (int i = 0; i < Nd; ++i)
    if (header.nrow[i] != L[i])
      fatalInContext("readYont",
                     ": lattice size specified different from configuration file: nrow[", i,
                     "]=", header.nrow[i], latticeSizes(header.nrow));

  int32_t seed[4];
  bin.readArray(reinterpret_cast<char*>(seed), sizeof(int32_t), 4);
  for (int i = 0; i < 4; ++i) limb(header.seed, i) = seed[i];

  // In words: 3 sizes, the two texts, cfg_version, the fields of this version, 4 extents with 4
  // seed limbs, and the statistics. Version 7 with date_size 30 and banner_size 20 gives 3 + 50 +
  // 1 + 25 + 8 + 820 = 907 words, or 3628 bytes.
  const int64_t before_links = 4 * (3 + int64_t(date_size) + banner_size + 1 +
                                    int64_t(fields.size()) + 8 + kStatWords);
  // Comes before u is resized, so a short file is reported with its sizes and not as a read
  // failure amid the links. A lattice of 8^4 = 4096 sites needs 4 * 4096 * 72 = 1179648 bytes of
  // links; the leading int64_t keeps the product in 64 bits.
  requireFileBytes("readYont", file,
                   before_links + int64_t(Nd) * ZAM::Layout::vol() * int64_t(kLinkWords * 4),
                   "a YONT file of this lattice");
  std::vector<float> stats(kStatWords);
  // Read only to bring the stream to the first link; the values are not used.
  bin.readArrayPrimaryNode(reinterpret_cast<char*>(stats.data()), sizeof(float), stats.size());

  u.resize(Nd);
  // The order depends on the extents alone, so one object serves all four directions.
  const FileSiteOrder sites = checkerboardSites(L);
  for (int mu = 0; mu < Nd; ++mu)
    readSites(bin, sites, sizeof(float), kLinkWords, [&](const char* block, int site) {
      const float* f = reinterpret_cast<const float*>(block);
      double* m = reinterpret_cast<double*>(&u[mu].elem(site));
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          // Undoes the transposition of writeYontLinks: f[6], f[7] return to m[2], m[3]. Widening
          // to double is exact.
          m[2 * (3 * i + j)] = f[2 * (3 * j + i)];
          m[2 * (3 * i + j) + 1] = f[2 * (3 * j + i) + 1];
        }
    });
  bin.close();
  // Needs all four directions in place, and is told the file precision because links rounded to
  // single precision cannot be held to double precision.
  checkGaugeLinks(u, "readYont", file, FilePrecision::Single);
}

void readYont(ZAM::XMLReader& xml, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  // Starting from the defaults gives definite values to fields the file's version lacks: a version
  // 5 file leaves spec_acc at 1 and Npf at 0.
  YontGauge_t header;
  readYont(header, u, file);
  openRecordXML(xml, "yont", header, "readYont: Error in readyont: ");
}

// ---- Writing -----------------------------------------------------------------------

void writeYont(const YontGauge_t& header, const multi1d<LatticeColorMatrix>& u,
               const std::string& file) {
  checkLinkFields(u, "writeYont");
  checkDate(header);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  // A wrong number of extents makes the flag false at once, and the loop condition then keeps nrow
  // from being indexed.
  bool lattice = header.nrow.size() == Nd;
  for (int d = 0; lattice && d < Nd; ++d) lattice = header.nrow[d] == L[d];
  if (!lattice)
    ZAM::fatal("writeYont: header nrow ", extentsText(header.nrow), " is not the lattice ",
               extentsText(L));
  ZAM::BinaryWriter bin(file);
  writeYontHeader(bin, header);
  writeYontLinks(bin, u, checkerboardSites(L));
  bin.close();
}

void writeYont(ZAM::XMLBufferWriter& xml, multi1d<LatticeColorMatrix>& u,
               const std::string& file) {
  YontGauge_t header;
  // Only opening and reading the XML is guarded, so an error text thrown by the write below is not
  // reported as a header error.
  try {
    ZAM::XMLReader doc(xml);
    read(doc, "/yont", header);
  } catch (const std::string& e) {
    fatalCaught("writeYont", ": Error in the yont header: ", e);
  }
  writeYont(header, u, file);
}

// The caller's nrow is not compared with the lattice, unlike in writeYont, since the slab gets its
// own extents.
void writeYontTrunc(const YontGauge_t& header, const multi1d<LatticeColorMatrix>& u,
                    int j_decay, int t_start, int t_end, const std::string& file) {
  checkLinkFields(u, "writeYontTrunc");
  checkDate(header);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  checkDirection(j_decay, "writeYontTrunc", "truncation");
  const int T = L[j_decay];
  if (t_start < 0 || t_start >= T) ZAM::fatal("writeYontTrunc: invalid t_start=", t_start);
  if (t_end < 0 || t_end >= T) ZAM::fatal("writeYontTrunc: invalid t_end=", t_end);
  // Equal ends are refused, so a slab has at least 2 slices. The whole lattice is still possible:
  // with T = 16, slices 5 to 4 wrap round to 4 + 16 - 5 + 1 = 16.
  if (t_start == t_end)
    ZAM::fatal("writeYontTrunc: invalid t_start=", t_start, " t_end=", t_end);

  YontGauge_t slab = header;
  slab.nrow = L;
  // Both ends are included: slices 2 to 5 give 4, and with T = 16 slices 12 to 3 give 3 + 16 - 12
  // + 1 = 8, namely 12..15 followed by 0..3.
  slab.nrow[j_decay] = t_start < t_end ? t_end - t_start + 1 : t_end + T - t_start + 1;
  if (j_decay == 0 && slab.nrow[0] % 2 != 0)
    ZAM::fatal("writeYontTrunc: a slab along direction 0 needs an even extent, not ",
               slab.nrow[0]);

  ZAM::BinaryWriter bin(file);
  writeYontHeader(bin, slab);
  ZARIR::cout << "writeYontTrunc" << ": trunc lattice = ";
  for (int d = 0; d < Nd; ++d) ZARIR::cout << " " << slab.nrow[d];
  ZARIR::cout << std::endl;
  // Parities are those of the slab's own coordinates, before the shift.
  writeYontLinks(bin, u, checkerboardSites(slab.nrow, [&](int* c) {
                   // Takes a slab coordinate to the lattice slice it is copied from: with t_start
                   // = 12 and T = 16, slab slice 5 is lattice slice 17 % 16 = 1.
                   c[j_decay] = (c[j_decay] + t_start) % T;
                 }));
  bin.close();
}

void writeYontReplica(YontGauge_t& header, const multi1d<LatticeColorMatrix>& u, int j_decay,
                      int n_replica, const std::string& file) {
  checkLinkFields(u, "writeYontReplica");
  checkDate(header);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  checkDirection(j_decay, "writeYontReplica", "replication");
  // Multiplied in 64 bits so that the test itself cannot overflow. With 2097152 sites (32^3 * 64),
  // 1023 copies pass and 1024 give 2^31, one more than INT32_MAX. One copy is allowed and writes
  // the plain lattice.
  if (n_replica < 1 || int64_t(ZAM::Layout::vol()) * n_replica > INT32_MAX)
    ZAM::fatal("writeYontReplica: invalid n_replica=", n_replica);

  // Whatever nrow the caller had is replaced, not checked. The header carries the long extent only
  // while the file is written.
  header.nrow = L;
  header.nrow[j_decay] = L[j_decay] * n_replica;
  ZAM::BinaryWriter bin(file);
  writeYontHeader(bin, header);
  writeYontLinks(bin, u, checkerboardSites(header.nrow, [&](int* c) {
                   // Folds the long coordinate back: with an extent of 16, file slice 37 takes its
                   // links from slice 5, so each link is written n_replica times.
                   c[j_decay] %= L[j_decay];
                 }));
  bin.close();
  // The other extents already equal the lattice's, so resetting this one is enough.
  header.nrow[j_decay] = L[j_decay];
}

}  // namespace Veltra
