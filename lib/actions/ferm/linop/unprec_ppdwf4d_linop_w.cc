// The four-dimensional effective operator of the even-odd preconditioned
// domain-wall-like actions (see unprec_ppdwf4d_linop_w.h).
#include "actions/ferm/linop/unprec_ppdwf4d_linop_w.h"

namespace Veltra {

namespace {

// dst = a - b on the sites of sub, slice by slice.
template <class T>
void differenceOn(ZAM::multi1d<T>& dst, const ZAM::OrderedSubset& sub, const ZAM::multi1d<T>& a,
                  const ZAM::multi1d<T>& b) {
  for (int s = 0; s < a.size(); ++s) dst[s][sub] = a[s] - b[s];
}

}  // namespace

template <class T, class P, class Q>
void UnprecPPDWF4DLinOp<T, P, Q>::operator()(T& chi, const T& psi, PlusMinus isign) const {
  const ZAM::OrderedSubset& even = ZAM::rb[0];
  const ZAM::OrderedSubset& odd = ZAM::rb[1];
  const int n5 = D->size();
  ZAM::multi1d<T> h = dwf4d_detail::source(psi, n5), x(n5), c(n5), t1(n5), t2(n5), t3(n5),
                  t4(n5);
  SystemSolverResults_t res;
  if (isign != MINUS) {
    // x = PV^-1 c, c = D h.
    D->unprecLinOp(c, h, PLUS);
    x = c;
    PV->evenEvenInvLinOp(t1, c, PLUS);
    PV->oddEvenLinOp(t2, t1, PLUS);
    ZAM::multi1d<T> b(n5);
    differenceOn(b, odd, c, t2);
    (*PV)(h, b, MINUS);
    res = InvCG2(*PV, h, x, invParam.RsdCG, invParam.MaxCG);
    PV->evenOddLinOp(t3, x, PLUS);
    differenceOn(t4, even, c, t3);
    PV->evenEvenInvLinOp(x, t4, PLUS);
  } else {
    // h = (PV^dag)^-1 c, c = h on entry; then x = D^dag h.
    c = h;
    PV->evenEvenInvLinOp(t1, c, MINUS);
    PV->oddEvenLinOp(t2, t1, MINUS);
    ZAM::multi1d<T> r(n5), y(n5);
    differenceOn(r, odd, c, t2);
    for (int s = 0; s < n5; ++s) y[s][odd] = ZAM::zero;
    res = InvCG2(*PV, r, y, invParam.RsdCG, invParam.MaxCG);
    (*PV)(h, y, PLUS);
    PV->evenOddLinOp(t3, h, MINUS);
    differenceOn(t4, even, c, t3);
    PV->evenEvenInvLinOp(h, t4, MINUS);
    D->unprecLinOp(x, h, MINUS);
  }
  dwf4d_detail::requireConverged(res, invParam.MaxCG);
  dwf4d_detail::slice0(chi, x);
}

template class UnprecPPDWF4DLinOp<ZAM::LatticeFermion, LinkFields, LinkFields>;

}  // namespace Veltra
