// The clover term on packed per-site blocks (see clover_term_zam_w.h).
//
// The per-site work (filling, application, factorisation and inversion,
// spin traces) loops over the node's site arrays directly, in the site
// order of the checkerboard (rb[cb] is one contiguous range of on-node
// sites); only create (the field strength's shifts), choles (the fault
// check) and cholesDet (the sum) communicate.
#include "actions/ferm/linop/clover_term_zam_w.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "clover_sites.h"
#include "simd_paths.h"
#include "util/gauge/mesfield.h"
#include "util/gauge/subset_sites.h"
#include "util/site/site_complex.h"
#include "util/site/site_fault.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::rb;

namespace {

using SiteMath::Cplx;
using SiteMath::conj;
using SiteMath::timesI;

inline int lower(int i, int j) { return i * (i - 1) / 2 + j; }  // i > j

inline Cplx get(const double (&o)[15][2], int n) { return {o[n][0], o[n][1]}; }
inline void put(double (&o)[15][2], int n, Cplx z) {
  o[n][0] = z.re;
  o[n][1] = z.im;
}

// Entry (a, b) of the colour matrix at site i of f.
inline Cplx at(const ZAM::LatticeColorMatrix& f, int i, int a, int b) {
  const double* m = reinterpret_cast<const double*>(&f.elem(i));
  return {m[2 * (3 * a + b)], m[2 * (3 * a + b) + 1]};
}

// Element (k, l) of block b (row and column 3 s + colour).
inline Cplx element(const PrimitiveClovTriang& t, int b, int k, int l) {
  if (k == l) return {t.diag[b][k], 0};
  return k > l ? get(t.offd[b], lower(k, l)) : conj(get(t.offd[b], lower(l, k)));
}
// X_(s a),(t b) of the 12 x 12 matrix: zero between the blocks.
inline Cplx X(const PrimitiveClovTriang& p, int s, int a, int t, int b) {
  if (s / 2 != t / 2) return {0, 0};
  return element(p, s / 2, 3 * (s % 2) + a, 3 * (t % 2) + b);
}

double* sitesOf(ZAM::LatticeFermion& f) { return reinterpret_cast<double*>(f.getF()); }
const double* sitesOf(const ZAM::LatticeFermion& f) {
  return reinterpret_cast<const double*>(f.getF());
}

// ---- Site-loop choice -------------------------------------------------------------
simd_paths::LoopSet<clover_detail::SiteLoops> loopSet() {
  return {&clover_detail::portableLoops(), clover_detail::avx2Loops(),
          clover_detail::avx512Loops()};
}

const clover_detail::SiteLoops* loopsOf(int path) { return loopSet().of(path); }

int& selectedPath() {
  static int path = cloverBestPath();
  return path;
}

// ---- Cholesky factorisation and inversion of one block --------------------------------
// Factorises the block b of a as K K^dag (column i: the pivot d_i, r_i =
// 1 / sqrt(d_i), K_ji = v_j r_i below the diagonal in s), adds ln d_i to
// logDet and then writes the inverse over K column by column. Returns the
// index of the first pivot that is not positive or not finite, or -1; its
// value goes to badPivot.
int invertBlock(const PrimitiveClovTriang& a, PrimitiveClovTriang& s, int b, double& logDet,
                double& badPivot) {
  int bad = -1;
  double r[6];
  for (int i = 0; i < 6; ++i) {
    Cplx v[6];
    v[i] = {a.diag[b][i], 0};
    for (int j = i + 1; j < 6; ++j) v[j] = get(a.offd[b], lower(j, i));
    for (int k = 0; k < i; ++k) {
      const Cplx kik = conj(get(s.offd[b], lower(i, k)));
      for (int j = i; j < 6; ++j) v[j] = v[j] - kik * get(s.offd[b], lower(j, k));
    }
    const double d = v[i].re;
    if (bad < 0 && !(d > 0 && std::isfinite(d))) {
      bad = i;
      badPivot = d;
    }
    logDet += std::log(d);
    r[i] = 1 / std::sqrt(d);
    for (int j = i + 1; j < 6; ++j) put(s.offd[b], lower(j, i), v[j] * r[i]);
  }
  for (int i = 0; i < 6; ++i) {
    Cplx y[6] = {};
    y[i] = {r[i], 0};
    for (int j = i + 1; j < 6; ++j) {
      Cplx sum = {0, 0};
      for (int k = i; k < j; ++k) sum = sum + get(s.offd[b], lower(j, k)) * y[k];
      y[j] = -sum * r[j];
    }
    y[5] = y[5] * r[5];
    for (int l = 4; l >= i; --l) {
      Cplx sum = {0, 0};
      for (int m = l + 1; m < 6; ++m) sum = sum + conj(get(s.offd[b], lower(m, l))) * y[m];
      y[l] = (y[l] - sum) * r[l];
    }
    s.diag[b][i] = y[i].re;
    for (int j = i + 1; j < 6; ++j) put(s.offd[b], lower(j, i), y[j]);
  }
  return bad;
}

}  // namespace

