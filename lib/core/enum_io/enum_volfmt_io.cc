// String map of the volume format ZAM::ZAM_volfmt_t, filled during static
// initialisation (see enum_volfmt_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
#include "core/enum_io/enum_volfmt_io.h"

namespace Veltra {

namespace ZAMVolfmtEnv {

const std::string typeIDString = "ZAM_volfmt_t";

bool registerAll() {
  return registerEnumPairs<ZAM::ZAM_volfmt_t>({{"SINGLEFILE", ZAM::ZAM_SINGLEFILE},
                                               {"MULTIFILE", ZAM::ZAM_MULTIFILE},
                                               {"PARTFILE", ZAM::ZAM_PARTFILE}});
}

bool registered = registerAll();

}  // namespace ZAMVolfmtEnv

}  // namespace Veltra
