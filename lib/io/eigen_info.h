// EigenInfo: an eigen-decomposition kept in the named-object map, as the
// eigenvalue measurements make it and the overlap actions and the object
// file measurements use it.
//
//  getEvalues()   the eigenvalues (multi1d<Real>), in the order of the
//                 eigenvectors;
//  getEvectors()  the eigenvectors (multi1d<LatticeFermion>);
//  getLargest()   the largest eigenvalue (Real).
// Each gives its member by reference. A default-constructed EigenInfo holds
// no eigenpairs and a largest eigenvalue of 0. The measurement that fills
// one sizes both arrays alike; the lattice record file of an EigenInfo
// (vorn_eigen_info_io.h) can only hold one whose arrays agree.
#ifndef VELTRA_EIGEN_INFO_H
#define VELTRA_EIGEN_INFO_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

class EigenInfo {
 public:
  EigenInfo() : largest(0.0) {}

  ZAM::multi1d<ZAM::Real>& getEvalues() { return evalues; }
  const ZAM::multi1d<ZAM::Real>& getEvalues() const { return evalues; }
  ZAM::multi1d<ZAM::LatticeFermion>& getEvectors() { return evectors; }
  const ZAM::multi1d<ZAM::LatticeFermion>& getEvectors() const { return evectors; }
  ZAM::Real& getLargest() { return largest; }
  const ZAM::Real& getLargest() const { return largest; }

 private:
  ZAM::multi1d<ZAM::Real> evalues;
  ZAM::multi1d<ZAM::LatticeFermion> evectors;
  ZAM::Real largest;
};

}  // namespace Veltra

#endif
