// Kentucky gauge files (see kyu_io.h): 72 planes, each moved between the
// file and the nodes as one whole-lattice real field.
#include "io/kyu_io.h"

#include <cstdint>

#include "io/gauge_check.h"
#include "io/site_order_io.h"
#include "zam_binaryio.h"
#include "zam_fieldio.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::LatticeReal;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

// Neither routine resizes u, and both index u[0] to u[3], so the field count is settled here
// before the file is opened.
void checkLinkFields(const multi1d<LatticeColorMatrix>& u, const char* who) {
  if (u.size() != Nd) ZAM::fatal(who, ": expected ", Nd, " link fields, got ", u.size());
}

// Views the node's part of a real field as a flat array with one double per local site; the plane
// loops index it with the same site number they give to elem().
double* reals(LatticeReal& f) { return reinterpret_cast<double*>(f.getF()); }
double* reals(LatticeColorMatrix& u, int site) { return reinterpret_cast<double*>(&u.elem(site)); }

}  // namespace

void readKYU(multi1d<LatticeColorMatrix>& u, const std::string& file) {
  checkLinkFields(u, "readKYU");
  ZAM::BinaryReader bin(file);
  // The 576 bytes per site are 4 directions x 9 entries x 2 parts x 8 bytes. The product is formed
  // in 64 bits because a 64^4 lattice already needs 9663676416 bytes, beyond a 32-bit int.
  requireFileBytes("readKYU", file, int64_t(576) * ZAM::Layout::vol(),
                   "a Kentucky file of this lattice");
  LatticeReal re, im;
  const int sites = ZAM::Layout::sitesOnNode();
  // The nesting is the plane order of the file, with the column outside the row, while a link in
  // memory runs row by row. Hence the index 3 * i + j: entry (2, 0) arrives as the third pair of
  // planes but lands in w[12] and w[13].
  for (int mu = 0; mu < Nd; ++mu)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        ZAM::read(bin, re);
        ZAM::read(bin, im);
        const double* r = reals(re);
        const double* m = reals(im);
        for (int s = 0; s < sites; ++s) {
          double* w = reals(u[mu], s);
          w[2 * (3 * i + j)] = r[s];
          w[2 * (3 * i + j) + 1] = m[s];
        }
      }
  bin.close();
  checkGaugeLinks(u, "readKYU", file, FilePrecision::Double);
}

void writeKYU(const multi1d<LatticeColorMatrix>& u, const std::string& file) {
  checkLinkFields(u, "writeKYU");
  ZAM::BinaryWriter bin(file);
  LatticeReal re, im;
  const int sites = ZAM::Layout::sitesOnNode();
  // Must keep the same nesting and index as readKYU, since the file has no header that could tell
  // a reader of another order.
  for (int mu = 0; mu < Nd; ++mu)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        double* r = reals(re);
        double* m = reals(im);
        for (int s = 0; s < sites; ++s) {
          const double* w = reinterpret_cast<const double*>(&u[mu].elem(s));
          r[s] = w[2 * (3 * i + j)];
          m[s] = w[2 * (3 * i + j) + 1];
        }
        // The real plane goes out before the imaginary one, matching the two reads in readKYU.
        ZAM::write(bin, re);
        ZAM::write(bin, im);
      }
  bin.close();
}

}  // namespace Veltra
