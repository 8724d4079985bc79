// The VORN read map: reads a lattice record file into a new named object,
// the function chosen by the object type named in the input.
//
// TheVORNReadObjFuncMap  the process-wide FunctionMap (made on first use)
//     from a type name to a reader called as (object_id, file, serpar).
// VORNReadObjCallMapEnv::registerAll()  fills it once; later calls return
//     true at once. Keys, in the order inserted:
//       "LatticePropagator", "LatticePropagatorF", "LatticePropagatorD",
//       "LatticeFermion", "Multi1dLatticeColorMatrix", "EigenInfo".
// The value stored is always double precision: LatticePropagator,
// LatticeFermion, multi1d<LatticeColorMatrix> of 4 fields, EigenInfo.
//
// Each reader (collective) is the lattice-record reader of its form in
// lib/io and the creation of the object under object_id with the file's
// file XML and a record's XML.
// Field readers: readFieldFile (vorn_qprop_io.h) of the first record, then
// the object is created. A record in single or double precision is
// converted to the precision the key names (none or D: double, bit for bit
// from a double record; F: through single precision, so only the float
// images of the numbers are kept), then held in double. The gauge-field
// reader is readGauge (vorn_gauge_io.h): only a record of four
// colour-matrix fields, whose links it checks as every gauge-file reader
// does (a link not finite or not unitary to the precision of the record
// ends the job, naming it).
// EigenInfo reader: readEigenInfo (vorn_eigen_info_io.h), the object
// created once the file is open and before any record is read; the record
// sequence of vorn_eigen_info_io.h (printed "Read N" "Evals " and
// "Eval[i] = value" on ZARIR::cout). Its file XML is the file's, its record
// XML that of the eigenvalue record.
//
// Failures: the file reader's (a file it cannot open, a record of another
// kind, count or precision than asked, or of a precision other than D or F,
// a bad checksum: each ends the job with code 1). An id already held throws
// "NamedObjectMap::create : duplicate id = ID\n" (field readers after the
// whole file was read, the EigenInfo reader before any record); the old
// object stays as it was. An EigenInfo record XML without a readable n_vec
// prints "Caught Exception while reading XML: " and the text, a negative
// n_vec "VORNReadEigenInfo: n_vec = N in file F is negative"; both end the
// job through ZAM::fatal.
#ifndef VELTRA_VORN_READ_OBJ_FUNCMAP_H
#define VELTRA_VORN_READ_OBJ_FUNCMAP_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_vornio.h"

namespace Veltra {

namespace VORNReadObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace VORNReadObjCallMapEnv

typedef SingletonHolder<FunctionMap<
    VORNReadObjCallMapEnv::DumbDisambiguator, void, std::string,
    MakeTypelist<const std::string&, const std::string&, ZAM::ZAM_serialparallel_t>::Result>>
    TheVORNReadObjFuncMap;

}  // namespace Veltra

#endif
