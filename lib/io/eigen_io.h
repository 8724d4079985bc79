// Stored eigenpairs of the hermitian Wilson operator for the overlap
// fermions: where they are kept, the eigensolver parameters, and the file
// set of one lattice record file per pair.
//
// The three parameter groups are declared records (core/param_record.h),
// read(xml, path, r) and write(xml, path, r) as their layouts give them,
// also as members of other records.
// EigenIO_t            eigen_filefmt (EigenVecType, TRELVO when the element
//                      is absent), eigen_file_stem, eigen_volfmt.
//   read(xml, path, io)  the group at path; eigen_filefmt is read when
//                      exactly one such element stands there, otherwise
//                      TRELVO. A text error, the group's own lookup
//                      included, prints "Caught exception " and the text
//                      and ends the job through ZAM::fatal with "Exiting".
//   write(xml, path, io) the group path: eigen_filefmt, eigen_file_stem,
//                      eigen_volfmt (the enumerations by name).
// RitzParams_t         Neig, RsdR, RsdA, RsdZero, ProjApsiP, Ndummy,
//                      GammaFactor, MaxKS, MaxCG, MinKSIter, MaxKSIter,
//                      Nrenorm (all zero, ProjApsiP false, when
//                      default-constructed).
//   read(xml, path, p)   every element required, read in that order; Neig
//                      must be at least 1. A text error, the lookup
//                      included, prints "Caught Exception " and the text
//                      and ends the job through ZAM::fatal with "Exiting".
//   write(xml, path, p)  the group path with the twelve in that order.
//   ritzFieldsLayout()   the eleven fields after Neig alone (RsdR ..
//                      Nrenorm, in order, each required), for groups that
//                      hold them without Neig; failures pass to the caller.
// VeltraWilsonRitz_t   the header of every eigenvector file: version (kept
//                      as read), fermact (the FermionAction element as XML
//                      text), state_info (the StateInfo element as XML
//                      text), nrow, seed, ritz_params, cfg, eigen_io.
//   read(xml, path, h)   Param/version, Param/FermionAction (its printed
//                      element), Param/nrow, Param/rng/Seed (a list of elem,
//                      at least four; the first four are the limbs),
//                      RitzParams, Cfg, StateInfo (its printed element when
//                      exactly one stands there, else an empty StateInfo
//                      element) and Eigen. A text error, the lookup
//                      included, prints "Caught exception " and the text
//                      and ends the job through ZAM::fatal with "Exiting ".
//   write(xml, path, h)  path holding Param (version, the stored
//                      FermionAction element, nrow, rng/Seed), RitzParams,
//                      Cfg, the stored StateInfo element, Eigen; a
//                      FermionAction or StateInfo text that does not parse
//                      prints "Caught exception : " and the text and ends
//                      the job. Written and read back, a header gives the
//                      same header.
//
// The file set (format TRELVO): pair i in the lattice record file
// indexedName(eigen_file_stem, i) (stem_000, stem_001, ...), file XML
// WilsonRitzEigen holding InputParams (the header), lambda_hi and Neig_file
// (1); record 1 the eigenvalue (a one-element Real array, record XML
// record_eval/eval_num = i), record 2 the eigenvector (record XML
// record_evec/evec_num = i).
//
// writeEigen(header, lambda, eigv, lambda_hi, serpar)
//     writes pairs 0 .. Neig-1 (Neig of header.ritz_params) in the volume
//     format eigen_io.eigen_volfmt, replacing existing files, printing
//     "Opening eigenvector file: " and each name. A format other than
//     TRELVO ("Writing Eigenvectors only supported in Trelvo format"),
//     arrays shorter than Neig and a record the file refused ("writeEigen:
//     error writing file F", RecordFileWriter of vorn_record_file.h) end
//     the job.
// readEigenPair(lambda, eig_index, eigv, file, serpar, file_xml)
//     prints "Attempting to read from " and the name, reads both records,
//     file_xml on the file XML; eig_index is the stored pair number. A
//     missing eval_num or evec_num ("Caught exception reading eval_num "
//     and the text), or two that differ ("Eval num and evec_num are
//     different"), ends the job, the fatal line ending " (file F)"; so do
//     the fatal lines of readEigen and readEigenYont below, each naming
//     the file it was reading.
// readEigen(header, lambda, eigv, lambda_hi, stem, count, serpar)
//     reads pairs 0 .. count-1 of the set; the header and lambda_hi come
//     from the first file. When the header stores fewer pairs (Neig) than
//     count, prints "Requested C eigenpairs but only N were computed. Will
//     only read N pairs" and reads N; otherwise header Neig becomes count.
//     lambda and eigv are resized to the number read. A stored pair number
//     that is not its position ("Error: index and eig_index dont match lo
//     = i eig_index = n") or an unreadable header or lambda_hi ends the
//     job. count 0 (or less) touches nothing.
// readEigenYont(lambda, eigv, lambda_hi, count, stem)
//     the predecessor layout: stem + ".xml" holding /Eigenvalues/lambda_lo
//     and lambda_hi, and one YONT fermion file per eigenvector
//     (indexedName(stem, i)). A count other than the number of eigenvalues
//     stored ("Mismatch in no of low eigenvalues. Neig = C but read N")
//     ends the job, as does an unreadable file.
// Every function is collective; messages come from the primary node.
#ifndef VELTRA_EIGEN_IO_H
#define VELTRA_EIGEN_IO_H

