// Reunitarisation and the unitarity check (see reunit.h).
//
// One routine, generic over the subset kind, serves every form. It works
// site by site, holding the nine elements in locals, in the operation order
// that fixes the rounding: normalise column 0, overlap with column 1,
// orthogonalise and normalise column 1, rebuild column 2 as the conjugate
// cross product, then (counting modes) the deviation.
#include "util/gauge/reunit.h"

#include <cmath>

#include "util/gauge/subset_sites.h"
#include "util/gauge/time_spent.h"
#include "util/site/site_complex.h"
#include "zam_init.h"
#include "zam_internal.h"

namespace Veltra {

namespace ReunitEnv {
double time_spent = 0.0;
double getTime() { return time_spent; }
}  // namespace ReunitEnv

namespace {

const double kTolerance = 1.0e-5;

using SiteMath::Cplx;
using SiteMath::SiteMatrix;

using SiteMath::conjMul;
// conj(a) * conj(b)
inline Cplx conjConjMul(const Cplx& a, const Cplx& b) {
  return SiteMath::conj(a) * SiteMath::conj(b);
}

// Reunitarises one matrix in place; returns the deviation when `measure`.
inline double reunitSite(SiteMatrix& m, bool measure) {
  Cplx a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = {m.elem(i, j).real(), m.elem(i, j).imag()};

  Cplx c[3];
  if (measure)
    for (int i = 0; i < 3; ++i) c[i] = a[i][2];

  // Column 0.
  double norm0 = SiteMath::norm2(a[0][0]) + SiteMath::norm2(a[1][0]) + SiteMath::norm2(a[2][0]);
  norm0 = std::sqrt(norm0);
  double r = 1.0 / norm0;
  for (int i = 0; i < 3; ++i) a[i][0] = {a[i][0].re * r, a[i][0].im * r};

  // Overlap of the normalised column 0 with the incoming column 1.
  const Cplx w =
      (conjMul(a[0][0], a[0][1]) + conjMul(a[1][0], a[1][1])) + conjMul(a[2][0], a[2][1]);
  for (int i = 0; i < 3; ++i) a[i][1] = a[i][1] - w * a[i][0];

  // Column 1.
  double norm1 = SiteMath::norm2(a[0][1]) + SiteMath::norm2(a[1][1]) + SiteMath::norm2(a[2][1]);
  norm1 = std::sqrt(norm1);
  r = 1.0 / norm1;
  for (int i = 0; i < 3; ++i) a[i][1] = {a[i][1].re * r, a[i][1].im * r};

  // Column 2: the conjugate cross product.
  a[0][2] = conjConjMul(a[1][0], a[2][1]) - conjConjMul(a[2][0], a[1][1]);
  a[1][2] = conjConjMul(a[2][0], a[0][1]) - conjConjMul(a[0][0], a[2][1]);
  a[2][2] = conjConjMul(a[0][0], a[1][1]) - conjConjMul(a[1][0], a[0][1]);

  double d = 0.0;
  if (measure) {
    d = ((1.0 - norm0) * (1.0 - norm0) + SiteMath::norm2(w)) + (1.0 - norm1) * (1.0 - norm1);
    for (int i = 0; i < 3; ++i) d = d + SiteMath::norm2(c[i] - a[i][2]);
    d = std::sqrt(d);
  }

  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.elem(i, j) = ZAM::RComplex<double>(a[i][j].re, a[i][j].im);
  return d;
}

// A deviation that is not a number never passes.
inline bool violates(double d) { return !(d <= kTolerance); }

template <class S>
void reunitImpl(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean* bad, int& num_bad,
                Reunitarize mode, const S& s) {
  addTimeSpent(ReunitEnv::time_spent, [&] {
    num_bad = 0;
    const bool counting = (mode == REUNIT_ABORT || mode == REUNIT_LABEL);

    int local_bad = 0;
    forSubsetSites(s, [&](int i) {
      const double d = reunitSite(u.elem(i).elem(), counting);
      if (!counting) return;
      const bool v = violates(d);
      if (v) ++local_bad;
      if (mode == REUNIT_LABEL) bad->elem(i).elem().elem().elem() = v;
    });

    if (counting) {
      ZAM::Internal::globalSum(local_bad);
      num_bad = local_bad;
      if (mode == REUNIT_ABORT && num_bad > 0) ZAM::ZAM_error_exit("Unitarity violated");
    }
  });
}

}  // namespace

void reunit(ZAM::LatticeColorMatrix& u) {
  int n;
  reunitImpl(u, nullptr, n, REUNIT_PLAIN, ZAM::all);
}
void reunit(ZAM::LatticeColorMatrix& u, const ZAM::OrderedSubset& s) {
  int n;
  reunitImpl(u, nullptr, n, REUNIT_PLAIN, s);
}
void reunit(ZAM::LatticeColorMatrix& u, const ZAM::UnorderedSubset& s) {
  int n;
  reunitImpl(u, nullptr, n, REUNIT_PLAIN, s);
}

void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad, Reunitarize mode) {
  reunitImpl(u, &bad, num_bad, mode, ZAM::all);
}
void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad, Reunitarize mode,
            const ZAM::OrderedSubset& s) {
  reunitImpl(u, &bad, num_bad, mode, s);
}
void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad, Reunitarize mode,
            const ZAM::UnorderedSubset& s) {
  reunitImpl(u, &bad, num_bad, mode, s);
}

void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode) {
  ZAM::LatticeBoolean bad;
  reunitImpl(u, &bad, num_bad, mode, ZAM::all);
}
void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode,
            const ZAM::OrderedSubset& s) {
  ZAM::LatticeBoolean bad;
  reunitImpl(u, &bad, num_bad, mode, s);
}
void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode,
            const ZAM::UnorderedSubset& s) {
  ZAM::LatticeBoolean bad;
  reunitImpl(u, &bad, num_bad, mode, s);
}

void unitarityCheck(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    ZAM::LatticeColorMatrix u_tmp = u[mu];
    int numbad;
    reunit(u_tmp, numbad, REUNIT_ABORT);
  }
}

}  // namespace Veltra
