// The asqtad action (see asqtad_fermact_s.h).
#include "actions/ferm/fermacts/asqtad_fermact_s.h"

#include <sstream>

#include "actions/ferm/fermstates/asqtad_state.h"
#include "actions/ferm/linop/asqtad_links_s.h"
#include "util/gauge/stag_phases_s.h"

namespace Veltra {

namespace {

void requirePositive(const char* name, double v) {
  if (v > 0) return;  // false for NaN too
  std::ostringstream os;
  os << "AsqtadFermAct: " << name << " = " << v << " must be positive";
  ZAM::fatal(os.str());
}

}  // namespace

// Mass is tested before u0, so when both are bad the message names Mass.
void requireValidAsqtadParams(const AsqtadFermActParams& params) {
  requirePositive("Mass", params.Mass);
  requirePositive("u0", params.u0);
}

AsqtadFermAct::AsqtadFermAct(const Handle<Creator>& cfs, const AsqtadFermActParams& params)
    : cfs_(cfs), params_(params) {
  requireValidAsqtadParams(params_);
}

FermState<StaggeredFermion_t, LinkFields, LinkFields>* AsqtadFermAct::createState(
    const LinkFields& u) const {
  // Work on a copy: the boundary condition and the phases are written into the links in place, and
  // u belongs to the caller.
  LinkFields v(u.size());
  for (int mu = 0; mu < u.size(); ++mu) v[mu] = u[mu];
  getFermBC().modify(v);
  // The phases go in before the smearing below, so the fat and triple links are built from links
  // that already carry both the boundary condition and the phases. Applying either one again to
  // fat or tri would count it twice.
  for (int mu = 0; mu < ZAM::Nd; ++mu) v[mu] *= StagPhases::alpha(mu);

  const ZAM::Real u0(params_.u0);
  LinkFields fat(ZAM::Nd), tri(ZAM::Nd);
  Fat7_Links(v, fat, u0);
  Triple_Links(v, tri, u0);
  // The state gets the modified thin links v, not u, along with both smeared sets. The caller owns
  // the returned object.
  return new AsqtadConnectState(cfs_->getFermBC(), v, fat, tri);
}

AsqtadLinOp* AsqtadFermAct::linOp(StateHandle state) const {
  return new AsqtadLinOp(state.cast<AsqtadConnectStateBase>(), params_.Mass);
}

AsqtadMdagM* AsqtadFermAct::lMdagM(StateHandle state) const {
  return new AsqtadMdagM(state.cast<AsqtadConnectStateBase>(), params_.Mass);
}

}  // namespace Veltra
