// The unpreconditioned HT continued-fraction operator (see
// unprec_ht_contfrac5d_linop_array_w.h).
#include "actions/ferm/linop/unprec_ht_contfrac5d_linop_array_w.h"

#include "actions/ferm/linop/unprec_dwftransf_linop_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"

namespace Veltra {

namespace {

// Applies a matrix that is tridiagonal in the slice index and has four-dimensional operators as
// entries. The constructor folds signs and scales into kernel and mf; operator() then loops over
// the rows below the last and treats the last row separately. Both values of isign share this path
// and differ only in msign, while t1 and t2 are overwritten from term to term.
typedef ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> G5;

const char kName[] = "UnprecHTContFrac5DLinOpArray";

}  // namespace

UnprecHTContFrac5DLinOpArray::UnprecHTContFrac5DLinOpArray(
    Handle<WilsonTypeFermState> state, const ZAM::Real& OverMass, const ZAM::Real& m_q, int N5_,
    const ZAM::multi1d<ZAM::Real>& alpha_, const ZAM::multi1d<ZAM::Real>& beta,
    const ZAM::Real& b5, const ZAM::Real& c5, bool isLastZeroP_)
    : N5(N5_), isLastZeroP(isLastZeroP_), alpha(alpha_) {
  ZARIR::cout << "LinOp isLastZeroP = " << isLastZeroP << std::endl;
  if (N5 < 2) ZAM::fatal(kName, ": N5 = ", N5, " must be at least 2");
  if (alpha.size() != N5 - 1 || beta.size() != N5)
    ZAM::fatal(kName, ": alpha has ", alpha.size(), " and beta ", beta.size(),
               " entries, not N5 - 1 and N5 (N5 = ", N5, ")");
  const ZAM::Real bpc = b5 + c5;
  kernel.resize(N5);
  // For N5 = 4 the signs are +, -, +, +: the last slice keeps beta's own sign even at an odd
  // index.
  for (int s = 0; s < N5; ++s) kernel[s] = (s % 2 == 0 || s == N5 - 1 ? beta[s] : -beta[s]) * bpc;
  const double mq = toDouble(m_q);
  mf = (1 + mq) / (1 - mq);
  Handle<const LinearOperator<T>> Dw(new UnprecWilsonLinOp(state, -OverMass));
  M = Dw;
  denom = Handle<const LinearOperator<T>>(new UnprecDWFTransfDenLinOp(Dw, b5 - c5));
  fbc = state->getFermBC();
}

void UnprecHTContFrac5DLinOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  if (chi.size() != N5) chi.resize(N5);
  // Only the couplings change under the adjoint, so PLUS selects den^dag here and any other isign
  // selects den.
  const PlusMinus msign = isign == PLUS ? MINUS : PLUS;
  const G5 g5;
  for (int s = 0; s < N5 - 1; ++s) {
    (*M)(t1, psi[s], PLUS);
    chi[s] = kernel[s] * (g5 * t1);
    (*denom)(t1, psi[s + 1], msign);
    chi[s] += alpha[s] * t1;
    if (s > 0) {
      (*denom)(t1, psi[s - 1], msign);
      chi[s] += alpha[s - 1] * t1;
    }
  }
  const int last = N5 - 1;
  // As den^dag gamma5 equals gamma5 den, this term is hermitian and takes MINUS for either isign.
  t1 = g5 * psi[last];
  (*denom)(t2, t1, MINUS);
  chi[last] = mf * t2;
  (*denom)(t1, psi[last - 1], msign);
  chi[last] += alpha[last - 1] * t1;
  if (!isLastZeroP) {
    (*M)(t1, psi[last], PLUS);
    t2 = g5 * t1;
    chi[last] += kernel[last] * t2;
  }
  getFermBC().modifyF(chi);
}

}  // namespace Veltra
