// MILC gauge files (see milc_io.h). The links travel from the primary node
// to their owners a chunk of sites at a time (readSites); a byte-reversed
// file has each link's reals reversed back on the owner as they arrive.
#include "io/milc_io.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <ostream>

#include "core/param_record.h"
#include "core/xml_text.h"
#include "io/gauge_check.h"
#include "io/site_order_io.h"
#include "zam_binaryio.h"
#include "zam_byteorder.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

const int kMagic = 20103;
// Bytes before the links: magic, nrow, time stamp, order flag, two sums.
const int64_t kHeaderBytes = 4 + 16 + 64 + 4 + 4 + 4;
// One site: four links of 18 eight-byte reals.
const size_t kSiteReals = 4 * 18;

// The buffer exceeds the 26 bytes ctime_r may fill. The text is cut at the line end that ctime_r
// appends, so the date stays a single line.
std::string ctimeNow() {
  const std::time_t now = std::time(nullptr);
  char buf[64];
  if (now == static_cast<std::time_t>(-1) || ctime_r(&now, buf) == nullptr)
    ZAM::fatal("MILCGauge_t: cannot get the time.");
  std::string s(buf);
  const size_t eol = s.find('\n');
  if (eol != std::string::npos) s.erase(eol);
  return s;
}

// Reverses the bytes of one header number in place, or leaves it alone when the file is in the
// expected order. Each number read after the magic has to pass through here before it is used.
template <class T>
void reversed(T& v, bool swap) {
  if (swap) ZAMUtil::byte_swap(&v, sizeof(T), 1);
}

}  // namespace

MILCGauge_t::MILCGauge_t() : nrow(ZAM::Layout::lattSize()), date(ctimeNow()) {}

const RecordLayout<MILCGauge_t>& MILCGauge_t::layout() {
  using M = MILCGauge_t;
  // Built once, on the first call, and shared by later ones. The date goes through xmlSafeText
  // only when written, because a stamp taken from a file may hold bytes XML cannot carry.
  static const RecordLayout<M> l = RecordLayout<M>("MILCGauge_t")
                                       .member("date", &M::date)
                                       .writtenAs<std::string>(xmlSafeText)
                                       .member("nrow", &M::nrow)
                                       .textCheck(latticeExtents());
  return l;
}

void readMILC(MILCGauge_t& header, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  const ReadingContext reading("file " + file);
  ZAM::BinaryReader bin(file);

  int magic = 0;
  bin.read(magic);
  bool swap = false;
  // The magic number doubles as the byte-order test: 20103 is 0x00004E87, so a reversed file
  // yields 0x874E0000, which matches only after the swap. A value that fails both ways is refused.
  if (magic != kMagic) {
    ZAMUtil::byte_swap(&magic, sizeof magic, 1);
    if (magic != kMagic) fatalInContext("readMILC: unexpected magic number");
    swap = true;
  }

  header.nrow.resize(Nd);
  int32_t nrow[Nd];
  bin.readArray(reinterpret_cast<char*>(nrow), sizeof(int32_t), Nd);
  const multi1d<int>& L = ZAM::Layout::lattSize();
  for (int j = 0; j < Nd; ++j) {
    reversed(nrow[j], swap);
    header.nrow[j] = nrow[j];
  }
  // A second loop, so that all four extents are already converted when a mismatch at any j prints
  // the whole header.nrow.
  for (int j = 0; j < Nd; ++j)
    if (header.nrow[j] != L[j])
      fatalInContext("readMILC: unexpected lattice size: header.nrow[", j, "]=", header.nrow[j],
                     latticeSizes(header.nrow));

  // One byte more than the stamp, for the terminator: a stamp that fills all 64 bytes has no NUL
  // of its own. Being single characters, it needs no reversal.
  char stamp[65];
  bin.readArray(stamp, 1, 64);
  stamp[64] = '\0';
  header.date = stamp;

  int order = 0;
  bin.read(order);
  reversed(order, swap);
  if (order != 0) fatalInContext("readMILC: only support non-sitelist format");

  // Reading the sums also moves the stream to byte 96, where the links start, so the reads must
  // stay even though the values are only printed.
  unsigned int sum29 = 0, sum31 = 0;
  bin.read(sum29);
  bin.read(sum31);
  reversed(sum29, swap);
  reversed(sum31, swap);
  ZARIR::cout << "Global sums (sum29, sum31): " << sum29 << " " << sum31 << std::endl;

  // Done before any link is read, so a truncated file ends with its sizes named. For a 16^4
  // lattice the layout needs 96 + 65536 * 576 = 37748832 bytes.
  requireFileBytes("readMILC", file,
                   kHeaderBytes + int64_t(ZAM::Layout::vol()) * int64_t(kSiteReals * 8),
                   "a MILC file of this lattice");
  readLexicographicLinks(bin, u, swap);
  bin.close();
  // Only a notice: the reversal has already happened inside readLexicographicLinks, which was
  // given swap.
  if (swap) ZARIR::cout << "Doing bytereversal on the links...\n";
  checkGaugeLinks(u, "readMILC", file, FilePrecision::Double);
}

// The default header only supplies storage, as its extents and date are replaced from the file.
// The XML is opened last, so xml is touched only after the links have passed their check; earlier
// failures end the job.
void readMILC(ZAM::XMLReader& xml, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  MILCGauge_t header;
  readMILC(header, u, file);
  openRecordXML(xml, "MILC", header, "Error in readMILC: ");
}

}  // namespace Veltra
