// The fifth-dimension blocks of the ovext operators (see ovext_slices_w.h).
// A site is 24 doubles (spins 0..3, colours, re/im); its first 12 are the
// spins 0 and 1, where g5 = +1, the last 12 the spins 2 and 3, where g5 =
// -1. Every pass runs site by site over all slices of that site; the word
// loops are plain double arithmetic (the build contracts nothing).
#include "actions/ferm/linop/ovext_slices_w.h"

#include <cmath>
#include <cstddef>

namespace Veltra {

namespace {

// Applies and inverts, site by site, fifth-dimension blocks shaped like an arrow: each pole q owns
// the slice pair 2q and 2q+1, and the odd slice of each pair also couples to the last slice 2P.
// create must run first: it builds the coefficient and inverse tables for both signs and sizes the
// pointer tables. Each pass then calls prepare, which points those tables at the caller's fields,
// and runs arrowSite or inverseSite over the chosen sites. The pointer tables and the one-site
// scratch buffer are shared, so an object serves one call at a time.
constexpr int kSite = 24;
constexpr int kHalf = 12;

// Gives 1 for everything except PLUS; prepare is what rejects other values.
int sign(PlusMinus isign) { return isign == PLUS ? 0 : 1; }

// An infinity or NaN minus itself is NaN, which compares unequal to 0. This needs strict IEEE
// arithmetic: a compiler allowed to assume finite values could fold the test to true.
bool finite(double v) { return v - v == 0; }

// chi = k psi (Accumulate: chi += k psi) on one site, chi at offset oc and
// psi at offset op of their slices.
template <bool Accumulate>
void arrowSite(const OvExtSlices::Arrow& k, double* const* chi, std::size_t oc,
               const double* const* psi, std::size_t op) {
  const int P = static_cast<int>(k.pole.size()), L = 2 * P;
  for (int h = 0; h < 2; ++h) {
    const double g = h == 0 ? 1.0 : -1.0;
    const std::size_t c = oc + kHalf * h, p = op + kHalf * h;
    double* cl = chi[L] + c;
    const double* pl = psi[L] + p;
    const double kl = g * k.last;
    // The last slice must be set before the pole loop, which adds each pole's share to it. Since
    // chi is written here while psi is still to be read, the two must not overlap.
    for (int w = 0; w < kHalf; ++w) cl[w] = Accumulate ? cl[w] + kl * pl[w] : kl * pl[w];
    for (int q = 0; q < P; ++q) {
      double* c0 = chi[2 * q] + c;
      double* c1 = chi[2 * q + 1] + c;
      const double* p0 = psi[2 * q] + p;
      const double* p1 = psi[2 * q + 1] + p;
      // toLast multiplies the last slice's input into row 2q+1, and fromLast multiplies the input
      // of slice 2q+1 into the last row. g enters the on-slice terms alone; the couplings between
      // slices are the same for both halves.
      const double ke = g * k.even, kp = k.pole[q], ko = g * k.odd[q], kt = k.toLast[q],
                   kf = k.fromLast[q];
      for (int w = 0; w < kHalf; ++w) {
        const double x0 = p0[w], x1 = p1[w], xl = pl[w];
        const double y0 = ke * x0 + kp * x1, y1 = kp * x0 + ko * x1 + kt * xl;
        c0[w] = Accumulate ? c0[w] + y0 : y0;
        c1[w] = Accumulate ? c1[w] + y1 : y1;
        cl[w] += kf * x1;
      }
    }
  }
}

// chi = A^-1 psi on one site for the inverse tables `inv`.
void inverseSite(const OvExtSlices::ArrowInverse& inv, double* const* chi, std::size_t oc,
                 const double* const* psi, std::size_t op) {
  const int P = static_cast<int>(inv.invPole.size()), L = 2 * P;
  for (int h = 0; h < 2; ++h) {
    const double g = h == 0 ? 1.0 : -1.0;
    const std::size_t c = oc + kHalf * h, p = op + kHalf * h;
    // Forward: the poles eliminated from the last slice.
    double t[kHalf];
    const double* pl = psi[L] + p;
    for (int w = 0; w < kHalf; ++w) t[w] = pl[w];
    for (int q = 0; q < P; ++q) {
      const double* p0 = psi[2 * q] + p;
      const double* p1 = psi[2 * q + 1] + p;
      const double e1 = inv.e1[q], e2 = g * inv.e2[q];
      // Subtracts fromLast times the pair solution that ignores the last slice, so t depends on
      // the last unknown alone.
      for (int w = 0; w < kHalf; ++w) t[w] -= e1 * p0[w] - e2 * p1[w];
    }
    double* cl = chi[L] + c;
    const double ip = g * inv.invPivot;
    for (int w = 0; w < kHalf; ++w) cl[w] = ip * t[w];
    // Back: each pole block from its inputs and the last slice.
    for (int q = 0; q < P; ++q) {
      double* c0 = chi[2 * q] + c;
      double* c1 = chi[2 * q + 1] + c;
      const double* p0 = psi[2 * q] + p;
      const double* p1 = psi[2 * q + 1] + p;
      const double ie = g * inv.invEven[q], io = g * inv.invOdd[q], mp = -inv.invPole[q],
                   f1 = inv.b1[q], f2 = -g * inv.b2[q];
      // The last slice is already solved, so xl comes from chi, not psi. f1 and f2 carry its
      // effect back into the pair.
      for (int w = 0; w < kHalf; ++w) {
        const double x0 = p0[w], x1 = p1[w], xl = cl[w];
        c0[w] = mp * x1 + ie * x0 + f1 * xl;
        c1[w] = mp * x0 + io * x1 + f2 * xl;
      }
    }
  }
}

template <class F>
void forSites(NEFSlices::Sites on, F f) {
  // Turns a site index into an offset in doubles, so site 2 starts at word 48.
  for (int i = on.first; i < on.first + on.count; ++i) f(static_cast<std::size_t>(i) * kSite);
}

// p must already hold an entry per slice; create sizes the tables and prepare checks the field
// lengths before coming here.
void pointAt(std::vector<double*>& p, OvExtSlices::A& f) {
  for (int s = 0; s < f.size(); ++s) p[s] = reinterpret_cast<double*>(f[s].getF());
}
void pointAt(std::vector<const double*>& p, const OvExtSlices::A& f) {
  for (int s = 0; s < f.size(); ++s) p[s] = reinterpret_cast<const double*>(f[s].getF());
}

}  // namespace

void OvExtSlices::create(const std::string& owner, int Npoles_, double coeffP,
                         const std::vector<double>& resP, const std::vector<double>& rootQ,
                         const std::vector<double>& beta, double OverMass, double Mass, double b5,
                         double c5) {
  // Zero poles is valid: N5 is then 1, the pole loops do nothing and the last slice stands alone.
  if (Npoles_ < 0) ZAM::fatal(owner, ": Npoles = ", Npoles_, " must not be negative");
  const std::size_t n = static_cast<std::size_t>(Npoles_);
  if (resP.size() != n || rootQ.size() != n || beta.size() != n)
    ZAM::fatal(owner, ": resP, rootQ and beta hold ", resP.size(), ", ", rootQ.size(), " and ",
               beta.size(), " coefficients for Npoles = ", Npoles_);
  name = owner;
  Npoles = Npoles_;
  N5 = 2 * Npoles + 1;
  // Mass = 1 divides by zero and is caught by the finite test below; Mass = 0.5 gives q = 3.
  const double q = (1 + Mass) / (1 - Mass), bp = b5 + c5, bm = b5 - c5, w = 4 - OverMass;
  const double lastB = q * bm + coeffP * bp;
  if (!finite(q) || !finite(lastB))
    ZAM::fatal(owner, ": the last slice's coefficients are not finite (Mass = ", Mass,
               ", coeffP = ", coeffP, ")");
  // Each diagonal entry is -2w times its hopping entry, plus a constant for the pole and
  // last-slice terms. With b5 = 1.5, c5 = 0.5 and OverMass = 1, bp = 2, bm = 1 and w = 3: hop.even
  // = 1 gives a.even = -6, and hop.pole = -0.5 s gives a.pole = 3s + 2s = 5s. Change both tables
  // together.
  Arrow& a = diagonal[0];
  Arrow& hop = hopping[0];
  a = Arrow();
  hop = Arrow();
  a.even = -bp * w;
  a.last = 2 * q + lastB * w;
  hop.even = 0.5 * bp;
  hop.last = -0.5 * lastB;
  for (int p = 0; p < Npoles; ++p) {
    // A negative product makes the root NaN, which the next test turns into a fatal error.
    const double s = std::sqrt(rootQ[p] * beta[p]), r = std::sqrt(resP[p] * beta[p]);
    if (!finite(s) || !finite(r) || !finite(beta[p]))
      ZAM::fatal(owner, ": the couplings of pole ", p, " are not finite (rootQ beta = ",
                 rootQ[p] * beta[p], ", resP beta = ", resP[p] * beta[p], ")");
    a.pole.push_back(s * (2 + bm * w));
    a.odd.push_back(bp * beta[p] * w);
    a.toLast.push_back(r * (2 + bm * w));
    a.fromLast.push_back(-r * (2 + bm * w));
    hop.pole.push_back(-0.5 * bm * s);
    hop.odd.push_back(-0.5 * bp * beta[p]);
    hop.toLast.push_back(-0.5 * bm * r);
    hop.fromLast.push_back(0.5 * bm * r);
  }
  for (int k = 0; k < 2; ++k) {
    if (k == 1) {
      // The transposed blocks: the couplings of the last slice exchanged.
      diagonal[1] = diagonal[0];
      hopping[1] = hopping[0];
      diagonal[1].toLast.swap(diagonal[1].fromLast);
      hopping[1].toLast.swap(hopping[1].fromLast);
    }
    // The negated copy lets diagonalPlusHopping subtract with the same accumulating kernel.
    negatedHopping[k] = hopping[k];
    Arrow& n = negatedHopping[k];
    for (double* v : {&n.even, &n.last}) *v = -*v;
    for (std::vector<double>* v : {&n.pole, &n.odd, &n.toLast, &n.fromLast})
      for (double& x : *v) x = -x;
    const Arrow& d = diagonal[k];
    ArrowInverse& inv = inverse[k];
    // Starts from empty lists, since the loop appends and create may be called again.
    inv = ArrowInverse();
    double pivot = d.last;
    for (int p = 0; p < Npoles; ++p) {
      // The determinant holds for both spin halves because g squared is 1. For even = 2, odd = 3
      // and pole = 1 it is 5, giving invEven = 0.6, invOdd = 0.4 and invPole = 0.2.
      const double det = d.even * d.odd[p] - d.pole[p] * d.pole[p];
      // Written as a negated comparison so that NaN is refused along with zero.
      if (!(std::fabs(det) > 0) || !finite(det))
        ZAM::fatal(owner, ": the diagonal block has no inverse: pole ", p, " has determinant ",
                   det);
      inv.invEven.push_back(d.odd[p] / det);
      inv.invOdd.push_back(d.even / det);
      inv.invPole.push_back(d.pole[p] / det);
      inv.e1.push_back(-d.fromLast[p] * inv.invPole[p]);
      inv.e2.push_back(-d.fromLast[p] * inv.invOdd[p]);
      inv.b1.push_back(d.toLast[p] * inv.invPole[p]);
      inv.b2.push_back(d.toLast[p] * inv.invOdd[p]);
      // What remains of the last diagonal entry once the pairs are eliminated. Continuing the
      // numbers above with toLast = 1, fromLast = -1 and last = 1.6, the pivot is 1.6 + 0.4 = 2.
      pivot -= d.fromLast[p] * d.toLast[p] * inv.invOdd[p];
    }
    if (!(std::fabs(pivot) > 0) || !finite(pivot))
      ZAM::fatal(owner, ": the diagonal block has no inverse: the last pivot is ", pivot);
    inv.invPivot = 1 / pivot;
  }
  out.resize(N5);
  in.resize(N5);
  second.resize(N5);
  buffer.resize(N5);
  bufferIn.resize(N5);
  site.resize(static_cast<std::size_t>(N5) * kSite);
  for (int s = 0; s < N5; ++s) {
    // Scratch for a single site, with slice s at word 24 s. bufferIn is a read-only view of the
    // same memory, so site must not be resized after this.
    buffer[s] = site.data() + static_cast<std::size_t>(s) * kSite;
    bufferIn[s] = buffer[s];
  }
}

const OvExtSlices::Arrow& OvExtSlices::block(Block b, PlusMinus isign) const {
  return b == Diagonal ? diagonal[sign(isign)] : hopping[sign(isign)];
}

int OvExtSlices::prepare(A& chi, const A& psi, const A* t, PlusMinus isign) const {
  if (isign != PLUS && isign != MINUS) ZAM::fatal("Unknown value for PLUS /MINUS: ", int(isign));
  if (psi.size() != N5 || (t && t->size() != N5))
    ZAM::fatal(name, ": an input of ", psi.size(), " slices for an operator of ", N5);
  // Resizing has to come before pointAt, which records the addresses of the slices.
  if (chi.size() != N5) chi.resize(N5);
  pointAt(out, chi);
  pointAt(in, psi);
  if (t) pointAt(second, *t);
  return sign(isign);
}

void OvExtSlices::apply(Block b, A& chi, const A& psi, PlusMinus isign, Sites on) const {
  // Picking the table before prepare has checked isign is harmless, as it just binds a reference.
  const Arrow& k = block(b, isign);
  prepare(chi, psi, nullptr, isign);
  forSites(on, [&](std::size_t o) { arrowSite<false>(k, out.data(), o, in.data(), o); });
}

void OvExtSlices::diagonalPlusHopping(A& chi, const A& psi, const A& t, PlusMinus isign,
                                      Sites on, bool subtract) const {
  const int k = prepare(chi, psi, &t, isign);
  const Arrow& h = subtract ? negatedHopping[k] : hopping[k];
  forSites(on, [&](std::size_t o) {
    arrowSite<false>(diagonal[k], out.data(), o, in.data(), o);
    // The first call overwrites chi and this one adds to it, so their order is fixed.
    arrowSite<true>(h, out.data(), o, second.data(), o);
  });
}

void OvExtSlices::diagonalPlusField(A& chi, const A& psi, const A& t, PlusMinus isign, Sites on,
                                    double a) const {
  const int k = prepare(chi, psi, &t, isign);
  forSites(on, [&](std::size_t o) {
    arrowSite<false>(diagonal[k], out.data(), o, in.data(), o);
    for (int s = 0; s < N5; ++s)
      for (int w = 0; w < kSite; ++w) out[s][o + w] += a * second[s][o + w];
  });
}

void OvExtSlices::invert(A& chi, const A& psi, PlusMinus isign, Sites on) const {
  const ArrowInverse& inv = inverse[prepare(chi, psi, nullptr, isign)];
  forSites(on, [&](std::size_t o) { inverseSite(inv, out.data(), o, in.data(), o); });
}

void OvExtSlices::hopThenInvert(A& chi, const A& psi, PlusMinus isign, Sites on) const {
  const int k = prepare(chi, psi, nullptr, isign);
  forSites(on, [&](std::size_t o) {
    // The intermediate result lives in the scratch site at offset 0, so no full field is needed
    // between the two steps. For MINUS both tables are transposed, making this the transpose of
    // invertThenHop with PLUS.
    arrowSite<false>(hopping[k], buffer.data(), 0, in.data(), o);
    inverseSite(inverse[k], out.data(), o, bufferIn.data(), 0);
  });
}

void OvExtSlices::invertThenHop(A& chi, const A& psi, PlusMinus isign, Sites on) const {
  const int k = prepare(chi, psi, nullptr, isign);
  forSites(on, [&](std::size_t o) {
    inverseSite(inverse[k], buffer.data(), 0, in.data(), o);
    arrowSite<false>(hopping[k], out.data(), o, bufferIn.data(), 0);
  });
}

}  // namespace Veltra
