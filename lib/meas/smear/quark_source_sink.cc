// The link smearing of the source and sink smearings (see
// quark_source_sink.h).
#include "meas/smear/quark_source_sink.h"

#include "meas/smear/smearing_groups.h"

namespace Veltra {

template <class T>
void QuarkSourceSink<T>::create(ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                const GroupXML_t& link_group) {
  linkSmear(u, link_group);
}

template class QuarkSourceSink<ZAM::LatticePropagator>;
template class QuarkSourceSink<ZAM::LatticeFermion>;

}  // namespace Veltra
