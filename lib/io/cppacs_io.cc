// CP-PACS gauge files (see cppacs_io.h). The links travel a chunk of sites
// at a time to their owners (readSites); a byte-reversed file has each
// real reversed back on its owner.
#include "io/cppacs_io.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "core/param_record.h"
#include "io/gauge_check.h"
#include "io/site_order_io.h"
#include "zam_binaryio.h"
#include "zam_byteorder.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

// Reading runs straight down the file: the magic number settles the byte order, the text header
// must match the running lattice, and the links follow into u. Each stage ends the job on a
// mismatch, so links are read only once the earlier checks pass.
const int kMagic = 19920410;
const int kTextBytes = 1020;

// The decimal number in characters first..first+1 of the header text.
int extentAt(const char* text, int first) {
  // strtol skips leading blanks and stops at the first non-digit: " 8" gives 8, and text without a
  // number gives 0, which the extent comparison refuses.
  const std::string s(text + first, 2);
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

}  // namespace

void readCPPACS(CPPACSGauge_t& /*header*/, multi1d<LatticeColorMatrix>& u,
                const std::string& file) {
  if (u.size() != Nd) ZAM::fatal("readCPPACS: expected ", Nd, " link fields, got ", u.size());
  const multi1d<int>& L = ZAM::Layout::lattSize();
  const ReadingContext reading("file " + file);
  ZAM::BinaryReader bin(file);

  int magic = 0;
  bin.read(magic);
  bool swap = false;
  if (magic != kMagic) {
    ZARIR::cout << "readCPPACS: magic number invalid" << std::endl;
    ZARIR::cout << "Trying byte reversal" << std::endl;
    ZAMUtil::byte_swap(&magic, sizeof magic, 1);
    swap = true;
  }
  ZARIR::cout << "Magic number: " << magic << std::endl;
  if (magic != kMagic) fatalInContext("readCPPACS: unexpected magic number");
  if (swap) ZARIR::cout << "Doing bytereversal on the links...\n";

  char text[kTextBytes];
  // Single bytes have no byte order, so the text needs no reversal even when swap is set.
  bin.readArray(text, 1, kTextBytes);
  const int NT = extentAt(text, 17), NS = extentAt(text, 14);
  if (NT != L[3]) fatalInContext("readCPPACS: NT mismatch  ", L[3], " ", NT);
  const char* names[3] = {"NX", "NY", "NZ"};
  for (int d = 0; d < 3; ++d)
    if (NS != L[d]) fatalInContext("readCPPACS: ", names[d], " mismatch  ", L[d], " ", NS);

  // Checked before the links are read: 4 links of 18 reals of 8 bytes make 576 bytes a site. The
  // 64-bit factor keeps the product from overflowing: 64^4 sites need 9663676416 bytes.
  requireFileBytes("readCPPACS", file, 4 + kTextBytes + int64_t(576) * ZAM::Layout::vol(),
                   "a CP-PACS file of this lattice");
  readLexicographicLinks(bin, u, swap);
  bin.close();
  checkGaugeLinks(u, "readCPPACS", file, FilePrecision::Double);
}

void readCPPACS(ZAM::XMLReader& /*xml*/, multi1d<LatticeColorMatrix>& u, const std::string& file) {
  CPPACSGauge_t header;
  readCPPACS(header, u, file);
}

}  // namespace Veltra
