// OverlapConnectState: the fermion state of the continued-fraction overlap
// actions. Its links are a copy of the given ones with the fermion BC's
// modify applied; it also holds optional low eigenpairs (eigVal, eigVec)
// of the hermitian Wilson operator H_w with the largest eigenvalue
// eigValMax (0 without pairs), and the interval [approxMin, approxMax] of
// |H_w| on which the approximation of the sign function must hold. It owns
// deep copies of everything; the caller's arrays and links are not changed.
//
// Constructors:
//   (fbc, u)                         interval [0, 8], no pairs
//   (fbc, u, approxMin)              interval [approxMin, 8]
//   (fbc, u, approxMin, approxMax)   interval as given
//       A negative (or NaN) approxMin throws "OverlapConnectState::
//       createState: approxMin_ has to be positive\n"; approxMax below
//       approxMin (or NaN) throws "OverlapConnectState::createState:
//       approxMax_ has to be larger than approxMin_\n".
//   (fbc, u, eigVal, eigVec, eigValMax)
//       interval [|eigVal[N-1]|, eigValMax]
//   (fbc, u, eigVal, eigVec, eigValMax, approxMin, approxMax)
//       any interval. No eigenvalues throws "Attempt to createState with 0
//       e-values and no approxMin\n"; counts that differ throw "Attempt to
//       createState with no of low eigenvalues != no of low
//       eigenvectors\n".
//   (fbc, u, info, H)                from an OverlapStateInfo read before:
//       interval mode as the interval form; load mode reads NWilsVec pairs
//       with readEigen (TRELVO files only, else ZAM::fatal with
//       "Unsupported Eigenvector format for reading "), prints "createOverlapState: ",
//       "lambda_lo[i]= " for each, "|lambda_high|= ", and "Eigenpair i Resid
//       Norm = r Resid Rel Norm = r/|lambda_i|" with r = |H v_i - lambda_i
//       v_i| (H, the hermitian Wilson-type operator, applied with PLUS),
//       then holds the pairs with the interval [|lambda_(n-1)|, lambda_hi];
//       compute mode ends the job through ZAM::fatal with "Recomputation of
//       eigensystem not yet implemented".
//   (fbc, u, xml, path, H)           reads the OverlapStateInfo at path
//       first.
// A string thrown by a form leaves the constructor: no state is made.
// Accessors: getLinks, getBC, getFermBC, getEigVal, getEigVec,
// getEigValMax, getApproxMin, getApproxMax.
// Collective: the file reads and the residual checks.
#ifndef VELTRA_OVERLAP_STATE_H
#define VELTRA_OVERLAP_STATE_H

#include <string>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/linearop.h"
#include "io/overlap_state_info.h"

namespace Veltra {

class OverlapConnectState : public LinksFermState<ZAM::LatticeFermion> {
 public:
  typedef ZAM::multi1d<ZAM::Real> Values;
  typedef ZAM::multi1d<ZAM::LatticeFermion> Vectors;
  typedef LinearOperator<ZAM::LatticeFermion> HermOp;

  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, const ZAM::Real& approxMin);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, const ZAM::Real& approxMin,
                      const ZAM::Real& approxMax);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, const Values& eigVal,
                      const Vectors& eigVec, const ZAM::Real& eigValMax);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, const Values& eigVal,
                      const Vectors& eigVec, const ZAM::Real& eigValMax,
                      const ZAM::Real& approxMin, const ZAM::Real& approxMax);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, const OverlapStateInfo& info,
                      const HermOp& H);
  OverlapConnectState(const Handle<BC>& fbc, const LinkFields& u, ZAM::XMLReader& xml,
                      const std::string& path, const HermOp& H);
  ~OverlapConnectState() override {}

  const Values& getEigVal() const { return eigVal; }
  const Vectors& getEigVec() const { return eigVec; }
  const ZAM::Real& getEigValMax() const { return eigValMax; }
  const ZAM::Real& getApproxMin() const { return approxMin; }
  const ZAM::Real& getApproxMax() const { return approxMax; }

 private:
  void initInterval(const ZAM::Real& approxMin, const ZAM::Real& approxMax);
  void initPairs(const Values& eigVal, const Vectors& eigVec, const ZAM::Real& eigValMax,
                 const ZAM::Real& approxMin, const ZAM::Real& approxMax);
  void initInfo(const OverlapStateInfo& info, const HermOp& H);

  Values eigVal;
  Vectors eigVec;
  ZAM::Real eigValMax = 0.0;
  ZAM::Real approxMin = 0.0;
  ZAM::Real approxMax = 0.0;
};

}  // namespace Veltra

#endif
