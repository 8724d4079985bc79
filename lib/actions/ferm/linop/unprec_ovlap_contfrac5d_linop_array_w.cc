// The unpreconditioned continued-fraction overlap operators (see
// unprec_ovlap_contfrac5d_linop_array_w.h).
#include "actions/ferm/linop/unprec_ovlap_contfrac5d_linop_array_w.h"

#include "actions/ferm/linop/lwldslash_base_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {
// Applies three forms of one operator that couples neighbouring slices, each row combining a
// kernel application on its own slice with the slices beside it. The hermitian and non-hermitian
// applications fill the rows below the last, write the last row, then call lowModes, which adds to
// rows already written and leaves in r the start of the final kernel argument. The Pauli-Villars
// form stops after the bulk rows and an identity row. The passes write the mutable fields tmp, t2
// and r, so calls on one object must not overlap.
const ZAM::GammaConst<ZAM::Ns, 15> g5;

PlusMinus opposite(PlusMinus isign) { return isign == PLUS ? MINUS : PLUS; }
double sliceSign(int s) { return s % 2 == 0 ? 1.0 : -1.0; }
}  // namespace

UnprecOvlapContFrac5DBase::UnprecOvlapContFrac5DBase(const char* owner,
                                                     const UnprecOvlapContFrac5DData& data)
    : d(data) {
  // Every form reads alpha[N5-2] and psi[N5-2], and the last slice carries
  // c_{N5-1} = +1 only for an odd N5.
  if (d.N5 < 3 || d.N5 % 2 == 0) ZAM::fatal(owner, ": N5 = ", d.N5, " must be odd and at least 3");
  // Alpha sits between neighbouring slices and beta on the slices: N5 = 5 needs 4 couplings and 5
  // weights.
  if (d.alpha.size() != d.N5 - 1 || d.beta.size() != d.N5)
    ZAM::fatal(owner, ": ", d.alpha.size(), " couplings and ", d.beta.size(),
               " weights do not fit N5 = ", d.N5);
  if (d.NEig < 0 || d.EigVec.size() != d.NEig || d.EigValFunc.size() != d.NEig)
    ZAM::fatal(owner, ": ", d.EigVec.size(), " eigenvectors and ", d.EigValFunc.size(),
               " eigenvalue signs do not fit NEig = ", d.NEig);
}

double UnprecOvlapContFrac5DBase::massFactor() const {
  const double m = toDouble(d.m_q);
  // For example, m_q = 0.5 gives 1.5 / 0.5 = 3, and m_q = 0 gives 1.
  return (1 + m) / (1 - m);
}

// Row s reads psi[s - 1] after chi[s - 1] has been written, so chi and psi must be different
// arrays. The last row is left untouched for the caller to assign.
void UnprecOvlapContFrac5DBase::hermitianBulk(A& chi, const A& psi, bool coupleLast) const {
  const int n = d.N5;
  const double scale = toDouble(d.scale_fac);
  for (int s = 0; s < n - 1; ++s) {
    (*d.M)(tmp, psi[s], PLUS);
    const ZAM::Real k(sliceSign(s) * toDouble(d.beta[s]) * scale);
    if (s < n - 2 || coupleLast)
      chi[s] = d.alpha[s] * psi[s + 1] + k * (g5 * tmp);
    else
      chi[s] = k * (g5 * tmp);
    if (s > 0) chi[s] += d.alpha[s - 1] * psi[s - 1];
  }
}

// Both rows must already hold their unprojected couplings, because this only adds corrections.
// With up = a, a psi[N5-1] plus a (-P psi[N5-1]) becomes a Q psi[N5-1].
void UnprecOvlapContFrac5DBase::lowModes(A& chi, const A& psi, double up, double down) const {
  // r starts from zero whatever NEig is: the last kernel term adds
  // psi[N5-1] to it.
  r = ZAM::zero;
  const int last = d.N5 - 1, prev = d.N5 - 2;
  if (d.NEig == 0) return;
  const ZAM::Real realDown(down);
  for (int j = 0; j < d.NEig; ++j) {
    const ZAM::LatticeFermion& v = d.EigVec[j];
    const ZAM::Complex a = ZAM::innerProduct(v, psi[last]);
    r -= a * v;
    chi[last] += (d.EigValFunc[j] * a) * v;
    const ZAM::Complex b = ZAM::innerProduct(v, psi[prev]);
    chi[last] -= (realDown * b) * v;
  }
  // This waits until the loop has summed every mode into r, so a single update serves the whole
  // projection.
  chi[prev] += ZAM::Real(up) * r;
}

void UnprecOvlapContFrac5DBase::kernelForce(LinkFields& dU, const A& chi, const A& psi,
                                            PlusMinus isign, int n,
                                            const char* projectionRefusal) const {
  if (isign != PLUS && isign != MINUS) ZAM::fatal("unknown case");
  if (d.NEig > 0) ZAM::fatal(projectionRefusal);
  dU.resize(ZAM::Nd);
  // The loop accumulates with +=, so dU must start from zero after the resize.
  zeroForce(dU);
  const double scale = toDouble(d.scale_fac);
  LinkFields slice;
  for (int s = 0; s < n; ++s) {
    const ZAM::Real k(sliceSign(s) * toDouble(d.beta[s]) * scale);
    if (isign == PLUS) {
      // Since k is real and g5 hermitian, k g5 can move from the kernel onto chi, leaving a plain
      // kernel derivative.
      t2 = k * (g5 * chi[s]);
      d.M->deriv(slice, t2, psi[s], PLUS);
    } else {
      // The adjoint of g5 M is M^dag g5, so here the factor acts on psi instead.
      t2 = k * (g5 * psi[s]);
      d.M->deriv(slice, chi[s], t2, MINUS);
    }
    dU += slice;
  }
  getFermBC().zero(dU);
}