// ---- The term --------------------------------------------------------------------------
ZAMCloverTerm::ZAMCloverTerm() {}

void ZAMCloverTerm::create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
  const LinkFields& links = fs->getLinks();
  u.resize(links.size());
  for (int mu = 0; mu < links.size(); ++mu) u[mu] = links[mu];
  fbc = fs->getFermBC();
  param = p;
  if (fbc.operator->() == nullptr) ZAM::fatal("ZAMCloverTerm: error: fbc is null");
  leavesFermions = dynamic_cast<const LinkOnlyFermBC<T>*>(fbc.operator->()) != nullptr;

  const AnisoParam_t& an = param.anisoParam;
  if (an.anisoP && an.xi_0 == 0.0)
    ZAM::fatal("ZAMCloverTerm: anisotropic clover term with xi_0 = 0");
  const double ff = an.anisoP ? 1 / an.xi_0 : 1.0;
  param.clovCoeffR = toDouble(param.clovCoeffR) * (0.5 * ff);
  param.clovCoeffT = toDouble(param.clovCoeffT) * 0.5;
  const double e = an.anisoP ? an.nu / an.xi_0 : 1.0;
  const double diagMass = (1 + 3 * e) + toDouble(param.Mass);

  ZAM::multi1d<ZAM::LatticeColorMatrix> f;
  mesField(f, u);
  makeClov(f, diagMass);

  cholesFlags.resize(rb.numSubsets());
  for (int cb = 0; cb < cholesFlags.size(); ++cb) cholesFlags[cb] = false;
}

ZAM::Real ZAMCloverTerm::getCloverCoeff(int mu, int nu) const {
  const AnisoParam_t& an = param.anisoParam;
  if (an.anisoP && (mu == an.t_dir || nu == an.t_dir)) return param.clovCoeffT;
  return param.clovCoeffR;
}

// E_p = c_p F_p, then the blocks entry by entry: with E01 .. E23 the six
// planes at the site (antihermitian, so each block comes out hermitian)
//  block 0: diag spin 0 / 1: diagMass +/- Im(E23 - E01)_aa;
//           (s0 a; s0 a') = i (E01 - E23), (s1 a; s1 a') = -i (E01 - E23);
//           (s1 a; s0 a') = (i E12 - E02) - (i E03 + E13);
//  block 1: diag spin 2 / 3: diagMass -/+ Im(E23 + E01)_aa;
//           (s2 a; s2 a') = i (E23 + E01), (s3 a; s3 a') = -i (E23 + E01);
//           (s3 a; s2 a') = (i E03 + E13) + (i E12 - E02).
void ZAMCloverTerm::makeClov(const ZAM::multi1d<ZAM::LatticeColorMatrix>& f, double diagMass) {
  double c[6];
  int p = 0;
  for (int mu = 0; mu < ZAM::Nd - 1; ++mu)
    for (int nu = mu + 1; nu < ZAM::Nd; ++nu) c[p++] = toDouble(getCloverCoeff(mu, nu));
  enum { E01, E02, E03, E12, E13, E23 };

  const int n = ZAM::Layout::sitesOnNode();
  blocks.resize(n);
  for (int i = 0; i < n; ++i) {
    PrimitiveClovTriang& t = blocks[i];
    for (int b = 0; b < 2; ++b)
      for (int k = 0; k < 6; ++k) t.diag[b][k] = diagMass;
    Cplx E[6][3][3];
    for (int q = 0; q < 6; ++q)
      for (int a = 0; a < 3; ++a)
        for (int a2 = 0; a2 < 3; ++a2) E[q][a][a2] = at(f[q], i, a, a2) * c[q];
    for (int a = 0; a < 3; ++a) {
      const double im0 = (E[E23][a][a] - E[E01][a][a]).im;
      const double im1 = (E[E23][a][a] + E[E01][a][a]).im;
      t.diag[0][a] = diagMass + im0;
      t.diag[0][3 + a] = diagMass - im0;
      t.diag[1][a] = diagMass - im1;
      t.diag[1][3 + a] = diagMass + im1;
      for (int a2 = 0; a2 < a; ++a2) {
        const Cplx d0 = timesI(E[E01][a][a2] - E[E23][a][a2]);
        const Cplx d1 = timesI(E[E23][a][a2] + E[E01][a][a2]);
        put(t.offd[0], lower(a, a2), d0);
        put(t.offd[0], lower(3 + a, 3 + a2), -d0);
        put(t.offd[1], lower(a, a2), d1);
        put(t.offd[1], lower(3 + a, 3 + a2), -d1);
      }
      for (int a2 = 0; a2 < 3; ++a2) {
        const Cplx x = timesI(E[E12][a][a2]) - E[E02][a][a2];
        const Cplx y = timesI(E[E03][a][a2]) + E[E13][a][a2];
        put(t.offd[0], lower(3 + a, a2), x - y);
        put(t.offd[1], lower(3 + a, a2), y + x);
      }
    }
  }
}

