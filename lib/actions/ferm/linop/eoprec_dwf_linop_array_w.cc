// The even-odd preconditioned Shamir domain-wall operator (see
// eoprec_dwf_linop_array_w.h).
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"

#include <cmath>

#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

// Applies the Schur complement of the domain-wall operator on the odd sites, along with its
// separate diagonal, inverse and hopping blocks. The constructor derives all coefficient tables
// once. hoppingPasses leaves the even-site detour in scratch1, and a last pass over the odd sites
// joins it to the diagonal term. applyNorm2 and applyAxpyNorm2 run that last pass in blocks, so
// the solver's sums are taken while each block is fresh. Scratch fields, slice pointers and sums
// are members shared by these calls, so calls on one object must not overlap.
typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> A;

// Ends the job unless v is a number other than zero.
template <class... Context>
void requireNonZero(double v, const char* what, const Context&... context) {
  // The test is negated so that NaN, which compares false, ends the job as well.
  if (!(std::fabs(v) > 0))
    ZAM::fatal("EvenOddPrecDWLinOpArray: ", what, " must not be zero but is ", v, " (",
               context..., ")");
}

}  // namespace

EvenOddPrecDWLinOpArray::EvenOddPrecDWLinOpArray(Handle<WilsonTypeFermState> state,
                                                 const ZAM::Real& WilsonMass_,
                                                 const ZAM::Real& m_q_, int N5_,
                                                 const AnisoParam_t& aniso)
    : WilsonMass(WilsonMass_), m_q(m_q_), a5(1.0), N5(N5_) {
  if (N5 < 2) ZAM::fatal("EvenOddPrecDWLinOpArray: N5 = ", N5, " must be at least 2");
  D.create(state, N5, aniso);
  const double ff = anisoFactor(aniso);
  const double wm = toDouble(WilsonMass), m = toDouble(m_q), a = toDouble(a5);
  // With a5 = 1, ff = 1 and WilsonMass = 1.8 this is 1 + (1 + 3 - 1.8) = 3.2. It is checked before
  // the next step divides by its power.
  const double c = 1 + a * (1 + 3 * ff - wm);
  requireNonZero(c, "InvTwoKappa = 1 + a5 (1 + 3 ff - WilsonMass)", "WilsonMass = ", wm);
  const double d = 1 + m / std::pow(c, N5);
  requireNonZero(d, "1 + m_q / InvTwoKappa^N5", "m_q = ", m, ", N5 = ", N5);
  InvTwoKappa = c;
  TwoKappa = 1 / c;
  Kappa = toDouble(TwoKappa) / 2;
  invDfactor = 1 / d;
  // Both values are read back from the members, so the inverse tables agree with what those hold
  // after conversion to Real.
  const double k = toDouble(TwoKappa), f = toDouble(invDfactor);
  diagonalBlock = dwf_sites::shamir(N5, c, m);
  inverse = dwf_sites::InverseCoefficients(N5, k, f, m, 1.0);
  // The factor -1/2 of the hopping block is folded into this second table, which saves
  // hoppingPasses a separate scaling pass.
  inverseOfHalf = dwf_sites::InverseCoefficients(N5, k, f, m, -0.5);
  out.resize(N5);
  in.resize(N5);
  added.resize(N5);
  residual.resize(N5);
  sums.resize(N5);
  scratch1.resize(N5);
  scratch2.resize(N5);
}

namespace {

// The start of checkerboard cb of every slice of f.
template <class P, class F>
void boards(std::vector<P>& p, F& f, int cb) {
  // Checkerboard 1 follows checkerboard 0 in each slice: with 32 sites on the node it starts 24 *
  // 16 = 384 doubles in.
  const std::size_t half = static_cast<std::size_t>(ZAM::Layout::sitesOnNode() / 2);
  for (std::size_t s = 0; s < p.size(); ++s)
    p[s] = reinterpret_cast<P>(f[static_cast<int>(s)].getF()) + 24 * half * cb;
}

}  // namespace

