// Helpers of the fermion-state tests on 4^4: the fixture with a random
// field, creators, states and stout parameters made from XML, links after a
// BC, and the BC groups the tests use.
#ifndef VELTRA_TESTS_FERMSTATE_TEST_UTIL_H
#define VELTRA_TESTS_FERMSTATE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/fermstates/stout_fermstate.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "states_test_util.h"
#include "util/gauge/stout_utils.h"

namespace fermstatetest {

using namespace statestest;
using Veltra::CreateWilsonTypeFermState;
using Veltra::Handle;
using Veltra::LinkFields;
using Veltra::StoutFermStateParams;
using Veltra::WilsonTypeFermState;

// Sets the 4^4 layout and registers the creators, which the reader needs before it can look up a
// key. Test XML passes through creatorOf to a creator, and stateOf applies that creator to a gauge
// field. The BC strings and stoutGroup supply the inner XML for creatorOf.
struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::CreateFermStateEnv::registerAll();
  }
};

// Lattice4 is a base, so its constructor has set the layout before the member u is filled.
class FermStates : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(71);
};

// The creator of a fermion action element with `inner` content.
inline Handle<CreateWilsonTypeFermState> creatorOf(const std::string& inner) {
  auto xml = xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::CreateFermStateEnv::reader(*xml, "/FermionAction");
}
inline Handle<WilsonTypeFermState> stateOf(const Handle<CreateWilsonTypeFermState>& c,
                                           const Gauge& u) {
  return Handle<WilsonTypeFermState>((*c)(u));
}
inline StoutFermStateParams paramsOf(const std::string& inner) {
  auto xml = xmlOf("<S>" + inner + "</S>");
  return StoutFermStateParams(*xml, "/S");
}
// Works on a copy, so v keeps the original links for comparison.
inline Gauge modified(const Veltra::BoundCond<LinkFields, LinkFields>& bc, const Gauge& v) {
  Gauge w = v;
  bc.modify(w);
  return w;
}

const char antiperiodic[] = "<boundary>1 1 1 -1</boundary>";
// With L = 4 the links of directions 0, 1 and 2 turn by pi/8, pi/16 and pi/4; direction 3 gets
// only the sign on its last slice.
const char twisted[] =
    "<FermionBC><FermBC>TWISTED_FERMBC</FermBC><boundary>1 1 1 -1</boundary>"
    "<phases_by_pi>0.5 0.25 1</phases_by_pi><phases_dir>0 1 2</phases_dir></FermionBC>";
// Decay direction 3 with loop_extent 1 zeroes fermions on slices 0 and 3, half of the 256 sites.
const char nonpert[] =
    "<FermionBC><FermBC>SCHROEDINGER_NONPERT_FERMBC</FermBC><SchrPhiMult>1</SchrPhiMult>"
    "<decay_dir>3</decay_dir><loop_extent>1</loop_extent><theta>0.1 0.2 0.3</theta></FermionBC>";
// bc stands inside the FermState element, not beside it; an empty bc leaves the group without a
// boundary condition.
inline std::string stoutGroup(const std::string& kind, const std::string& bc, int n_smear,
                       const std::string& extra = "") {
  return "<FermState><Name>" + kind + "</Name>" + bc + "<rho>0.12</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear>" + extra + "</FermState>";
}

}  // namespace fermstatetest

#endif
