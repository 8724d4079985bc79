// NERSC archive gauge files: header record, header text, data reader and
// writer, checksum and the plaquette and link-trace checks (see
// nersc_io.h).
//
// The data move between the owners of the sites and the primary node in
// runs of whole rows of one owner (ZAM::FieldIO), one message and one file
// transfer per run; the reader converts each run on its owner as it
// arrives, so no node holds more than one run buffer besides its field.
#include "io/nersc_io.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/caught_error.h"
#include "core/param_record.h"
#include "core/xml_text.h"
#include "io/gauge_check.h"
#include "kiv.h"
#include "util/gauge/mesplq.h"
#include "zam_fieldio.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"
#include "zam_xml_array.h"

namespace Veltra {

using ZAM::BinaryReader;
using ZAM::BinaryWriter;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

// Absolute tolerance of the plaquette and link-trace checks.
const double tol = 1.0e-5;

// The reals of one link in memory: the 3x3 complex matrix row by row.
constexpr unsigned int kLinkReals = 18;
static_assert(sizeof(std::declval<LatticeColorMatrix&>().elem(0)) == kLinkReals * sizeof(double),
              "a colour matrix is 18 doubles");

const double* linkReals(const LatticeColorMatrix& u, int site) {
  return reinterpret_cast<const double*>(&u.elem(site));
}
double* linkReals(LatticeColorMatrix& u, int site) {
  return reinterpret_cast<double*>(&u.elem(site));
}

bool validMatSize(unsigned int m) { return m == 12 || m == 18; }
bool validFloatSize(unsigned int f) { return f == 4 || f == 8; }

void checkLinks(const multi1d<LatticeColorMatrix>& u, const char* who) {
  if (u.size() != Nd)
    ZAM::fatal(who, ": expected " + std::to_string(Nd) + " link fields, got " +
                   std::to_string(u.size()));
}

// The mean plaquette and mean link trace of u.
void mesplq(double& w_plaq, double& link, const multi1d<LatticeColorMatrix>& u) {
  double s_plaq = 0, t_plaq = 0;
  MesPlq(u, w_plaq, s_plaq, t_plaq, link);
}

// The local time in the 24-character calendar form, without its line end.
std::string dateText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  char buf[64];
  if (localtime_r(&now, &tm) == nullptr || asctime_r(&tm, buf) == nullptr)
    ZAM::ZAM_error_exit("Unable to allocate datetime in zam_iogauge\n");
  std::string s(buf);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string hostName() {
  char buf[128];
  if (gethostname(buf, sizeof buf) != 0) return std::string();
  buf[sizeof buf - 1] = '\0';
  return std::string(buf);
}

std::string hexText(uint32_t v) {
  std::ostringstream os;
  os << std::hex << v;
  return os.str();
}

// ---- Header text ---------------------------------------------------------------

// Longest header line the reader takes.
constexpr size_t kMaxLine = 127;

// Appends "KEY = value" and a line end; a value that would break the line
// structure (a line end in it) or make a line the reader cannot take ends
// the job before anything is written.
void headerLine(std::string& text, const std::string& key, const std::string& value) {
  const std::string line = key + " = " + value;
  if (line.size() > kMaxLine || line.find('\n') != std::string::npos)
    ZAM::fatal("writeArchiv", ": header line " + key +
                             " is longer than 127 characters or holds a line end");
  text += line;
  text += '\n';
}

std::string numberText(double v) {
  std::ostringstream os;  // default format: general, 6 significant digits
  os << v;
  return os.str();
}

std::string headerText(const ArchivGauge_t& h) {
  std::string text = "BEGIN_HEADER\n";
  headerLine(text, "CHECKSUM", hexText(h.checksum));
  headerLine(text, "LINK_TRACE", numberText(h.link));
  headerLine(text, "PLAQUETTE", numberText(h.w_plaq));
  headerLine(text, "DATATYPE", h.mat_size == 12 ? "4D_SU3_GAUGE" : "4D_SU3_GAUGE_3x3");
  text += "HDR_VERSION = 1.0\n";
  text += "STORAGE_FORMAT = 1.0\n";
  const multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 1; d <= Nd; ++d)
    text += "DIMENSION_" + std::to_string(d) + " = " + std::to_string(L[d - 1]) + "\n";
  if (h.boundary.size() != Nd) ZAM::fatal("writeArchiv", ": unknown boundary type");
  for (int d = 1; d <= Nd; ++d) {
    text += "BOUNDARY_" + std::to_string(d);
    if (h.boundary[d - 1] == 1) {
      text += " = PERIODIC\n";
    } else if (h.boundary[d - 1] == -1) {
      text += " = ANTIPERIODIC\n";
    } else {
      // This one message ends without a line end. The failure functions
      // always end their line, so it keeps its own print (primary node, as
      // ZAM::fatal would) and the job's abort.
      ZARIR::cerr << "writeArchiv: unknown boundary type";
      ZAM::ZAM_abort(1);
    }
  }
  headerLine(text, "ENSEMBLE_ID", h.ensemble_id);
  headerLine(text, "ENSEMBLE_LABEL", h.ensemble_label);
  headerLine(text, "SEQUENCE_NUMBER", std::to_string(h.sequence_number));
  headerLine(text, "CREATOR", h.creator);
  headerLine(text, "CREATOR_HARDWARE", h.creator_hardware);
  headerLine(text, "CREATION_DATE", h.creation_date);
  headerLine(text, "ARCHIVE_DATE", h.archive_date);
  text += "FLOATING_POINT = IEEE32BIG\n";
  text += "END_HEADER\n";
  return text;
}