// Writes the diagonal block on checkerboard cb, joined with -1/2 of add when that is given. For an
// isign other than PLUS or MINUS chi still gets its N5 slices, but no site is written and the
// result is false.
bool EvenOddPrecDWLinOpArray::diagonalPass(A& chi, const A& psi, PlusMinus isign, int cb,
                                           const A* add) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign != PLUS && isign != MINUS) return false;
  boards(out, chi, cb);
  boards(in, psi, cb);
  if (add) boards(added, *add, cb);
  dwf_sites::diagonal(N5, ZAM::Layout::sitesOnNode() / 2, out.data(), in.data(), isign == PLUS,
                      diagonalBlock, add ? added.data() : nullptr, -0.5);
  return true;
}

// The table k decides whether the plain inverse or the inverse of -1/2 psi is formed; isign is
// treated as in diagonalPass.
bool EvenOddPrecDWLinOpArray::inversePass(A& chi, const A& psi, PlusMinus isign, int cb,
                                          const dwf_sites::InverseCoefficients& k) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign != PLUS && isign != MINUS) return false;
  boards(out, chi, cb);
  boards(in, psi, cb);
  dwf_sites::diagonalInverse(N5, ZAM::Layout::sitesOnNode() / 2, out.data(), in.data(),
                             isign == PLUS, k);
  return true;
}

void EvenOddPrecDWLinOpArray::hoppingPasses(const A& psi, PlusMinus isign) const {
  // scratch1 = D_eo psi (even), scratch2 = A_ee^-1 (-1/2 scratch1) (even),
  // scratch1 = D_oe scratch2 (odd).
  D.apply(scratch1, psi, isign, 0);
  // The result needs its own field, because scratch1 is the input here and the target of the next
  // hopping pass.
  inversePass(scratch2, scratch1, isign, 0, inverseOfHalf);
  D.apply(scratch1, scratch2, isign, 1);
}

void EvenOddPrecDWLinOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  // chi = A_oo psi - (-1/2 scratch1) (odd).
  hoppingPasses(psi, isign);
  diagonalPass(chi, psi, isign, 1, &scratch1);
  // The boundary condition comes last, as the diagonal pass has just rewritten the odd sites.
  getFermBC().modifyF(chi, ZAM::rb[1]);
}

// ---- The solver's steps in the last pass ---------------------------------------

bool EvenOddPrecDWLinOpArray::fusesCGSteps() const {
  // The block passes never call modifyF, so fusing is offered only for this kind of boundary
  // condition.
  return dynamic_cast<const LinkOnlyFermBC<T>*>(&getFermBC()) != nullptr;
}

// Calls step(i0, i1) once all N5 slices of a block are finished; hoppingPasses must have filled
// scratch1 beforehand.
template <class Step>
void EvenOddPrecDWLinOpArray::lastPassInBlocks(A& chi, const A& psi, PlusMinus isign,
                                               Step step) const {
  if (chi.size() != N5) chi.resize(N5);
  boards(out, chi, 1);
  boards(in, psi, 1);
  boards(added, scratch1, 1);
  const int half = ZAM::Layout::sitesOnNode() / 2;
  // Lengths and offsets of the sums count four colour vectors a site, so 16 odd sites give 64.
  for (ZAM::Lsum2Carry& c : sums) c.start(4 * half);
  dwf_sites::forEachBlock(half, [&](int i0, int i1) {
    dwf_sites::couple(N5, i0, i1, out.data(), in.data(), isign == PLUS, diagonalBlock,
                      added.data(), -0.5);
    step(i0, i1);
  });
}

double EvenOddPrecDWLinOpArray::totalOfSums() const {
  double v = 0;
  // The slices are summed locally first, leaving one global sum, which every node has to join.
  for (const ZAM::Lsum2Carry& c : sums) v += c.total();
  ZAM::Internal::globalSumArray(&v, 1);
  return v;
}