#include <string>

#include "core/enum_io/enum_eigenvectype_io.h"
#include "core/enum_io/enum_volfmt_io.h"
#include "core/param_record.h"
#include "io/cfg_io.h"
#include "zam.h"

namespace Veltra {

struct EigenIO_t {
  EigenVecType eigen_filefmt = EVEC_TYPE_TRELVO;
  std::string eigen_file_stem;
  ZAM::ZAM_volfmt_t eigen_volfmt = ZAM::ZAM_SINGLEFILE;
  static const RecordLayout<EigenIO_t>& layout();
};
VELTRA_RECORD_IO(EigenIO_t)

struct RitzParams_t {
  int Neig = 0;
  ZAM::Real RsdR = 0.0;
  ZAM::Real RsdA = 0.0;
  ZAM::Real RsdZero = 0.0;
  bool ProjApsiP = false;
  int Ndummy = 0;
  ZAM::Real GammaFactor = 0.0;
  int MaxKS = 0;
  int MinKSIter = 0;
  int MaxKSIter = 0;
  int MaxCG = 0;
  int Nrenorm = 0;
  static const RecordLayout<RitzParams_t>& layout();
};
VELTRA_RECORD_IO(RitzParams_t)

const RecordLayout<RitzParams_t>& ritzFieldsLayout();

struct VeltraWilsonRitz_t {
  int version = 0;
  std::string fermact;
  std::string state_info;
  ZAM::multi1d<int> nrow;
  ZAM::Seed seed;
  RitzParams_t ritz_params;
  Cfg_t cfg;
  EigenIO_t eigen_io;
  static const RecordLayout<VeltraWilsonRitz_t>& layout();
};
VELTRA_RECORD_IO(VeltraWilsonRitz_t)

void writeEigen(const VeltraWilsonRitz_t& header, const ZAM::multi1d<ZAM::Real>& lambda,
                const ZAM::multi1d<ZAM::LatticeFermion>& eigv, const ZAM::Real& lambda_hi,
                ZAM::ZAM_serialparallel_t serpar);
void readEigenPair(ZAM::Real& lambda, int& eig_index, ZAM::LatticeFermion& eigv,
                   const std::string& file, ZAM::ZAM_serialparallel_t serpar,
                   ZAM::XMLReader& file_xml);
void readEigen(VeltraWilsonRitz_t& header, ZAM::multi1d<ZAM::Real>& lambda,
               ZAM::multi1d<ZAM::LatticeFermion>& eigv, ZAM::Real& lambda_hi,
               const std::string& stem, int count, ZAM::ZAM_serialparallel_t serpar);
void readEigenYont(ZAM::multi1d<ZAM::Real>& lambda, ZAM::multi1d<ZAM::LatticeFermion>& eigv,
                   ZAM::Real& lambda_hi, int count, const std::string& stem);

}  // namespace Veltra

#endif