// Matches a header line from its start against a pattern in the manner of
// sscanf: literal characters match themselves, a blank matches any run of
// white space (also none), and each number skips white space before it.
class LineScanner {
 public:
  explicit LineScanner(const std::string& line) : p_(line.c_str()) {}

  bool literal(const char* s) {
    for (; *s != '\0'; ++s) {
      if (*s == ' ') {
        skipSpace();
      } else {
        if (*p_ != *s) return false;
        ++p_;
      }
    }
    return true;
  }
  // A decimal integer; a value beyond the range of long saturates.
  bool integer(long& v) {
    char* end = nullptr;
    v = std::strtol(p_, &end, 10);
    if (end == p_) return false;
    p_ = end;
    return true;
  }
  bool real(double& v) {
    char* end = nullptr;
    v = std::strtod(p_, &end);
    if (end == p_) return false;
    p_ = end;
    return true;
  }
  // Hexadecimal digits, with or without a 0x prefix (a minus sign wraps,
  // as in scanf); out-of-range values saturate.
  bool hex(unsigned long& v) {
    char* end = nullptr;
    v = std::strtoul(p_, &end, 16);
    if (end == p_) return false;
    p_ = end;
    return true;
  }
  // The next white-space-delimited word.
  std::string word() {
    skipSpace();
    const char* b = p_;
    while (*p_ != '\0' && !std::isspace(static_cast<unsigned char>(*p_))) ++p_;
    return std::string(b, p_);
  }

