// The asqtad state (see asqtad_state.h).
#include "actions/ferm/fermstates/asqtad_state.h"

namespace Veltra {

AsqtadConnectState::AsqtadConnectState(const Handle<StaggeredFermBC>& fbc, const LinkFields& u,
                                       const LinkFields& fat, const LinkFields& tri)
    : fbc_(fbc), u_(u), fat_(fat), tri_(tri), fatBack_(ZAM::Nd), triBack_(ZAM::Nd) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    fatBack_[mu] = ZAM::shift(adj(fat_[mu]), ZAM::BACKWARD, mu);
    ZAM::LatticeColorMatrix t = ZAM::shift(adj(tri_[mu]), ZAM::BACKWARD, mu);
    ZAM::LatticeColorMatrix t2 = ZAM::shift(t, ZAM::BACKWARD, mu);
    triBack_[mu] = ZAM::shift(t2, ZAM::BACKWARD, mu);
  }
}

}  // namespace Veltra
