// The eigenvector fermion state (see eigen_state.h).
#include "actions/ferm/fermstates/eigen_state.h"

#include "core/named_objmap.h"

namespace Veltra {

// Each constructor copies the links into the base and then applies the boundary condition to that
// copy, leaving the caller's links alone. NEig, fixed at construction, decides whether the
// eigenpair accessors go through info() to the named-object map or return the state's own empty
// arrays.
EigenConnectState::EigenConnectState(const Handle<BC>& fbc_, const LinkFields& u)
    : LinksFermState<ZAM::LatticeFermion>(fbc_, u) {
  ZARIR::cout << "Calling EigenConnectState constructor with no IDs" << std::endl;
  fbc->modify(links);
}

EigenConnectState::EigenConnectState(const Handle<BC>& fbc_, const LinkFields& u,
                                     const std::string& id)
    : LinksFermState<ZAM::LatticeFermion>(fbc_, u), eigen_info_id(id) {
  fbc->modify(links);
  ZARIR::cout << "Creating EigenConnectState using eigen_info_id :" << eigen_info_id
              << std::endl;
  // Counted once: if the object under the id is replaced later, NEig keeps the old count while the
  // accessors return the new arrays.
  NEig = info().getEvalues().size();
}

const EigenInfo& EigenConnectState::info() const {
  return TheNamedObjMap::Instance().getData<EigenInfo>(eigen_info_id);
}

const ZAM::multi1d<ZAM::Real>& EigenConnectState::getEigVal() const {
  return NEig != 0 ? info().getEvalues() : eigVal;
}

const ZAM::multi1d<ZAM::LatticeFermion>& EigenConnectState::getEigVec() const {
  return NEig != 0 ? info().getEvectors() : eigVec;
}

}  // namespace Veltra
