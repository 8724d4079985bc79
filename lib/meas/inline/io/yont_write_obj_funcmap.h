// The YONT write map: writes a named object as a file of the predecessor
// program, the function chosen by the object type named in the input.
//
// TheYONTWriteObjFuncMap  the process-wide FunctionMap (made on first use)
//     from a type name to a writer called as (object_id, file, j_decay,
//     t_start, t_end).
// YONTWriteObjCallMapEnv::registerAll()  fills it once; later calls return
//     true at once. Keys, in the order inserted:
//   "LatticePropagator"  the whole propagator (writeYontQprop,
//       yont_qprop_io.h), whatever the three integers say, with its hopping
//       parameter: the Kappa of the object's record XML, or else the kappa
//       0.5 / (4 + Mass) of its Mass (each must stand there exactly once;
//       kappaOfRecordXML, yont_qprop_io.h). A record XML with neither
//       gives kappa 0 and the warning "YONTWriteLatProp: the record XML of
//       ID holds no Kappa and no Mass: the file is written with kappa 0"; an
//       ambiguous one throws "YONTWriteLatProp: the record XML of ID holds
//       N Kappa elements, so the kappa of the file is unknown\n" (or "N
//       Mass elements") and no file is made.
//   "Multi1dLatticeColorMatrix"  a YONT gauge file of the time slices
//       t_start..t_end along j_decay (writeYontTrunc, yont_io.h: wrapping
//       past the last slice when t_start > t_end), under a default header.
// The object's file and record XML do not otherwise reach the file. An
// absent id throws "NamedObjectMap::get : unknown id = ID\n", an object of
// another type std::bad_cast, both before any file is made; the file
// writers' own failures (a slice range they refuse, a file they cannot
// write) end the job there.
#ifndef VELTRA_YONT_WRITE_OBJ_FUNCMAP_H
#define VELTRA_YONT_WRITE_OBJ_FUNCMAP_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

namespace YONTWriteObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace YONTWriteObjCallMapEnv

typedef SingletonHolder<
    FunctionMap<YONTWriteObjCallMapEnv::DumbDisambiguator, void, std::string,
                MakeTypelist<const std::string&, const std::string&, int, int, int>::Result>>
    TheYONTWriteObjFuncMap;

}  // namespace Veltra

#endif
