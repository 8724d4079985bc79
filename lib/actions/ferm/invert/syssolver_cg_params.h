// The parameter records of the conjugate-gradient solvers, read from an
// InvertParam group (invType "CG_INVERTER").
//
// SysSolverCGParams          RsdCG (0), MaxCG (0), numRestarts (1).
//  Read (declared record): RsdCG and MaxCG required, numRestarts 1 when
//      absent. A numRestarts not above 0 prints "read: invalid
//      SysSolverCGParams::numRestarts = N" and ends the job through
//      ZAM::fatal.
//      A missing element or text that is no number: the reader's
//      std::string passes to the caller. An RsdCG that is not a finite
//      number at least 0 (NaN included) ends the job (code 1) with
//      "SysSolverCGParams: Invalid value for RsdCG. Should be a finite
//      number at least 0  but is V" (checks::tolerance).
//  Written as the group name: invType "CG_INVERTER", RsdCG, MaxCG,
//      numRestarts (a solver group a factory can read back).
// MultiSysSolverCGParams     RsdCG (one value for all shifts or one per
//                            shift, blank-separated in one element), MaxCG.
//  Read as above, each RsdCG value a tolerance (refused as "RsdCG[k]");
//  the number of RsdCG values is checked by the solver.
//  Written: invType "CG_INVERTER", RsdCG, MaxCG.
//  residualsPerShift(p, n, rsd)  rsd = one target per shift for n shifts:
//      the single value repeated, or the list as given when it holds n;
//      false (rsd untouched) for any other length.
#ifndef VELTRA_SYSSOLVER_CG_PARAMS_H
#define VELTRA_SYSSOLVER_CG_PARAMS_H

#include <string>

#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

struct SysSolverCGParams {
  SysSolverCGParams() {}
  SysSolverCGParams(ZAM::XMLReader& xml, const std::string& path) { readRecord(xml, path, *this); }

  ZAM::Real RsdCG = ZAM::Real(0.0);
  int MaxCG = 0;
  int numRestarts = 1;

  static const RecordLayout<SysSolverCGParams>& layout();
};
VELTRA_RECORD_IO(SysSolverCGParams)

struct MultiSysSolverCGParams {
  MultiSysSolverCGParams() {}
  MultiSysSolverCGParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::multi1d<ZAM::Real> RsdCG;
  int MaxCG = 0;

  static const RecordLayout<MultiSysSolverCGParams>& layout();
};
VELTRA_RECORD_IO(MultiSysSolverCGParams)

bool residualsPerShift(const MultiSysSolverCGParams& p, int n, ZAM::multi1d<ZAM::Real>& rsd);

}  // namespace Veltra

#endif
