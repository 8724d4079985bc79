// String map of the enumeration OverlapInnerSolverType, filled during static
// initialisation, and its XML reader and writer (see enum_overlap_inner_solver_io.h).
#include "core/enum_io/enum_overlap_inner_solver_io.h"

namespace Veltra {

namespace OverlapInnerSolverTypeEnv {

const std::string typeIDString = "OverlapInnerSolverType";

bool registerAll() {
  return registerEnumPairs<OverlapInnerSolverType>({{"SINGLE_PASS", OVERLAP_INNER_CG_SINGLE_PASS},
                                                    {"DOUBLE_PASS", OVERLAP_INNER_CG_DOUBLE_PASS}});
}

bool registered = registerAll();

}  // namespace OverlapInnerSolverTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, OverlapInnerSolverType& t) {
  readEnum(OverlapInnerSolverTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const OverlapInnerSolverType& t) {
  writeEnum(OverlapInnerSolverTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
