// Helpers of the STATIC_LIGHT_SPECTRUM tests and probe on a 4^3 x 8
// lattice: the records of point-sink propagators from two sources on slice
// 2 (hadron_meas_test_util.h stores them) and the measurement's entry as
// text, its gauge field stored as sl_gauge.
#ifndef VELTRA_TESTS_STATIC_LIGHT_SPEC_TEST_UTIL_H
#define VELTRA_TESTS_STATIC_LIGHT_SPEC_TEST_UTIL_H

#include <string>
#include <utility>
#include <vector>

#include "hadron_meas_test_util.h"

namespace slspectest {

const char* const kSrc1 = "1 2 3 2";
const char* const kSrc2 = "3 2 0 2";

// A point-sink propagator's record from t_srce on slice 2.
inline spectest::Record recordAt(const std::string& t_srce,
                                 const std::string& source = "POINT_SOURCE") {
  spectest::Record r;
  r.source_type = source;
  r.t_srce = t_srce;
  r.t_source = 2;
  return r;
}

// The entry of the flags (the body of Param after its version) and pairs;
// extra follows NamedObject.
inline std::string entry(const std::string& flags,
                         const std::vector<std::pair<std::string, std::string>>& pairs,
                         int version = 1, const std::string& extra = "") {
  std::string e = "<elem><Name>STATIC_LIGHT_SPECTRUM</Name><Param><version>" +
                  std::to_string(version) + "</version>" + flags +
                  "</Param><NamedObject><gauge_id>sl_gauge</gauge_id><sink_pairs>";
  for (const auto& p : pairs)
    e += "<elem><first_id>" + p.first + "</first_id><second_id>" + p.second +
         "</second_id></elem>";
  return e + "</sink_pairs></NamedObject>" + extra + "</elem>";
}
// Every flag set, and none.
const char* const kAll =
    "<MesonP>true</MesonP><BaryonP>true</BaryonP><MesonPot>true</MesonPot>"
    "<BaryonPot>true</BaryonPot>";
const char* const kNone =
    "<MesonP>false</MesonP><BaryonP>false</BaryonP><MesonPot>false</MesonPot>"
    "<BaryonPot>false</BaryonPot>";

}  // namespace slspectest

#endif
