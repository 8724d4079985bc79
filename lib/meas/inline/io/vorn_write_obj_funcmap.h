// The VORN write map: writes a named object, with the file XML and record
// XML it carries, as a lattice record file; the function is chosen by the
// object type named in the input.
//
// TheVORNWriteObjFuncMap  the process-wide FunctionMap (made on first use)
//     from a type name to a writer called as (object_id, file, volfmt,
//     serpar).
// VORNWriteObjCallMapEnv::registerAll()  fills it once; later calls return
//     true at once. Keys, in the order inserted, with the value written and
//     the precision of its record:
//       "LatticePropagator", "LatticePropagatorF", "LatticePropagatorD",
//       "LatticeFermion", "EigenInfo", "LatticeStaggeredPropagator",
//       "LatticeStaggeredPropagatorF", "LatticeStaggeredPropagatorD",
//       "Multi1dLatticeColorMatrix", "Multi1dLatticeColorMatrixF",
//       "Multi1dLatticeColorMatrixD"
//     (F single precision, D or no letter double).
//
// Every writer (collective) fetches the object first, so an absent id
// ("NamedObjectMap::get : unknown id = ID\n") or an object of another type
// (std::bad_cast) creates no file, and then calls the lattice-record
// writer of its form in lib/io with the object's file XML (an existing
// file is replaced, in the volume format):
//   a field    writeFieldFile (vorn_qprop_io.h): one record with the
//              object's record XML;
//   a gauge field (an array of colour-matrix fields)  writeGaugeRecordFile
//              (vorn_gauge_io.h): one record of all its fields, and one of
//              four fields also carries the ILDG records, with the file
//              name as its logical file name;
//   an EigenInfo  writeEigenInfo (vorn_eigen_info_io.h): the record
//              sequence of the largest eigenvalue (record XML
//              <NumElem><n_vec>N</n_vec></NumElem>), the N eigenvalues (the
//              object's record XML) and the N eigenvectors (each
//              <dummy_record_xml/>); an EigenInfo whose eigenvalue and
//              eigenvector counts differ is refused before any file is made
//              ("VORNWriteEigenInfo: the object holds N eigenvalues but M
//              eigenvectors; a file of it could not be read back").
//
// The file writer's state is tested after the file is opened, after each
// record and before the file is closed (RecordFileWriter,
// vorn_record_file.h): a record it refused (an empty array, for instance)
// throws "lattice record file F: record K was not written\n", so a failed
// write is never taken for a success. Failures inside the file writer (a
// file that cannot be created, a failing write) end the job there, with
// code 1.
#ifndef VELTRA_VORN_WRITE_OBJ_FUNCMAP_H
#define VELTRA_VORN_WRITE_OBJ_FUNCMAP_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_vornio.h"

namespace Veltra {

namespace VORNWriteObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace VORNWriteObjCallMapEnv

typedef SingletonHolder<
    FunctionMap<VORNWriteObjCallMapEnv::DumbDisambiguator, void, std::string,
                MakeTypelist<const std::string&, const std::string&, ZAM::ZAM_volfmt_t,
                             ZAM::ZAM_serialparallel_t>::Result>>
    TheVORNWriteObjFuncMap;

}  // namespace Veltra

#endif
