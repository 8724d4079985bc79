// The even-odd HT continued-fraction operator (see
// eoprec_ht_contfrac5d_linop_array_w.h).
#include "actions/ferm/linop/eoprec_ht_contfrac5d_linop_array_w.h"

#include <cmath>

#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

typedef ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> G5;

const char kName[] = "EvenOddPrecHtContFrac5DLinOpArray";

void checkLength(const char* what, int length, int expected) {
  if (length != expected)
    ZAM::fatal(kName, ": ", what, " has ", length, " entries, not ", expected);
}

}  // namespace

EvenOddPrecHtContFrac5DLinOpArray::EvenOddPrecHtContFrac5DLinOpArray(
    Handle<WilsonTypeFermState> state, const ZAM::Real& m_q, const ZAM::Real& OverMass, int N5_,
    const ZAM::Real& scale_fac, const ZAM::multi1d<ZAM::Real>& alpha,
    const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& b5, const ZAM::Real& c5,
    bool isLastZeroP)
    : N5(N5_) {
  if (N5 < 2) ZAM::fatal(kName, ": N5 = ", N5, " must be at least 2");
  checkLength("alpha", alpha.size(), N5 - 1);
  checkLength("beta", beta.size(), N5);
  (void)isLastZeroP;  // beta[N5-1] is 0 then: the last kernel term drops out by itself
  D.create(state, N5);

  const double w0 = 4 - toDouble(OverMass);
  const double bpc = toDouble(b5) + toDouble(c5), bmc = toDouble(b5) - toDouble(c5);
  const double mq = toDouble(m_q), mf = (1 + mq) / (1 - mq);
  // The signed, scaled kernel weights; the sign alternates from slice 0 on
  // and must end on +1 (an odd N5).
  std::vector<double> bt(N5);
  double sign = 1;
  for (int s = 0; s < N5; ++s, sign = -sign)
    bt[s] = toDouble(beta[s]) * sign * toDouble(scale_fac) * bpc;
  if (sign > 0)
    ZARIR::cerr << "Something is wrong. At the end of this loop Hsign should be -ve" << std::endl;

  a.resize(N5);
  h.resize(N5);
  invPivot.resize(N5);
  at.resize(N5 - 1);
  hl.resize(N5 - 1);
  u.resize(N5 - 1);
  for (int s = 0; s < N5; ++s) {
    a[s] = bt[s] * w0;
    h[s] = -0.5 * bt[s];
  }
  for (int s = 0; s < N5 - 1; ++s) {
    at[s] = toDouble(alpha[s]) * (2 + bmc * w0);
    hl[s] = -0.5 * toDouble(alpha[s]) * bmc;
  }
  // The quark mass enters the last slice through mf den^dag gamma_5.
  a[N5 - 1] = mf * (2 + bmc * w0) + bt[N5 - 1] * w0;
  h[N5 - 1] = -0.5 * (mf * bmc + bt[N5 - 1]);

  // A = L diag(pivot gamma_5) L^T with unit lower bidiagonal L.
  double pivot = 0;
  for (int s = 0; s < N5; ++s) {
    const double as = toDouble(a[s]);
    pivot = s == 0 ? as : as - toDouble(at[s - 1]) * toDouble(at[s - 1]) / pivot;
    if (!(std::isfinite(pivot) && pivot != 0))
      ZAM::fatal(kName, ": zero pivot in the exact inverse: slice ", s, " has pivot ", pivot);
    invPivot[s] = 1 / pivot;
    if (s < N5 - 1) u[s] = toDouble(at[s]) / pivot;
  }

  // Zeroed once: the passes write one checkerboard, and the hopping term
  // reads only the other.
  for (A* f : {&scratch1, &scratch2}) {
    f->resize(N5);
    for (int s = 0; s < N5; ++s) (*f)[s] = ZAM::zero;
  }
}

void EvenOddPrecHtContFrac5DLinOpArray::chain(A& chi, const A& psi,
                                              const ZAM::multi1d<ZAM::Real>& d,
                                              const ZAM::multi1d<ZAM::Real>& l, int cb) const {
  const ZAM::OrderedSubset& on = ZAM::rb[cb];
  if (chi.size() != N5) chi.resize(N5);
  const G5 g5;
  chi[0][on] = l[0] * psi[1] + d[0] * (g5 * psi[0]);
  for (int s = 1; s < N5 - 1; ++s) {
    chi[s][on] = l[s - 1] * psi[s - 1] + d[s] * (g5 * psi[s]);
    chi[s][on] += l[s] * psi[s + 1];
  }
  chi[N5 - 1][on] = l[N5 - 2] * psi[N5 - 2] + d[N5 - 1] * (g5 * psi[N5 - 1]);
}

