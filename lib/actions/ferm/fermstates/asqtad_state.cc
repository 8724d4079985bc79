// The asqtad state (see asqtad_state.h).
#include "actions/ferm/fermstates/asqtad_state.h"

#include "staggered_sites.h"

namespace Veltra {

AsqtadConnectState::AsqtadConnectState(const Handle<StaggeredFermBC>& fbc, const LinkFields& u,
                                       const LinkFields& fat, const LinkFields& tri)
    : fbc_(fbc), u_(u), fat_(fat), tri_(tri), fatBack_(ZAM::Nd), triBack_(ZAM::Nd) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    // The backward links are the adjoints of the forward ones moved along mu: one shift for the
    // fat links, three in a row for tri_.
    fatBack_[mu] = ZAM::shift(adj(fat_[mu]), ZAM::BACKWARD, mu);
    ZAM::LatticeColorMatrix t = ZAM::shift(adj(tri_[mu]), ZAM::BACKWARD, mu);
    ZAM::LatticeColorMatrix t2 = ZAM::shift(t, ZAM::BACKWARD, mu);
    triBack_[mu] = ZAM::shift(t2, ZAM::BACKWARD, mu);
  }

  using namespace staggered_detail;
  // The order matters, since the index in the packing loop selects a set by position: forward fat
  // and tri first, then the two backward ones.
  const LinkFields* sets[4] = {&fat_, &tri_, &fatBack_, &triBack_};
  const size_t V = static_cast<size_t>(ZAM::Layout::sitesOnNode());
  packed_.resize(V * kTerms * kLinkDoubles);
  for (int k = 0; k < kTerms; ++k) {
    // Fat and tri alternate within a direction, and the forward terms come before the backward
    // ones. So k = 5 is tri_ in direction 2, and k = 13 is triBack_ in the same direction.
    const int mu = (k % 8) / 2;
    const double* m =
        reinterpret_cast<const double*>(&(*sets[(k < 8 ? 0 : 2) + k % 2])[mu].elem(0));
    for (size_t j = 0; j < V; ++j) {
      const double* from = m + kLinkDoubles * j;
      // The site is the outer index, so all terms of one site lie next to each other.
      double* to = &packed_[(kTerms * j + k) * kLinkDoubles];
      for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) {
          // Rows and columns are swapped without conjugation: the element of row 0, column 2 moves
          // from doubles 4 and 5 to 12 and 13.
          to[6 * c + 2 * i] = from[6 * i + 2 * c];
          to[6 * c + 2 * i + 1] = from[6 * i + 2 * c + 1];
        }
    }
  }
}

}  // namespace Veltra
