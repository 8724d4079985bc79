// Link checks of gauge fields read from files (see gauge_check.h).
//
// Each node finds its own first bad link and counts its bad links; the
// site-fault reduction keeps the first over all nodes (by its place in the
// lexicographic file order) and adds the counts, so the primary node can
// name it and every node ends together.
#include "io/gauge_check.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "util/site/site_fault.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

std::string latticeSizes(const ZAM::multi1d<int>& nrow) {
  return ": the file holds " + ZAM::Layout::extentsText(nrow) + ", the run's lattice is " +
         ZAM::Layout::extentsText(ZAM::Layout::lattSize());
}

namespace {

// Largest |(U U^dagger - 1)_ij| of the 3x3 matrix m (row by row, real
// part first); not a number when an entry is not.
double unitarityDeviation(const double* m) {
  double worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double re = (i == j) ? -1.0 : 0.0, im = 0;
      for (int k = 0; k < 3; ++k) {
        const double ar = m[2 * (3 * i + k)], ai = m[2 * (3 * i + k) + 1];
        const double br = m[2 * (3 * j + k)], bi = m[2 * (3 * j + k) + 1];
        // a * conj(b)
        re += ar * br + ai * bi;
        im += ai * br - ar * bi;
      }
      const double d2 = re * re + im * im;
      if (!(d2 <= worst)) worst = d2;  // keeps a NaN
    }
  return std::sqrt(worst);
}

bool allFinite(const double* m) {
  for (int k = 0; k < 18; ++k)
    if (!std::isfinite(m[k])) return false;
  return true;
}

}  // namespace

double linkTolerance(FilePrecision precision) {
  return precision == FilePrecision::Single ? 1.0e-5 : 1.0e-10;
}

void checkGaugeLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& who,
                     const std::string& file, FilePrecision precision) {
  if (u.size() != ZAM::Nd)
    ZAM::fatal(who, ": expected ", ZAM::Nd, " link fields, got ", u.size());
  const double tol = linkTolerance(precision);
  SiteFault bad;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const double* m = reinterpret_cast<const double*>(&u[mu].elem(i));
      const bool finite = allFinite(m);
      const double d = finite ? unitarityDeviation(m) : 0;
      if (finite && d <= tol) continue;
      bad.note(lexSite(i) * ZAM::Nd + mu, d, finite ? 1 : 0);
    }
  if (!bad.reduce())
    ZAM::fatal(who, ": global reduction of the link check of file ", file, " failed");
  if (bad.count == 0) return;

  const int mu = static_cast<int>(bad.key % ZAM::Nd);
  const std::string where = siteText(bad.key / ZAM::Nd);
  const std::string count = " (" + std::to_string(bad.count) + " bad links in all)";
  if (!bad.kind)
    ZAM::fatal(who, ": link u[", mu, "] at site ", where, " of file ", file,
               " is not finite", count);
  ZAM::fatal(who, ": link u[", mu, "] at site ", where, " of file ", file,
             " is not unitary: |U U^dagger - 1| = ", bad.value, " exceeds ", tol, count);
}

}  // namespace Veltra