double EvenOddPrecDWLinOpArray::applyNorm2(A& chi, const A& psi, PlusMinus isign) const {
  // The block pass knows only PLUS and MINUS; other values go through operator() and a separate
  // norm.
  if (isign != PLUS && isign != MINUS) {
    (*this)(chi, psi, isign);
    return toDouble(ZAM::norm2(chi, ZAM::rb[1]));
  }
  hoppingPasses(psi, isign);
  lastPassInBlocks(chi, psi, isign, [&](int i0, int i1) {
    // For i0 = 64 the sum continues at vector 256 while the data start at double 1536.
    for (int s = 0; s < N5; ++s) sums[s].add(4 * i0, out[s] + 24L * i0, 4 * (i1 - i0));
  });
  return totalOfSums();
}

double EvenOddPrecDWLinOpArray::applyAxpyNorm2(A& r, const ZAM::Real& a, A& work, const A& psi,
                                               PlusMinus isign) const {
  if (isign != PLUS && isign != MINUS) {
    (*this)(work, psi, isign);
    double v = 0;
    // The node sums are collected over the slices before the single global sum below.
    for (int s = 0; s < N5; ++s) v += ZAM::nodeAxpyNorm2(r[s], a, work[s], r[s], ZAM::rb[1]);
    ZAM::Internal::globalSumArray(&v, 1);
    return v;
  }
  hoppingPasses(psi, isign);
  // r is not resized here, so it must already have N5 slices.
  boards(residual, r, 1);
  const double scale = toDouble(a);
  lastPassInBlocks(work, psi, isign, [&](int i0, int i1) {
    for (int s = 0; s < N5; ++s) {
      double* z = residual[s] + 24L * i0;
      // z is both input and output: r becomes a * out + r, and its norm is summed in the same
      // sweep. work is left holding the operator applied to psi.
      sums[s].axpyAdd(4 * i0, z, &scale, out[s] + 24L * i0, z, 4 * (i1 - i0));
    }
  });
  return totalOfSums();
}

void EvenOddPrecDWLinOpArray::applyDiag(A& chi, const A& psi, PlusMinus isign, int cb) const {
  diagonalPass(chi, psi, isign, cb, nullptr);
}

void EvenOddPrecDWLinOpArray::applyDiagInv(A& chi, const A& psi, PlusMinus isign,
                                           int cb) const {
  inversePass(chi, psi, isign, cb, inverse);
}

void EvenOddPrecDWLinOpArray::applyOffDiag(A& chi, const A& psi, PlusMinus isign,
                                           int cb) const {
  D.apply(chi, psi, isign, cb);
  const ZAM::Real mhalf(-0.5);
  // Only the target checkerboard is scaled, so the other half of chi is not multiplied.
  for (int s = 0; s < N5; ++s) chi[s][ZAM::rb[cb]] *= mhalf;
}

void EvenOddPrecDWLinOpArray::applyDerivOffDiag(LinkFields& dU, const A& chi, const A& psi,
                                                PlusMinus isign, int cb) const {
  D.deriv(dU, chi, psi, isign, cb);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] *= ZAM::Real(-0.5);
}

unsigned long EvenOddPrecDWLinOpArray::halfSites() const {
  return static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
}
unsigned long EvenOddPrecDWLinOpArray::diagFlops() const {
  // For N5 = 8 this is 48 * 8 + 24 = 408 a site.
  return halfSites() * (48UL * N5 + 24);
}
unsigned long EvenOddPrecDWLinOpArray::hoppingFlops() const {
  return halfSites() * 1344UL * N5;
}
unsigned long EvenOddPrecDWLinOpArray::evenEvenInvNFlops() const {
  // For N5 = 8 this is 120 * 8 - 96 = 864 a site.
  return halfSites() * (120UL * N5 - 96);
}
unsigned long EvenOddPrecDWLinOpArray::nFlops() const {
  // The last term adds one operation for each of the 24 doubles of a site in every slice.
  return oddEvenNFlops() + evenEvenInvNFlops() + evenOddNFlops() + oddOddNFlops() +
         24UL * N5 * halfSites();
}

// Ends the job whatever the arguments are.
void EvenOddPrecDWLinOpArray::Dminus(T&, const T&, PlusMinus, int) const {
  ZAM::fatal("Dminus not implemented");
}

}  // namespace Veltra