 private:
  void skipSpace() {
    while (*p_ != '\0' && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
  }
  const char* p_;
};

int clampToInt(long v, int outside) {
  return v < INT_MIN || v > INT_MAX ? outside : static_cast<int>(v);
}

// One header line between BEGIN_HEADER and END_HEADER.
void parseHeaderLine(const std::string& line, ArchivGauge_t& h, int& dims) {
  std::istringstream tokens(line);
  std::string type;
  const size_t eq = line.find('=');
  if (!(tokens >> type) || eq == std::string::npos)
    fatalInContext("readArchivHeader", ": incorrectly parsed header line=XX" + line + "XX");
  size_t vb = eq + 1;
  while (vb < line.size() && (line[vb] == ' ' || line[vb] == '\t')) ++vb;
  const std::string value = line.substr(vb);

  if (type == "DATATYPE") {
    if (value == "4D_SU3_GAUGE_3x3")
      h.mat_size = 18;
    else if (value == "4D_SU3_GAUGE")
      h.mat_size = 12;
    else if (value == "4D_SU4_GAUGE")
      fatalInContext("readArchivHeader", ": expecting Nc == 4");
    else
      fatalInContext("readArchivHeader", ": unknown gauge type = XX" + value + "XX");
  }

  {
    double v = 0;
    LineScanner s(line);
    if (s.literal("PLAQUETTE = ") && s.real(v)) h.w_plaq = v;
  }
  {
    double v = 0;
    LineScanner s(line);
    if (s.literal("LINK_TRACE = ") && s.real(v)) h.link = v;
  }
  {
    unsigned long v = 0;
    LineScanner s(line);
    if (s.literal("CHECKSUM = ") && s.hex(v)) {
      if (v > 0xffffffffUL)
        fatalInContext("readArchivHeader", ": checksum out of range = XX" + value + "XX");
      h.checksum = static_cast<uint32_t>(v);
    }
  }
  {
    long v = 0;
    LineScanner s(line);
    if (s.literal("SEQUENCE_NUMBER = ") && s.integer(v))
      h.sequence_number = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
  }

  if (type == "ENSEMBLE_LABEL") h.ensemble_label = value;
  if (type == "ENSEMBLE_ID") h.ensemble_id = value;
  if (type == "CREATOR") h.creator = value;
  if (type == "CREATOR_MACHINE" || type == "CREATOR_HARDWARE") h.creator_hardware = value;
  if (type == "CREATION_DATE") h.creation_date = value;
  if (type == "ARCHIVE_DATE") h.archive_date = value;

  {
    LineScanner s(line);
    long d = 0, v = 0;
    if (s.literal("DIMENSION_") && s.integer(d) && s.literal(" = ") && s.integer(v)) {
      if (d < 1 || d > Nd) fatalInContext("readArchivHeader", ": dimension number out of bounds");
      // An extent outside the range of int can never agree with the layout.
      h.nrow[static_cast<int>(d) - 1] = clampToInt(v, -1);
      ++dims;
    }
  }
  {
    LineScanner s(line);
    long d = 0, v = 0;
    if (s.literal("BOUNDARY_") && s.integer(d) && s.literal(" = ")) {
      bool found = false;
      int b = 0;
      if (s.integer(v)) {
        found = true;
        b = clampToInt(v, 0);
      } else {
        // The words this program writes stand for the numbers 1 and -1.
        const std::string w = s.word();
        if (w == "PERIODIC" || w == "ANTIPERIODIC") {
          found = true;
          b = w == "PERIODIC" ? 1 : -1;
        }
      }
      if (found) {
        if (d < 1 || d > Nd) fatalInContext("readArchivHeader", ": dimension number out of bounds");
        h.boundary[static_cast<int>(d) - 1] = b;
      }
    }
  }

  if (type == "FLOATING_POINT") {
    if (value == "IEEE32BIG" || value == "IEEE32")
      h.float_size = 4;
    else if (value == "IEEE64BIG")
      h.float_size = 8;
    else
      fatalInContext("readArchivHeader", ": unknown floating point type = XX" + value + "XX");
  }
}

// Adds the 32-bit words of n bytes (n a multiple of 4), in host order.
uint32_t addWords(const char* buf, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 4 <= n; i += 4) {
    uint32_t w;
    std::memcpy(&w, buf + i, 4);
    sum += w;
  }
  return sum;
}

// Row 2 of an SU(3) matrix from rows 0 and 1: the complex conjugate of
// their cross product, u(2, j) = conj(u(0, k) u(1, l) - u(0, l) u(1, k)).
void rebuildThirdRow(double* m) {
  static const int cyc[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  for (const auto& c : cyc) {
    const int j = c[0], k = c[1], l = c[2];
    const double ar = m[2 * k], ai = m[2 * k + 1];              // u(0, k)
    const double br = m[2 * (3 + l)], bi = m[2 * (3 + l) + 1];  // u(1, l)
    const double cr = m[2 * l], ci = m[2 * l + 1];              // u(0, l)
    const double dr = m[2 * (3 + k)], di = m[2 * (3 + k) + 1];  // u(1, k)
    const double re = (ar * br - ai * bi) - (cr * dr - ci * di);
    const double im = (ar * bi + ai * br) - (cr * di + ci * dr);
    m[2 * (6 + j)] = re;
    m[2 * (6 + j) + 1] = -im;
  }
}

std::unique_ptr<char[]> allocate(size_t n, const char* failure) {
  std::unique_ptr<char[]> p(new (std::nothrow) char[n > 0 ? n : 1]);
  if (!p) ZAM::ZAM_error_exit("%s", failure);
  return p;
}

}  // namespace

