// The fifth-dimension blocks of the NEF-type operators (see nef_slices_w.h).
#include "actions/ferm/linop/nef_slices_w.h"

#include <cmath>
#include <cstddef>

#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

// The block whose slice coefficient is self[s] and whose projected
// neighbours enter with near[s] in row s, the wrap-around neighbours
// through the quark mass (PLUS form: P+ couples s to s-1).
dwf_sites::Coupling block(const std::vector<double>& self, const std::vector<double>& near,
                          double m) {
  // The wrap-around sits in row 0 of down and row n - 1 of up. For n = 4, near = -1 and m = 0.1,
  // down is (0.1, -1, -1, -1) and up is (-1, -1, -1, 0.1).
  const int n = static_cast<int>(self.size());
  dwf_sites::Coupling k;
  k.self = self;
  k.down = near;
  k.up = near;
  k.down[0] = -m * near[0];
  k.up[n - 1] = -m * near[n - 1];
  return k;
}

void checkLength(const char* name, std::size_t length, int N5) {
  if (length != static_cast<std::size_t>(N5))
    ZAM::fatal(name, " array size and N5 are inconsistent\n", name, "_array.size() = ", length,
               "\nN5_ = ", N5);
}

// Index 0 holds the PLUS tables and index 1 their transposes for MINUS.
int sign(PlusMinus isign) { return isign == PLUS ? 0 : 1; }

}  // namespace

// A negative N5 gives an empty vector, since converted to a size it would be huge; create then
// reports the bad N5.
std::vector<double> NEFSlices::constant(double v, int N5) {
  return std::vector<double>(N5 > 0 ? N5 : 0, v);
}

std::vector<double> NEFSlices::values(const ZAM::multi1d<ZAM::Real>& r) {
  std::vector<double> v(r.size());
  for (int s = 0; s < r.size(); ++s) v[s] = toDouble(r[s]);
  return v;
}

// Relies on checkerboard 0 filling the first half of the node's sites: with 16 sites, board(1)
// starts at site 8 and counts 8.
NEFSlices::Sites NEFSlices::board(int cb) {
  const int half = ZAM::Layout::sitesOnNode() / 2;
  return Sites{cb * half, half};
}

NEFSlices::Sites NEFSlices::allSites() { return Sites{0, ZAM::Layout::sitesOnNode()}; }

