// OverlapStateInfo: where an overlap fermion state takes the low eigenpairs
// of the hermitian Wilson operator H_w from, or, without them, the interval
// of |H_w| on which the approximation of the sign function must hold.
//
// Modes, by NWilsVec:
//   0        interval mode: ApproxMin (default 0) and ApproxMax (default 8);
//   > 0 with the group Eig    load mode: NWilsVec pairs from the eigenvector
//            files that the EigenIO_t group describes;
//   > 0 with the group Ritz   compute mode: the pairs to be computed with
//            the Ritz parameters (its eleven fields RsdR, RsdA, RsdZero,
//            ProjApsiP, Ndummy, GammaFactor, MaxKS, MaxCG, MinKSIter,
//            MaxKSIter, Nrenorm, all required; Neig is set to NWilsVec).
// No version tag. In interval mode Eig and Ritz are not read; otherwise the
// interval tags are not read and both ends are 0.
//
// A declared record (core/param_record.h):
// read(xml, path, info)  collective: overwrites info from the children of
//     the element at path and marks it read. Ends the job (code 1) with
//     "Caught exception : " and the text for an unreadable NWilsVec,
//     ApproxMin or ApproxMax; "Caught exception: " and the text for an
//     unreadable Ritz group; "OverlapStateInfo: NWilsVec = N must not be
//     negative"; "Cannot specify both Eig and Ritz " when both stand there
//     once; "Must specify either Eig for loadable eigenvalues or Ritz
//     Parameters for compuing eigenvalues" when neither stands there
//     exactly once. An unreadable Eig group ends the job in its reader; a
//     missing element at path passes to the caller.
// write(xml, path, info)  NWilsVec, then the mode's fields (ApproxMin and
//     ApproxMax, or Eig, or Ritz), inside an element `path` unless path is
//     "."; a record read back gives the same record.
// Accessors (each ends the job with "OverlapStateInfo not inited" on a
// record that was never read): getNWilsVec; loadEigVec (load mode);
// computeEigVec (compute mode); getEigIO ("No loadable Eigenvalues. No
// eigen_io member " outside load mode); getRitzParams ("Eigenvalues should
// not be computed. No Ritz Member" outside compute mode); getApproxMin,
// getApproxMax.
#ifndef VELTRA_OVERLAP_STATE_INFO_H
#define VELTRA_OVERLAP_STATE_INFO_H

#include <string>

#include "core/param_record.h"
#include "io/eigen_io.h"
#include "zam.h"

namespace Veltra {

class OverlapStateInfo {
 public:
  OverlapStateInfo() = default;

  static const RecordLayout<OverlapStateInfo>& layout();

  int getNWilsVec() const;
  bool loadEigVec() const;
  bool computeEigVec() const;
  const EigenIO_t& getEigIO() const;
  const RitzParams_t& getRitzParams() const;
  const ZAM::Real& getApproxMin() const;
  const ZAM::Real& getApproxMax() const;

 private:
  void checkInited() const;

  bool inited = false;
  ZAM::Real approxMin = 0.0;
  ZAM::Real approxMax = 0.0;
  int NWilsVec = 0;
  bool loadEig = false;
  EigenIO_t eigen_io;
  RitzParams_t ritzParams;
};

VELTRA_RECORD_IO(OverlapStateInfo)

}  // namespace Veltra

#endif
