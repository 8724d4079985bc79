// Link checks of gauge fields read from files (see gauge_check.h).
//
// Each node finds its own first bad link and counts its bad links; one
// global reduction keeps the first over all nodes (by its place in the
// lexicographic file order) and adds the counts, so the primary node can
// name it and every node ends together.
#include "io/gauge_check.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>

#include "kiv.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

namespace {

// The first bad link of a node (key -1: none) and the node's count.
struct BadLink {
  int64_t key;  // lexicographic site index * Nd + mu
  double deviation;
  int64_t count;
  int32_t finite;
  int32_t pad;
};

void combineBad(void* accumulated, void* incoming) {
  BadLink* a = static_cast<BadLink*>(accumulated);
  const BadLink* b = static_cast<const BadLink*>(incoming);
  const int64_t count = a->count + b->count;
  if (b->key >= 0 && (a->key < 0 || b->key < a->key)) *a = *b;
  a->count = count;
}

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
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  const int me = ZAM::Layout::nodeNumber();
  BadLink bad{-1, 0, 0, 1, 0};
  int c[ZAM::Nd];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const double* m = reinterpret_cast<const double*>(&u[mu].elem(i));
      const bool finite = allFinite(m);
      const double d = finite ? unitarityDeviation(m) : 0;
      if (finite && d <= tol) continue;
      ++bad.count;
      ZAM::Layout::siteCoordsOf(me, i, c);
      const int64_t site = c[0] + int64_t(L[0]) * (c[1] + int64_t(L[1]) * (c[2] + int64_t(L[2]) * c[3]));
      const int64_t key = site * ZAM::Nd + mu;
      if (bad.key < 0 || key < bad.key) {
        bad.key = key;
        bad.deviation = d;
        bad.finite = finite ? 1 : 0;
      }
    }
  if (KIV_binary_reduction(&bad, sizeof bad, combineBad) != 0)
    ZAM::fatal(who, ": global reduction of the link check of file ", file, " failed");
  if (bad.count == 0) return;

  const int mu = static_cast<int>(bad.key % ZAM::Nd);
  int64_t site = bad.key / ZAM::Nd;
  std::ostringstream where;
  where << "(";
  for (int d = 0; d < ZAM::Nd; ++d) {
    where << (d > 0 ? " " : "") << site % L[d];
    site /= L[d];
  }
  where << ")";
  const std::string count = " (" + std::to_string(bad.count) + " bad links in all)";
  if (!bad.finite)
    ZAM::fatal(who, ": link u[", mu, "] at site ", where.str(), " of file ", file,
               " is not finite", count);
  ZAM::fatal(who, ": link u[", mu, "] at site ", where.str(), " of file ", file,
             " is not unitary: |U U^dagger - 1| = ", bad.deviation, " exceeds ", tol, count);
}

}  // namespace Veltra
