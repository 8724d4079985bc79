// The parameter records of the conjugate-gradient solvers, read from an
// InvertParam group (invType "CG_INVERTER").
//
// SysSolverCGParams          RsdCG (0), MaxCG (0), numRestarts (1).
//  SysSolverCGParams(xml, path), read(xml, path, p)  collective: RsdCG and
//      MaxCG (required) and numRestarts (1 when absent) of the group at
//      path. A numRestarts not above 0 prints "read: invalid
//      SysSolverCGParams::numRestarts = N" and ends the job through
//      ZAM::fatal. A missing element or text that is no number: the reader's
//      std::string passes to the caller. RsdCG and MaxCG take any value.
//  write(xml, name, p)  the group name: invType "CG_INVERTER", RsdCG,
//      MaxCG, numRestarts (a solver group a factory can read back).
// MultiSysSolverCGParams     RsdCG (one value for all shifts or one per
//                            shift, blank-separated in one element), MaxCG.
//  MultiSysSolverCGParams(xml, path), read(xml, path, p)  collective, as
//      above; the number of RsdCG values is checked by the solver.
//  write(xml, name, p)  invType "CG_INVERTER", RsdCG, MaxCG.
//  residualsPerShift(p, n, rsd)  rsd = one target per shift for n shifts:
//      the single value repeated, or the list as given when it holds n;
//      false (rsd untouched) for any other length.
#ifndef VELTRA_SYSSOLVER_CG_PARAMS_H
#define VELTRA_SYSSOLVER_CG_PARAMS_H

#include <string>

#include "zam.h"

namespace Veltra {

struct SysSolverCGParams {
  SysSolverCGParams() {}
  SysSolverCGParams(ZAM::XMLReader& xml, const std::string& path);

  ZAM::Real RsdCG = ZAM::Real(0.0);
  int MaxCG = 0;
  int numRestarts = 1;
};

void read(ZAM::XMLReader& xml, const std::string& path, SysSolverCGParams& p);
void write(ZAM::XMLWriter& xml, const std::string& name, const SysSolverCGParams& p);

struct MultiSysSolverCGParams {
  MultiSysSolverCGParams() {}
  MultiSysSolverCGParams(ZAM::XMLReader& xml, const std::string& path);

  ZAM::multi1d<ZAM::Real> RsdCG;
  int MaxCG = 0;
};

void read(ZAM::XMLReader& xml, const std::string& path, MultiSysSolverCGParams& p);
void write(ZAM::XMLWriter& xml, const std::string& name, const MultiSysSolverCGParams& p);
bool residualsPerShift(const MultiSysSolverCGParams& p, int n, ZAM::multi1d<ZAM::Real>& rsd);

}  // namespace Veltra

#endif
