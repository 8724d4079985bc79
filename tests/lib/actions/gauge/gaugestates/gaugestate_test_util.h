// Helpers of the gauge-state tests on 4^4: the fixture with a random field,
// creators and states made from XML, BC groups and stout groups.
#ifndef VELTRA_TESTS_GAUGESTATE_TEST_UTIL_H
#define VELTRA_TESTS_GAUGESTATE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "actions/gauge/gaugestates/stout_gaugestate.h"
#include "states_test_util.h"
#include "util/gauge/stout_utils.h"

namespace gaugestatetest {

using namespace statestest;
using Veltra::CreateGaugeStateLinks;
using Veltra::Handle;
using Veltra::LinkFields;
typedef Veltra::GaugeState<LinkFields, LinkFields> State;

// As a base of the fixture it sets the layout and registers the creators before the member u is
// built.
struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::CreateGaugeStateEnv::registerAll();
  }
};

class GaugeStates : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(61);
};

// The creator the registry's reader makes of an element with `inner`.
inline Handle<CreateGaugeStateLinks> creatorOf(const std::string& inner) {
  // inner must be a complete element, such as the GaugeState group that stout returns; the reader
  // is given the path of the Param around it.
  auto xml = xmlOf("<Param>" + inner + "</Param>");
  return Veltra::CreateGaugeStateEnv::reader(*xml, "/Param");
}
// Applies the creator to u and keeps the resulting state in a Handle.
inline Handle<State> stateOf(const Handle<CreateGaugeStateLinks>& c, const Gauge& u) {
  return Handle<State>((*c)(u));
}

// The factor is -1 in direction 3 and 1 elsewhere, which on 4^4 flips the sign of the direction-3
// links at x_3 = 3.
const char antiperiodic[] =
    "<GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary><elem><re>1</re><im>0</im></elem><elem><re>1</"
    "re>"
    "<im>0</im></elem><elem><re>1</re><im>0</im></elem><elem><re>-1</re><im>0</im></elem></"
    "boundary>"
    "</GaugeBC>";
const char nonpert[] =
    "<GaugeBC><Name>SCHROEDINGER_NONPERT_GAUGEBC</Name><SchrPhiMult>1</SchrPhiMult>"
    "<decay_dir>3</decay_dir><loop_extent>1</loop_extent></GaugeBC>";
// bc is a whole GaugeBC group, for example antiperiodic or nonpert above, and goes in unchanged.
// extra is appended after n_smear, inside the GaugeState element; rho is fixed at 0.1.
inline std::string stout(const std::string& bc, int n_smear, const std::string& extra = "") {
  return "<GaugeState><Name>STOUT_GAUGE_STATE</Name>" + bc + "<rho>0.1</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear>" + extra + "</GaugeState>";
}

}  // namespace gaugestatetest

#endif