namespace {
// The sweep of the sites from `first` on, its pointers at that site (out
// already is: it may be a buffer of one block).
clover_detail::Sweep sweepFrom(int first, double* out, const ZAM::LatticeFermion& psi,
                               const ZAM::LatticeFermion* acc, double scale,
                               const ZAM::multi1d<PrimitiveClovTriang>& blocks) {
  using clover_detail::kSiteDoubles;
  const long at = static_cast<long>(kSiteDoubles) * first;
  return {out, sitesOf(psi) + at, acc != nullptr ? sitesOf(*acc) + at : nullptr, scale,
          reinterpret_cast<const double*>(blocks.slice() + first)};
}
}  // namespace

void ZAMCloverTerm::sweep(T& chi, const T& psi, const T* acc, double scale, int cb) const {
  const int first = rb[cb].start();
  const clover_detail::Sweep w = sweepFrom(
      first, sitesOf(chi) + static_cast<long>(clover_detail::kSiteDoubles) * first, psi, acc,
      scale, blocks);
  loopsOf(selectedPath())->apply(w, 0, rb[cb].end() + 1 - first);
  getFermBC().modifyF(chi, rb[cb]);
}

void ZAMCloverTerm::applyAddInBlocks(T* chi, const T& psi, const T& acc, double scale, int cb,
                                     BlockStep& step, int blockSites) const {
  if (!leavesFermions)
    ZAM::fatal("ZAMCloverTerm: applyAddInBlocks needs a boundary condition that leaves fermion "
               "fields alone");
  if (blockSites < 1 || blockSites > kBlockSites)
    ZAM::fatal("ZAMCloverTerm: applyAddInBlocks: blocks of ", blockSites, " sites, not 1 .. ",
               kBlockSites);
  using clover_detail::kSiteDoubles;
  alignas(64) double buffer[kBlockSites * kSiteDoubles];
  const clover_detail::SiteLoops* loops = loopsOf(selectedPath());
  const int last = rb[cb].end();
  for (int begin = rb[cb].start(); begin <= last; begin += blockSites) {
    const int end = std::min(begin + blockSites, last + 1);
    double* out = chi != nullptr ? sitesOf(*chi) + static_cast<long>(kSiteDoubles) * begin : buffer;
    loops->apply(sweepFrom(begin, out, psi, &acc, scale, blocks), 0, end - begin);
    step(begin, end, out);
  }
}

void ZAMCloverTerm::apply(T& chi, const T& psi, PlusMinus, int cb) const {
  sweep(chi, psi, nullptr, 0.0, cb);
}

void ZAMCloverTerm::applyAdd(T& chi, const T& psi, const T& acc, double scale, int cb) const {
  sweep(chi, psi, &acc, scale, cb);
}

void ZAMCloverTerm::choles(int cb) {
  logDetSite = ZAM::zero;
  SiteFault bad;
  PrimitiveClovTriang scratch;
  const ZAM::OrderedSubset& s = rb[cb];
  for (int i = s.start(); i <= s.end(); ++i) {
    double logDet = 0, pivot = 0;
    int where = -1;
    for (int b = 0; b < 2; ++b) {
      const int k = invertBlock(blocks[i], scratch, b, logDet, pivot);
      if (where < 0 && k >= 0) where = 6 * b + k;
    }
    blocks[i] = scratch;
    *reinterpret_cast<double*>(&logDetSite.elem(i)) = logDet;
    if (where >= 0) bad.note(lexSite(i) * 12 + where, pivot, std::isfinite(pivot) ? 1 : 0);
  }
  if (!bad.reduce()) ZAM::fatal("ZAMCloverTerm: global reduction of the Cholesky check failed");
  if (bad.count > 0)
    ZAM::fatal("ZAMCloverTerm: the clover term at site ", siteText(bad.key / 12), " is not ",
               bad.kind ? "positive definite" : "finite", ": Cholesky pivot ", bad.key % 6,
               " of block ", (bad.key % 12) / 6, " is ", bad.value, " (", bad.count,
               " bad sites in all)");
  cholesFlags[cb] = true;
}

