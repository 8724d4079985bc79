// String map of the enumeration OverlapInnerSolverType, filled during static
// initialisation (see enum_overlap_inner_solver_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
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

}  // namespace Veltra
