// The YONT read map: reads a file of the predecessor program into a new
// named object, the function chosen by the object type named in the input.
//
// TheYONTReadObjFuncMap  the process-wide FunctionMap (made on first use)
//     from a type name to a reader called as (object_id, file).
// YONTReadObjCallMapEnv::registerAll()  fills it once; later calls return
//     true at once. Keys, in the order inserted:
//       "LatticePropagator"          a YONT propagator file (yont_qprop_io.h)
//       "Multi1dLatticeColorMatrix"  a YONT gauge file, 4 fields (yont_io.h)
// Each reader (collective) reads the whole file, then creates the object
// under object_id with the file XML <YONT/> (these files carry no XML) and
// the record XML the file reader gives: <yont_prop><Kappa>..</Kappa>
// </yont_prop> for a propagator, the header as the group yont for a gauge
// field. An id already held throws "NamedObjectMap::create : duplicate id
// = ID\n" after the read, leaving the old object as it was; the file
// readers' own failures end the job there.
#ifndef VELTRA_YONT_READ_OBJ_FUNCMAP_H
#define VELTRA_YONT_READ_OBJ_FUNCMAP_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

namespace YONTReadObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace YONTReadObjCallMapEnv

typedef SingletonHolder<FunctionMap<YONTReadObjCallMapEnv::DumbDisambiguator, void, std::string,
                                    MakeTypelist<const std::string&, const std::string&>::Result>>
    TheYONTReadObjFuncMap;

}  // namespace Veltra

#endif