// ---- Hermitian form --------------------------------------------------------------------------
UnprecOvlapContFrac5DLinOpArray::UnprecOvlapContFrac5DLinOpArray(
    const UnprecOvlapContFrac5DData& data)
    : UnprecOvlapContFrac5DBase("UnprecOvlapContFrac5DLinOpArray", data) {}

void UnprecOvlapContFrac5DLinOpArray::operator()(A& chi, const A& psi, PlusMinus) const {
  const int n = d.N5, last = n - 1;
  if (chi.size() != n) chi.resize(n);
  hermitianBulk(chi, psi, true);
  chi[last] = d.alpha[last - 1] * psi[last - 1] + ZAM::Real(massFactor()) * (g5 * psi[last]);
  const double a = toDouble(d.alpha[last - 1]);
  lowModes(chi, psi, a, a);
  if (!d.isLastZeroP) {
    // r held -P psi[last], so adding psi[last] gives Q psi[last], or psi[last] itself without low
    // modes. One kernel application then covers the projected term.
    r += psi[last];
    (*d.M)(tmp, r, PLUS);
    chi[last] += (d.beta[last] * d.scale_fac) * (g5 * tmp);
  }
  getFermBC().modifyF(chi);
}

void UnprecOvlapContFrac5DLinOpArray::deriv(LinkFields& dU, const A& chi, const A& psi,
                                            PlusMinus isign) const {
  // For N5 = 5 this sums slices 0 to 3 when isLastZeroP is set, otherwise 0 to 4.
  kernelForce(dU, chi, psi, isign, d.isLastZeroP ? d.N5 - 1 : d.N5,
              "contfrac5d deriv - projection not supported");
}

// ---- Non-hermitian form ----------------------------------------------------------------------
UnprecOvlapContFrac5DNonHermOpArray::UnprecOvlapContFrac5DNonHermOpArray(
    const UnprecOvlapContFrac5DData& data)
    : UnprecOvlapContFrac5DBase("UnprecOvlapContFrac5DNonHermOpArray", data) {}

void UnprecOvlapContFrac5DNonHermOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  const int n = d.N5, last = n - 1;
  if (chi.size() != n) chi.resize(n);
  const double scale = toDouble(d.scale_fac);
  // The coupling of row s to slice s+1 is -alpha[s] for PLUS, that of row
  // s+1 to slice s +alpha[s]; MINUS exchanges the signs.
  const double up = isign == PLUS ? -1.0 : 1.0;
  // The alternating sign goes into the kernel's isign, so k carries no sliceSign: for PLUS, slices
  // 0, 1, 2 use PLUS, MINUS, PLUS.
  for (int s = 0; s < last; ++s) {
    (*d.M)(tmp, psi[s], s % 2 == 0 ? isign : opposite(isign));
    const ZAM::Real k(toDouble(d.beta[s]) * scale);
    chi[s] = ZAM::Real(up * toDouble(d.alpha[s])) * psi[s + 1] + k * tmp;
    if (s > 0) chi[s] += ZAM::Real(-up * toDouble(d.alpha[s - 1])) * psi[s - 1];
  }
  const double a = toDouble(d.alpha[last - 1]);
  chi[last] = ZAM::Real(-up * a) * psi[last - 1] + ZAM::Real(massFactor()) * psi[last];
  // The two arguments repeat the signs of the couplings just written; a mismatch would add the
  // projected part instead of removing it.
  lowModes(chi, psi, up * a, -up * a);
  if (toDouble(d.beta[last]) != 0) {
    r += psi[last];
    (*d.M)(tmp, r, isign);
    chi[last] += (d.beta[last] * d.scale_fac) * tmp;
  }
}

// ---- Pauli-Villars form ----------------------------------------------------------------------
UnprecOvlapContFrac5DPVLinOpArray::UnprecOvlapContFrac5DPVLinOpArray(
    const UnprecOvlapContFrac5DData& data)
    : UnprecOvlapContFrac5DBase("UnprecOvlapContFrac5DPVLinOpArray", data) {}

void UnprecOvlapContFrac5DPVLinOpArray::operator()(A& chi, const A& psi, PlusMinus) const {
  const int n = d.N5;
  if (chi.size() != n) chi.resize(n);
  hermitianBulk(chi, psi, false);
  chi[n - 1] = psi[n - 1];
  if (d.NEig > 0) ZAM::fatal("project in contfrac5d PV not supported");
  getFermBC().modifyF(chi);
}

void UnprecOvlapContFrac5DPVLinOpArray::deriv(LinkFields& dU, const A& chi, const A& psi,
                                              PlusMinus isign) const {
  // The last row is the identity and does not depend on the links, so the sum stops at slice N5-2.
  kernelForce(dU, chi, psi, isign, d.N5 - 1, "project in contfrac5d PV not supported");
}

}  // namespace Veltra