// ---- Header record -------------------------------------------------------------

ArchivGauge_t::ArchivGauge_t()
    : nrow(ZAM::Layout::lattSize()),
      boundary(Nd),
      w_plaq(0),
      link(0),
      mat_size(12),
      float_size(4),
      checksum(0),
      sequence_number(0),
      ensemble_id("X" + std::to_string(static_cast<long long>(std::time(nullptr)))),
      ensemble_label("NERSC archive"),
      creator("ZAM++"),
      creator_hardware(hostName()),
      creation_date(dateText()),
      archive_date(creation_date) {
  for (int d = 0; d < Nd; ++d) boundary[d] = 1;
}

namespace {

// A size of the header that `valid` takes, the two it takes named in
// `sizes` ("12 nor 18").
checks::Check<unsigned int> oneOfTwo(bool (*valid)(unsigned int), const char* sizes) {
  return checks::refuse<unsigned int>(
      [valid](unsigned int v) { return !valid(v); },
      [sizes](const std::string& record, const std::string& tag, unsigned int v) {
        return record + ": " + tag + " = " + std::to_string(v) + " is neither " + sizes;
      });
}

// An array of the header with one entry per direction.
checks::Check<multi1d<int>> perDirection() {
  return checks::refuse<multi1d<int>>(
      [](const multi1d<int>& v) { return v.size() != Nd; },
      [](const std::string& record, const std::string& tag, const multi1d<int>& v) {
        return record + ": " + tag + " has " + std::to_string(v.size()) + " entries; expected 4";
      });
}

// The checksum in lower-case hexadecimal.
void readChecksum(ZAM::XMLReader& top, ArchivGauge_t& h, int) {
  std::string chk;
  ZAM::read(top, "checksum", chk);
  unsigned long v = 0;
  LineScanner s(chk);
  if (!s.hex(v) || !s.word().empty() || v > 0xffffffffUL)
    throw std::string("ArchivGauge_t: checksum = " + chk + " is no 32-bit hexadecimal number");
  h.checksum = static_cast<uint32_t>(v);
}

void writeChecksum(ZAM::XMLWriter& xml, const ArchivGauge_t& h) {
  ZAM::write(xml, "checksum", hexText(h.checksum));
}

}  // namespace

const RecordLayout<ArchivGauge_t>& ArchivGauge_t::layout() {
  using A = ArchivGauge_t;
  static const RecordLayout<A> l = RecordLayout<A>("ArchivGauge_t")
                                       .member("mat_size", &A::mat_size)
                                       .textCheck(oneOfTwo(validMatSize, "12 nor 18"))
                                       .member("float_size", &A::float_size)
                                       .textCheck(oneOfTwo(validFloatSize, "4 nor 8"))
                                       .member("nrow", &A::nrow)
                                       .textCheck(perDirection())
                                       .member("boundary", &A::boundary)
                                       .textCheck(perDirection())
                                       .member("w_plaq", &A::w_plaq)
                                       .member("link", &A::link)
                                       .member("ensemble_id", &A::ensemble_id)
                                       .member("ensemble_label", &A::ensemble_label)
                                       .member("creator", &A::creator)
                                       .member("creator_hardware", &A::creator_hardware)
                                       .member("creation_date", &A::creation_date)
                                       .member("archive_date", &A::archive_date)
                                       .member("sequence_number", &A::sequence_number)
                                       .step(readChecksum, writeChecksum);
  return l;
}

// ---- Writing -------------------------------------------------------------------

