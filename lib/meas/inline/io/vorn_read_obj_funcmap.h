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
// Field readers (collective): open the file (its file XML), read its first
// record, close the file, then create the object under object_id with the
// record's data and the file's file XML and the record's XML. A record in
// single or double precision is converted to the precision the key names
// (none or D: double, bit for bit from a double record; F: through single
// precision, so only the float images of the numbers are kept), then held
// in double. The gauge-field reader takes only a record of four
// colour-matrix fields, whose links it checks as every gauge-file reader
// does (readGauge, vorn_gauge_io.h: a link not finite or not unitary to
// the precision of the record ends the job, naming it).
// EigenInfo reader (collective): creates the object first, then reads the
// record sequence of vorn_write_obj_funcmap.h: the largest eigenvalue with
// the count n_vec in its record XML (/NumElem/n_vec), the n_vec eigenvalues
// (printed "Read N" "Evals " and "Eval[i] = value" on ZARIR::cout) and
// n_vec eigenvector records. Its file XML is the file's, its record XML
// that of the eigenvalue record.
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
