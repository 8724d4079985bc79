// EigenInfo (eigen_info.h) as one lattice record file: the largest
// eigenvalue, the eigenvalues and the eigenvectors as a record sequence
//   1. <NumElem><n_vec>N</n_vec></NumElem>   one Real: the largest eigenvalue
//   2. the caller's record XML               the N eigenvalues
//   3.. <dummy_record_xml/>                  one LatticeFermion each: the N
//                                            eigenvectors in order
//
// writeEigenInfo(file_xml, record_xml, info, file, volfmt, serpar)
//     collective: an EigenInfo whose eigenvalue and eigenvector counts
//     differ, which no reader could read back, is refused before any file
//     is made: throws "VORNWriteEigenInfo: the object holds N eigenvalues
//     but M eigenvectors; a file of it could not be read back\n". Otherwise
//     creates the file (an existing one is replaced) in the volume format
//     with file_xml as its file XML and writes the sequence, the writer's
//     state tested as RecordFileWriter (vorn_record_file.h) does: a record
//     it refused (the empty eigenvalue array of an EigenInfo without
//     eigenpairs, for instance) throws "lattice record file F: record K was
//     not written\n".
// readEigenInfo(file_xml, record_xml, file, serpar, target)
//     collective: opens the file (file_xml on its file XML); then takes the
//     EigenInfo to fill from target(), called once, after the file opened
//     and before any record is read, so that a caller can make the object
//     there (an exception of target reaches the caller before any record
//     is read). Reads the sequence into it: the largest eigenvalue and the
//     count n_vec of its record XML (/NumElem/n_vec), the n_vec eigenvalues
//     (record_xml opened on their record's XML; printed "Read N" "Evals "
//     and "Eval[i] = value" on ZARIR::cout) and n_vec eigenvectors; closes
//     the file. A first record XML without a readable n_vec prints "Caught
//     Exception while reading XML: ", the text and " (file F)", a negative n_vec
//     "VORNReadEigenInfo: n_vec = N in file F is negative"; both end the job
//     through ZAM::fatal. The file reader's failures (a file it cannot
//     open, a record of another kind or count, a bad checksum) end the job
//     with code 1.
#ifndef VELTRA_VORN_EIGEN_INFO_IO_H
#define VELTRA_VORN_EIGEN_INFO_IO_H

#include <functional>
#include <string>

#include "io/eigen_info.h"
#include "zam_vornio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void writeEigenInfo(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const EigenInfo& info, const std::string& file, ZAM::ZAM_volfmt_t volfmt,
                    ZAM::ZAM_serialparallel_t serpar);

void readEigenInfo(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, const std::string& file,
                   ZAM::ZAM_serialparallel_t serpar, const std::function<EigenInfo&()>& target);

}  // namespace Veltra

#endif