double ZAMCloverTerm::cholesDet(int cb) const {
  if (cb < 0 || cb >= cholesFlags.size() || !cholesFlags[cb])
    ZAM::fatal("Error: YOu have not done the Cholesky.on this operator on this subset\n",
               "You sure you shouldn't be asking invclov?");
  return toDouble(ZAM::sum(logDetSite, rb[cb]));
}

void ZAMCloverTerm::triacntr(ZAM::LatticeColorMatrix& B, int mat, int cb) const {
  B = ZAM::zero;
  if (mat < 0 || mat > 15) ZAM::fatal("triacntr", ": Gamma out of range: mat = ", mat);
  if (mat != 0 && mat != 3 && mat != 5 && mat != 6 && mat != 9 && mat != 10 && mat != 12)
    ZAM::fatal("triacntr: BAD DEFAULT CASE HIT: mat = ", mat, " is not 0 or a plane product");
  const ZAM::OrderedSubset& s = rb[cb];
  for (int i = s.start(); i <= s.end(); ++i) {
    const PrimitiveClovTriang& t = blocks[i];
    double* m = reinterpret_cast<double*>(&B.elem(i));
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        Cplx z;
        switch (mat) {
          case 0:
            z = X(t, 0, b, 0, a) + X(t, 1, b, 1, a) + X(t, 2, b, 2, a) + X(t, 3, b, 3, a);
            break;
          case 3:
            z = timesI(-X(t, 0, a, 0, b) + X(t, 1, a, 1, b) - X(t, 2, a, 2, b) + X(t, 3, a, 3, b));
            break;
          case 5:
            z = X(t, 0, a, 1, b) - X(t, 1, a, 0, b) + X(t, 2, a, 3, b) - X(t, 3, a, 2, b);
            break;
          case 6:
            z = -timesI(X(t, 0, a, 1, b) + X(t, 1, a, 0, b) + X(t, 2, a, 3, b) + X(t, 3, a, 2, b));
            break;
          case 9:
            z = timesI(X(t, 0, a, 1, b) + X(t, 1, a, 0, b) - X(t, 2, a, 3, b) - X(t, 3, a, 2, b));
            break;
          case 10:
            z = X(t, 0, a, 1, b) - X(t, 1, a, 0, b) - X(t, 2, a, 3, b) + X(t, 3, a, 2, b);
            break;
          default:  // 12
            z = timesI(X(t, 0, a, 0, b) - X(t, 1, a, 1, b) - X(t, 2, a, 2, b) + X(t, 3, a, 3, b));
            break;
        }
        m[2 * (3 * a + b)] = z.re;
        m[2 * (3 * a + b) + 1] = z.im;
      }
  }
}

// ---- Site-loop choice ---------------------------------------------------------------------
int cloverPathAvailable(int path) { return loopSet().available(path) ? 1 : 0; }

int cloverBestPath() { return loopSet().best(); }

int cloverGetPath() { return selectedPath(); }

int cloverSetPath(int path) {
  if (!cloverPathAvailable(path)) return -1;
  selectedPath() = path;
  return 0;
}

// ---- XML ----------------------------------------------------------------------------------
namespace {
void openElem(ZAM::XMLWriter& xml, int block, int col) {
  XMLWriterAPI::AttributeList al;
  al.push_back(XMLWriterAPI::Attribute("block", block));
  al.push_back(XMLWriterAPI::Attribute("col", col));
  xml.openTag("elem", al);
}
}  // namespace

ZAM::XMLWriter& operator<<(ZAM::XMLWriter& xml, const PrimitiveClovTriang& t) {
  xml.openTag("PrimClovTriang");
  xml.openTag("Diag");
  for (int b = 0; b < 2; ++b)
    for (int col = 0; col < 6; ++col) {
      openElem(xml, b, col);
      xml.write(t.diag[b][col]);
      xml.closeTag();
    }
  xml.closeTag();
  xml.openTag("Offd");
  for (int b = 0; b < 2; ++b)
    for (int col = 0; col < 15; ++col) {
      openElem(xml, b, col);
      ZAM::write(xml, "re", t.offd[b][col][0]);
      ZAM::write(xml, "im", t.offd[b][col][1]);
      xml.closeTag();
    }
  xml.closeTag();
  xml.closeTag();
  return xml;
}

void write(ZAM::XMLWriter& xml, const std::string& path, const PrimitiveClovTriang& t) {
  ZAM::push(xml, path);
  xml << t;
  ZAM::pop(xml);
}

void read(ZAM::XMLReader&, const std::string&, PrimitiveClovTriang&) {
  ZAM::ZAM_error_exit("clover reader not implemented");
}

}  // namespace Veltra