void EvenOddPrecHtContFrac5DLinOpArray::applyDiag(A& chi, const A& psi, PlusMinus,
                                                  int cb) const {
  chain(chi, psi, a, at, cb);
}

void EvenOddPrecHtContFrac5DLinOpArray::applyDiagInv(A& chi, const A& psi, PlusMinus,
                                                     int cb) const {
  const ZAM::OrderedSubset& on = ZAM::rb[cb];
  if (chi.size() != N5) chi.resize(N5);
  const G5 g5;
  // Forward: y = L^-1 psi, each y[s] scaled by its pivot once used.
  chi[0][on] = psi[0];
  for (int s = 1; s < N5; ++s) {
    chi[s][on] = psi[s] - u[s - 1] * (g5 * chi[s - 1]);
    chi[s - 1][on] = invPivot[s - 1] * (g5 * chi[s - 1]);
  }
  chi[N5 - 1][on] = invPivot[N5 - 1] * (g5 * chi[N5 - 1]);
  // Backward: x = L^-T y.
  for (int s = N5 - 2; s >= 0; --s) chi[s][on] = chi[s] - u[s] * (g5 * chi[s + 1]);
}

void EvenOddPrecHtContFrac5DLinOpArray::applyOffDiag(A& chi, const A& psi, PlusMinus isign,
                                                     int cb) const {
  if (isign == PLUS) {
    chain(scratch1, psi, h, hl, 1 - cb);
    D.apply(chi, scratch1, MINUS, cb);
  } else if (isign == MINUS) {
    D.apply(scratch1, psi, PLUS, cb);
    chain(chi, scratch1, h, hl, cb);
  } else {
    ZARIR::cerr << "Should never reach here. Isign is only 2 valued" << std::endl;
    ZAM::ZAM_abort(1);
  }
}

void EvenOddPrecHtContFrac5DLinOpArray::operator()(A& chi, const A& psi,
                                                   PlusMinus isign) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign == PLUS) {
    // A psi - D(-) H A^-1 D(-) H psi on the odd sites.
    chain(scratch1, psi, h, hl, 1);
    D.apply(scratch2, scratch1, MINUS, 0);
    applyDiagInv(scratch1, scratch2, isign, 0);
    chain(scratch2, scratch1, h, hl, 0);
    D.apply(scratch1, scratch2, MINUS, 1);
  } else if (isign == MINUS) {
    // A psi - H D(+) A^-1 H D(+) psi on the odd sites.
    D.apply(scratch1, psi, PLUS, 0);
    chain(scratch2, scratch1, h, hl, 0);
    applyDiagInv(scratch1, scratch2, isign, 0);
    D.apply(scratch2, scratch1, PLUS, 1);
    chain(scratch1, scratch2, h, hl, 1);
  } else {
    applyOffDiag(chi, psi, isign, 1);  // the message and the end of the job
  }
  applyDiag(chi, psi, isign, 1);
  for (int s = 0; s < N5; ++s) chi[s][ZAM::rb[1]] -= scratch1[s];
  getFermBC().modifyF(chi, ZAM::rb[1]);
}

void EvenOddPrecHtContFrac5DLinOpArray::applyDerivOffDiag(LinkFields&, const A&, const A&,
                                                          PlusMinus, int) const {
  ZAM::fatal("NOt yet implemented ");
}

namespace {
unsigned long halfSites() { return static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2); }
}  // namespace

unsigned long EvenOddPrecHtContFrac5DLinOpArray::evenEvenNFlops() const {
  return halfSites() * (120ul * N5 - 96);
}
unsigned long EvenOddPrecHtContFrac5DLinOpArray::evenOddNFlops() const {
  return halfSites() * (1440ul * N5 - 96);
}
unsigned long EvenOddPrecHtContFrac5DLinOpArray::evenEvenInvNFlops() const {
  return halfSites() * (120ul * N5 - 168);
}
unsigned long EvenOddPrecHtContFrac5DLinOpArray::nFlops() const {
  return oddEvenNFlops() + evenEvenInvNFlops() + evenOddNFlops() + oddOddNFlops() +
         24ul * N5 * halfSites();
}

}  // namespace Veltra
