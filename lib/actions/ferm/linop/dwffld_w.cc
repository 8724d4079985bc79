// The domain-wall field transform (see dwffld_w.h).
#include "actions/ferm/linop/dwffld_w.h"

namespace Veltra {

// Builds each slice from its own minus half and the plus half of a cyclic neighbour.
void DwfFld(ZAM::multi1d<ZAM::LatticeFermion>& chi, const ZAM::multi1d<ZAM::LatticeFermion>& psi,
            PlusMinus isign) {
  if (isign != PLUS && isign != MINUS) ZAM::fatal("invalid option");
  const int n = psi.size();
  if (n < 1) ZAM::fatal("DwfFld: the field has no slices");
  chi.resize(n);
  // Going n - 1 forward is one slice back without a negative index: for n = 4, slice 0 reads slice
  // 3.
  const int step = isign == PLUS ? 1 : n - 1;
  for (int s = 0; s < n; ++s)
    chi[s] = ZAM::chiralProjectMinus(psi[s]) + ZAM::chiralProjectPlus(psi[(s + step) % n]);
}

}  // namespace Veltra
