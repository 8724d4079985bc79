// The partial-fraction overlap action of the action tests and probes: its
// XML group (auxiliary Wilson action, antiperiodic in time) and the action
// made from it through the Wilson-type factory, its report swallowed.
#ifndef VELTRA_TESTS_OVERLAP_FERMACT_TEST_UTIL_H
#define VELTRA_TESTS_OVERLAP_FERMACT_TEST_UTIL_H

#include <sstream>
#include <string>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "overlap_test_util.h"
#include "states_test_util.h"

namespace overlapacttest {

using Veltra::Handle;
using Veltra::OvlapPartFrac4DFermAct;

// The action group: Mass, the degree and interval, the inner solve.
inline std::string group(double mass, double lo = 0.5, double hi = 8.5, int deg = 20,
                         const std::string& extra = "", double auxMass = 0.5) {
  std::ostringstream os;
  os.precision(17);
  os << "<FermAct>OVERLAP_PARTIAL_FRACTION_4D</FermAct><Mass>" << mass << "</Mass><RatPolyDeg>"
     << deg << "</RatPolyDeg><ApproxMin>" << lo << "</ApproxMin><ApproxMax>" << hi
     << "</ApproxMax><InnerSolve><MaxCG>3000</MaxCG><RsdCG>1e-11</RsdCG></InnerSolve>"
     << "<IsChiral>true</IsChiral>" << extra
     << "<AuxFermAct><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" << auxMass
     << "</Mass><boundary>1 1 1 -1</boundary></AuxFermAct><boundary>1 1 1 -1</boundary>";
  return os.str();
}

inline Handle<OvlapPartFrac4DFermAct> overlap(const std::string& g) {
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  Handle<OvlapPartFrac4DFermAct> a;
  statestest::coutOf([&] {
    a = Handle<OvlapPartFrac4DFermAct>(dynamic_cast<OvlapPartFrac4DFermAct*>(
        Veltra::TheWilsonTypeFermActFactory::Instance().createObject(
            "OVERLAP_PARTIAL_FRACTION_4D", *statestest::xmlOf("<FermionAction>" + g +
                                                              "</FermionAction>"),
            "/FermionAction")));
  });
  EXPECT_TRUE(a.operator->() != nullptr);
  return a;
}

}  // namespace overlapacttest

#endif