uint32_t computeChecksum(const multi1d<LatticeColorMatrix>& u, unsigned int mat_size) {
  if (!validMatSize(mat_size)) ZAM::fatal("computeChecksum", ": unexpected size");
  checkLinks(u, "computeChecksum");
  uint32_t sum = 0;
  const int sites = ZAM::Layout::sitesOnNode();
  for (int i = 0; i < sites; ++i)
    for (int mu = 0; mu < Nd; ++mu) {
      const double* m = linkReals(u[mu], i);
      for (unsigned int j = 0; j < mat_size; ++j) {
        const float f = static_cast<float>(m[j]);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        sum += bits;
      }
    }
  if (KIV_binary_reduction(&sum, sizeof sum, ZAM::Internal::sumAnUnsigned) != 0)
    ZAM::fatal("computeChecksum", ": global sum of the checksum failed");
  return sum;
}

void writeArchiv(BinaryWriter& bin, const multi1d<LatticeColorMatrix>& u, unsigned int m) {
  if (!validMatSize(m)) ZAM::fatal("writeArchiv", ": unexpected size");
  checkLinks(u, "writeArchiv");
  // One site: four links of m single-precision reals.
  const size_t siteFloats = 4 * static_cast<size_t>(m);
  const size_t siteBytes = siteFloats * sizeof(float);
  const size_t maxSites = ZAM::FieldIO::maxRunSites(siteBytes);
  std::unique_ptr<char[]> buf = allocate(maxSites * siteBytes, "Unable to allocate recv_buf\n");
  float* f = reinterpret_cast<float*>(buf.get());
  const int me = ZAM::Layout::nodeNumber();
  std::vector<int> index;
  for (const ZAM::FieldIO::Run& run : ZAM::FieldIO::lexicographicRuns(siteBytes)) {
    const size_t n = static_cast<size_t>(run.count);
    if (me == run.owner) {
      ZAM::FieldIO::runSiteIndices(run, index);
      float* out = f;
      for (size_t i = 0; i < n; ++i)
        for (int mu = 0; mu < Nd; ++mu) {
          const double* src = linkReals(u[mu], index[i]);
          for (unsigned int j = 0; j < m; ++j) *out++ = static_cast<float>(src[j]);
        }
    }
    if (run.owner != 0) ZAM::Internal::route(buf.get(), run.owner, 0, n * siteBytes);
    bin.writeArray(buf.get(), sizeof(float), n * siteFloats);
  }
  if (bin.fail()) ZAM::fatal("writeArchiv", ": error writing configuration");
}

void writeArchiv(ArchivGauge_t& header, const multi1d<LatticeColorMatrix>& u,
                 const std::string& file) {
  checkLinks(u, "writeArchiv");
  mesplq(header.w_plaq, header.link, u);
  header.checksum = computeChecksum(u, header.mat_size);
  // The whole header is made (and checked) before the file is touched.
  const std::string text = headerText(header);
  BinaryWriter bin(file);
  bin.writeArray(text.data(), 1, text.size());
  writeArchiv(bin, u, header.mat_size);
  bin.close();
}

void writeArchiv(const multi1d<LatticeColorMatrix>& u, const std::string& file) {
  ArchivGauge_t header;
  writeArchiv(header, u, file);
}

void writeArchiv(ZAM::XMLBufferWriter& xml, const multi1d<LatticeColorMatrix>& u,
                 const std::string& file) {
  ArchivGauge_t header;
  try {
    ZAM::XMLReader doc;
    doc.open(xml);
    read(doc, "/NERSC", header);
  } catch (const std::string& e) {
    fatalCaught("Error in writeArchiv: ", e);
  }
  writeArchiv(header, u, file);
}

// ---- Reading -------------------------------------------------------------------

void readArchivHeader(BinaryReader& bin, ArchivGauge_t& h) {
  h.nrow.resize(Nd);
  for (int d = 0; d < Nd; ++d) h.nrow[d] = 0;
  if (h.boundary.size() != Nd) {
    h.boundary.resize(Nd);
    for (int d = 0; d < Nd; ++d) h.boundary[d] = 1;
  }
  ZARIR::cout << "Start of header" << std::endl;

  std::string line;
  bin.read(line, kMaxLine + 1);
  ZARIR::cout << line << std::endl;
  if (line != "BEGIN_HEADER") {
    fatalInContext("Missing BEGIN_HEADER");
  }

  h.mat_size = 18;
  int dims = 0;
  for (;;) {
    bin.read(line, kMaxLine + 1);
    ZARIR::cout << line << std::endl;
    if (line == "END_HEADER") break;
    parseHeaderLine(line, h, dims);
  }
  ZARIR::cout << "End of header" << std::endl;

  if (dims != Nd) fatalInContext("readArchivHeader", ": did not find all the lattice sizes");
  const multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 0; d < Nd; ++d)
    if (h.nrow[d] != L[d])
      fatalInContext("readArchivHeader", ": archive lattice size does not agree with current size",
                     latticeSizes(h.nrow));
}

