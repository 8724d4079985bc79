// The asqtad hopping term (see asqtad_dslash.h). Only the one-step shifts
// of the field are used: the three-hop forward field is the one-hop one
// shifted twice more, and the backward products are formed with the
// state's cached backward links.
#include "actions/ferm/linop/asqtad_dslash.h"

namespace Veltra {

void ZAMStaggeredDslash::apply(T& chi, const T& psi, PlusMinus isign, int cb) const {
  const ZAM::OrderedSubset& s = ZAM::rb[cb];
  const LinkFields& fat = state_->getFatLinks();
  const LinkFields& tri = state_->getTripleLinks();
  const LinkFields& fatBack = state_->getFatLinksBack();
  const LinkFields& triBack = state_->getTripleLinksBack();

  T t1, t2, t3;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    t1 = ZAM::shift(psi, ZAM::FORWARD, mu);
    if (mu == 0)
      chi[s] = fat[mu] * t1;
    else
      chi[s] += fat[mu] * t1;
    t2 = ZAM::shift(t1, ZAM::FORWARD, mu);
    t3 = ZAM::shift(t2, ZAM::FORWARD, mu);
    chi[s] += tri[mu] * t3;
  }
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    t1 = ZAM::shift(psi, ZAM::BACKWARD, mu);
    chi[s] -= fatBack[mu] * t1;
    t2 = ZAM::shift(t1, ZAM::BACKWARD, mu);
    t3 = ZAM::shift(t2, ZAM::BACKWARD, mu);
    chi[s] -= triBack[mu] * t3;
  }
  if (isign == MINUS) chi[s] = -chi;
}

}  // namespace Veltra
