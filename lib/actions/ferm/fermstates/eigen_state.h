// EigenConnectState: the fermion state of the four-dimensional
// partial-fraction overlap action. Its links are a copy of the given ones
// with the fermion BC's modify applied; besides them it names, by id, an
// EigenInfo of the named-object map (low eigenpairs of the hermitian
// Wilson operator). The pairs are not copied: they are looked up in the map
// at every request, so a replaced object is seen by later requests.
//
// EigenConnectState(fbc, u)      no id: prints "Calling EigenConnectState
//     constructor with no IDs"; getNEig() 0.
// EigenConnectState(fbc, u, id)  prints "Creating EigenConnectState using
//     eigen_info_id :" and the id; getNEig() is the number of eigenvalues
//     the EigenInfo under id holds now. An id the map does not hold throws
//     "NamedObjectMap::get : unknown id = ID\n"; an object of another type
//     throws std::bad_cast.
// getEigVal(), getEigVec()  with getNEig() > 0 the map's own arrays of the
//     EigenInfo under the id (by reference; the lookups fail as above),
//     otherwise empty arrays.
// getLinks(), getBC(), getFermBC() as for every fermion state (the BC
// shared with the caller).
#ifndef VELTRA_EIGEN_STATE_H
#define VELTRA_EIGEN_STATE_H

#include <string>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "io/eigen_info.h"

namespace Veltra {

class EigenConnectState : public LinksFermState<ZAM::LatticeFermion> {
 public:
  EigenConnectState(const Handle<BC>& fbc, const LinkFields& u);
  EigenConnectState(const Handle<BC>& fbc, const LinkFields& u, const std::string& eigen_info_id);
  ~EigenConnectState() override {}

  int getNEig() const { return NEig; }
  const std::string& getEigenInfoId() const { return eigen_info_id; }
  const ZAM::multi1d<ZAM::Real>& getEigVal() const;
  const ZAM::multi1d<ZAM::LatticeFermion>& getEigVec() const;

 private:
  const EigenInfo& info() const;

  std::string eigen_info_id;
  int NEig = 0;
  ZAM::multi1d<ZAM::LatticeFermion> eigVec;
  ZAM::multi1d<ZAM::Real> eigVal;
};

}  // namespace Veltra

#endif