// Below, A is the diagonal block and B the mixing block. The arguments are checked before any
// member is set, and invert, invertThenMix and mixThenInvert need invertible to have been true.
void NEFSlices::create(const std::string& owner, double WilsonMass,
                       const std::vector<double>& b5_, const std::vector<double>& c5_,
                       double m_q, int N5_, bool invertible) {
  if (N5_ < 2) ZAM::fatal(owner, ": N5 = ", N5_, " must be at least 2");
  checkLength("b5", b5_.size(), N5_);
  checkLength("c5", c5_.size(), N5_);
  name = owner;
  N5 = N5_;
  b5 = b5_;
  c5 = c5_;
  const double h = 4 - WilsonMass;
  std::vector<double> sliceCoeff(N5), halfB(N5), halfC(N5);
  neighbourCoeff.resize(N5);
  for (int s = 0; s < N5; ++s) {
    // For WilsonMass = 1.5, b5 = 1.5 and c5 = 0.5, h is 2.5 and the four coefficients are 4.75,
    // 0.25, -0.75 and -0.25.
    sliceCoeff[s] = b5[s] * h + 1;
    neighbourCoeff[s] = c5[s] * h - 1;
    halfB[s] = -0.5 * b5[s];
    halfC[s] = -0.5 * c5[s];
  }
  diagonal[0] = block(sliceCoeff, neighbourCoeff, m_q);
  mixing[0] = block(halfB, halfC, m_q);
  diagonal[1] = dwf_sites::transposed(diagonal[0]);
  mixing[1] = dwf_sites::transposed(mixing[0]);
  // The negated copy lets diagonalMinusMix form A psi - B t with a routine that only adds.
  for (int k = 0; k < 2; ++k) {
    negatedMixing[k] = mixing[k];
    for (std::vector<double>* v : {&negatedMixing[k].self, &negatedMixing[k].down,
                                   &negatedMixing[k].up})
      for (double& x : *v) x = -x;
  }
  if (invertible)
    for (int k = 0; k < 2; ++k) {
      inverse[k] = dwf_sites::CouplingInverse(diagonal[k]);
      const dwf_sites::CouplingInverse& inv = inverse[k];
      if (!inv.singular) continue;
      // This tells two causes apart. A zero pivot before the last slice, or a last slice
      // coefficient that is itself zero or NaN, is blamed on b5 and WilsonMass. Otherwise the last
      // pivot vanished through the wrap-around terms, and the message names m_q and N5.
      if (inv.zeroSlice < N5 - 1 || !(sliceCoeff[N5 - 1] < 0 || sliceCoeff[N5 - 1] > 0)) {
        const int s = inv.zeroSlice;
        ZAM::fatal(owner, ": zero pivot in the exact inverse: slice ", s, " has b5[", s,
                   "] (4 - WilsonMass) + 1 = ", inv.zeroValue, " (b5[", s, "] = ", b5[s],
                   ", WilsonMass = ", WilsonMass, ")");
      }
      ZAM::fatal(owner, ": zero determinant in the exact inverse: the last pivot is ",
                 inv.zeroValue, " (m_q = ", m_q, ", N5 = ", N5, ")");
    }
  // B = K A + G row by row (the neighbour coefficients of B are k[s] times
  // those of A), so B A^-1 = K + G A^-1 and A^-T B^T = K + A^-T G: one
  // inverse pass with scaled coefficients in place of two. Taken while K
  // stays small (no cancellation between K psi and G A^-1 psi).
  folded = invertible;
  std::vector<double> k(N5), g(N5);
  for (int s = 0; s < N5 && folded; ++s) {
    // A zero neighbour coefficient, as for c5 = 0.4 with h = 2.5, would make k infinite. The test
    // is also false for NaN.
    folded = std::fabs(neighbourCoeff[s]) > 0;
    if (!folded) break;
    // With the numbers 4.75, 0.25, -0.75 and -0.25, k is -1 and g is 4; then k 4.75 + g = -0.75
    // and k 0.25 = -0.25 give back B.
    k[s] = halfC[s] / neighbourCoeff[s];
    g[s] = halfB[s] - k[s] * sliceCoeff[s];
    // One slice over the bound turns folding off for all. For h = 2.5, c5 = 0.41 gives k = -8.2
    // and is refused.
    folded = std::fabs(k[s]) <= 4;
  }
  if (folded) {
    // G multiplies the result of the inverse for PLUS but its source for MINUS, so g moves to the
    // other argument.
    mixedInverse[0] = dwf_sites::CouplingInverse(diagonal[0], {}, g, k);
    mixedInverse[1] = dwf_sites::CouplingInverse(diagonal[1], g, {}, k);
  }
  // The pointer tables are sized once and refilled by every application, so two applications on
  // one object must not overlap in time.
  out.resize(N5);
  middle.resize(N5);
  in.resize(N5);
  second.resize(N5);
  middleIn.resize(N5);
}

const dwf_sites::Coupling& NEFSlices::coupling(Block b, PlusMinus isign) const {
  return b == Diagonal ? diagonal[sign(isign)] : mixing[sign(isign)];
}

void NEFSlices::point(std::vector<double*>& p, A& f, Sites on) const {
  if (f.size() != N5) f.resize(N5);
  for (int s = 0; s < N5; ++s)
    p[s] = reinterpret_cast<double*>(f[s].getF()) + 24 * static_cast<std::size_t>(on.first);
}

// A source is never resized, so psi must already have N5 slices.
void NEFSlices::point(std::vector<const double*>& p, const A& f, Sites on) const {
  for (int s = 0; s < N5; ++s)
    p[s] = reinterpret_cast<const double*>(f[s].getF()) + 24 * static_cast<std::size_t>(on.first);
}

// chi gets its length before isign is tested, so an isign other than PLUS or MINUS leaves a
// resized chi with no result written, and the callers return at once. middle and middleIn point to
// the same memory, one for writing and one for reading.
bool NEFSlices::prepare(A& chi, A* mid, const A& psi, const A* add, PlusMinus isign,
                        Sites on) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign != PLUS && isign != MINUS) return false;
  point(out, chi, on);
  point(in, psi, on);
  if (mid) {
    point(middle, *mid, on);
    point(middleIn, *mid, on);
  }
  if (add) point(second, *add, on);
  return true;
}

void NEFSlices::apply(Block b, A& chi, const A& psi, PlusMinus isign, Sites on, const A* add,
                      double a) const {
  if (!prepare(chi, nullptr, psi, add, isign, on)) return;
  // Passing null when add is absent matters, because second may still hold pointers from an
  // earlier call.
  dwf_sites::diagonal(N5, on.count, out.data(), in.data(), isign == PLUS, coupling(b, isign),
                      add ? second.data() : nullptr, a);
}