void readArchiv(BinaryReader& bin, multi1d<LatticeColorMatrix>& u, uint32_t& checksum,
                unsigned int m, unsigned int f) {
  if (!validMatSize(m) || !validFloatSize(f)) fatalInContext("readArchiv", ": unexpected size");
  if (u.size() != Nd) u.resize(Nd);
  const size_t linkBytes = static_cast<size_t>(m) * f;
  const size_t siteBytes = 4 * linkBytes;
  const size_t maxSites = ZAM::FieldIO::maxRunSites(siteBytes);
  std::unique_ptr<char[]> buf = allocate(maxSites * siteBytes, "Unable to allocate recv_buf\n");
  const int me = ZAM::Layout::nodeNumber();
  const bool primary = ZAM::Layout::primaryNode();
  std::vector<int> index;
  uint32_t sum = 0;
  for (const ZAM::FieldIO::Run& run : ZAM::FieldIO::lexicographicRuns(siteBytes)) {
    const size_t n = static_cast<size_t>(run.count);
    bin.readArrayPrimaryNode(buf.get(), f, n * 4 * m);
    if (primary) sum += addWords(buf.get(), n * siteBytes);
    if (run.owner != 0) ZAM::Internal::route(buf.get(), 0, run.owner, n * siteBytes);
    if (me != run.owner) continue;
    ZAM::FieldIO::runSiteIndices(run, index);
    const char* in = buf.get();
    for (size_t i = 0; i < n; ++i)
      for (int mu = 0; mu < Nd; ++mu, in += linkBytes) {
        double r[kLinkReals];
        for (unsigned int j = 0; j < m; ++j) {
          if (f == 4) {
            float v;
            std::memcpy(&v, in + 4 * j, 4);
            r[j] = v;
          } else {
            std::memcpy(&r[j], in + 8 * j, 8);
          }
        }
        if (m == 12) rebuildThirdRow(r);
        std::memcpy(linkReals(u[mu], index[i]), r, sizeof r);
      }
  }
  ZAM::Internal::broadcast(sum);
  checksum = sum;
}

void readArchiv(ArchivGauge_t& header, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  const ReadingContext reading("file " + file);
  BinaryReader bin(file);
  readArchivHeader(bin, header);
  uint32_t checksum = 0;
  readArchiv(bin, u, checksum, header.mat_size, header.float_size);
  if (checksum != header.checksum) {
    fatalInContext("readArchiv", ": checksum mismatch: new=", checksum,
                   "  header value= ", header.checksum);
  }
  checkGaugeLinks(u, "readArchiv", file,
                  header.float_size == 4 ? FilePrecision::Single : FilePrecision::Double);
  double w_plaq = 0, link = 0;
  mesplq(w_plaq, link, u);
  // Written so that a NaN on either side fails.
  if (!(std::fabs(w_plaq - header.w_plaq) <= tol)) {
    fatalInContext("readArchiv", ": plaquette out of bounds: new=", w_plaq,
                   "  header value= ", header.w_plaq);
  }
  if (!(std::fabs(link - header.link) <= tol)) {
    fatalInContext("readArchiv", ": link out of bounds: new=", link,
                   "  header value= ", header.link);
  }
  bin.close();
}

void readArchiv(multi1d<LatticeColorMatrix>& u, const std::string& file) {
  ArchivGauge_t header;
  readArchiv(header, u, file);
}

void readArchiv(ZAM::XMLReader& xml, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  ArchivGauge_t header;
  readArchiv(header, u, file);
  openRecordXML(xml, "NERSC", header, "Error in readArchiv: ");
}

}  // namespace Veltra
