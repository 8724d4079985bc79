// String map of the enumeration OverlapInnerSolverType, filled during static
// initialisation, and its XML reader and writer (see enum_overlap_inner_solver_io.h).
#include "core/enum_io/enum_overlap_inner_solver_io.h"

namespace Veltra {

namespace OverlapInnerSolverTypeEnv {

bool registerAll() {
  bool success = true;
  success &= theOverlapInnerSolverTypeMap::Instance().registerPair("SINGLE_PASS", OVERLAP_INNER_CG_SINGLE_PASS);
  success &= theOverlapInnerSolverTypeMap::Instance().registerPair("DOUBLE_PASS", OVERLAP_INNER_CG_DOUBLE_PASS);
  return success;
}

const std::string typeIDString = "OverlapInnerSolverType";
bool registered = registerAll();

}  // namespace OverlapInnerSolverTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, OverlapInnerSolverType& t) {
  theOverlapInnerSolverTypeMap::Instance().read(OverlapInnerSolverTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const OverlapInnerSolverType& t) {
  theOverlapInnerSolverTypeMap::Instance().write(OverlapInnerSolverTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
