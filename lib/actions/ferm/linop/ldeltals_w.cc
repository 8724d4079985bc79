// The Delta-L operator (see ldeltals_w.h).
#include "actions/ferm/linop/ldeltals_w.h"

namespace Veltra {

void lDeltaLs::operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                          PlusMinus) const {
  using namespace ZAM;
  typedef GammaConst<Ns, 15> G5;
  const Real two(2.0), one(1.0), quarter(0.25);
  LatticeFermion t1, t2, t3;
  (*D)(t1, psi, PLUS);
  t2 = G5() * (two * t1 - one * psi);  // eps psi
  (*D)(t1, t2, PLUS);
  t3 = G5() * (two * t1 - one * t2);  // eps eps psi
  chi = quarter * (psi - t3);
}

}  // namespace Veltra