void NEFSlices::invert(A& chi, const A& psi, PlusMinus isign, Sites on) const {
  invertWith(inverse[sign(isign)], chi, psi, isign, on);
}

void NEFSlices::invertWith(const dwf_sites::CouplingInverse& inv, A& chi, const A& psi,
                           PlusMinus isign, Sites on) const {
  if (!prepare(chi, nullptr, psi, nullptr, isign, on)) return;
  dwf_sites::forEachBlock(on.count, [&](int i0, int i1) {
    dwf_sites::coupleInverse(N5, i0, i1, out.data(), in.data(), isign == PLUS, inv);
  });
}

// Applies B A^-1 for PLUS and B^T A^-T for MINUS. Only the PLUS product has the folded form, and
// that path leaves mid untouched, so callers cannot count on mid holding A^-1 psi.
void NEFSlices::invertThenMix(A& chi, A& mid, const A& psi, PlusMinus isign, Sites on) const {
  if (folded && isign == PLUS) {
    invertWith(mixedInverse[0], chi, psi, isign, on);
    return;
  }
  if (!prepare(chi, &mid, psi, nullptr, isign, on)) return;
  const bool up = isign == PLUS;
  const dwf_sites::CouplingInverse& inv = inverse[sign(isign)];
  const dwf_sites::Coupling& mix = coupling(Mixing, isign);
  // The blocks couple slices but never sites, so each range of sites can go through both stages
  // before the next starts. Within a range the inverse must finish first, since couple reads what
  // it wrote to mid.
  dwf_sites::forEachBlock(on.count, [&](int i0, int i1) {
    dwf_sites::coupleInverse(N5, i0, i1, middle.data(), in.data(), up, inv);
    dwf_sites::couple(N5, i0, i1, out.data(), middleIn.data(), up, mix, nullptr, 0);
  });
}

// The reverse order, A^-1 B for PLUS and A^-T B^T for MINUS, so here it is MINUS that folds into
// one pass and leaves mid alone.
void NEFSlices::mixThenInvert(A& chi, A& mid, const A& psi, PlusMinus isign, Sites on) const {
  if (folded && isign == MINUS) {
    invertWith(mixedInverse[1], chi, psi, isign, on);
    return;
  }
  if (!prepare(chi, &mid, psi, nullptr, isign, on)) return;
  const bool up = isign == PLUS;
  const dwf_sites::CouplingInverse& inv = inverse[sign(isign)];
  const dwf_sites::Coupling& mix = coupling(Mixing, isign);
  dwf_sites::forEachBlock(on.count, [&](int i0, int i1) {
    dwf_sites::couple(N5, i0, i1, middle.data(), in.data(), up, mix, nullptr, 0);
    dwf_sites::coupleInverse(N5, i0, i1, out.data(), middleIn.data(), up, inv);
  });
}

// Forms A psi - B t, or the transposed blocks for MINUS, in one pass over the sites. t travels as
// the second source and needs N5 slices like psi.
void NEFSlices::diagonalMinusMix(A& chi, const A& psi, const A& t, PlusMinus isign,
                                 Sites on) const {
  if (!prepare(chi, nullptr, psi, &t, isign, on)) return;
  const bool up = isign == PLUS;
  const dwf_sites::Coupling& diag = coupling(Diagonal, isign);
  const dwf_sites::Coupling& mix = negatedMixing[sign(isign)];
  dwf_sites::forEachBlock(on.count, [&](int i0, int i1) {
    dwf_sites::coupleSum(N5, i0, i1, out.data(), in.data(), diag, second.data(), mix, up);
  });
}

void NEFSlices::dminus(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                       const ZAM::LatticeFermion& Dpsi, int s) const {
  if (s < 0 || s >= N5)
    ZAM::fatal(name, ": Dminus of slice ", s, ", which lies outside 0 .. ", N5 - 1);
  // neighbourCoeff is c5 h - 1, so its negative is 1 - c5 h. For c5 = 0.5 and h = 2.5 the result
  // is -0.25 psi + 0.25 Dpsi. With Dpsi the hopping term of psi, this equals psi - c5 (h psi -
  // Dpsi/2).
  chi = ZAM::Real(-neighbourCoeff[s]) * psi + ZAM::Real(0.5 * c5[s]) * Dpsi;
}

}  // namespace Veltra
