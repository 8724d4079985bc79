// What every propagator driver checks of a solved source column, and the
// words of a solve that ran out of iterations.
//
// A column is solved when its full-system residual |D psi - chi| / |chi|
// (D the operator the propagator inverts, or the five-dimensional one the
// solve lifts the column into) is at most sqrt(RsdCG): the solvers stop on
// the residual of the normal equations or of a reduced system, which can
// meet its tolerance while the full system misses it by far (the chiral
// form of the overlap solve, below its sign function's range).
//
//  PropColumn  the name of a column in the texts: colour and spin
//      ("color_source C, spin_source S"), colour alone for the staggered
//      drivers ("color_source C"), the one column of a fermion source
//      ("the fermion source"), each with the mass in front for the
//      multi-mass driver ("mass K = M, color_source C, spin_source S").
//  columnResidualMeets(r, RsdCG)  r <= sqrt(RsdCG); false for a NaN r or
//      RsdCG.
//  SolveForm  what the solver solved for the column: the full system
//      (Full), one chirality block of D^dag D (Chiral: the overlap solve
//      with IsChiral true on a chiral source), or the shifted normal
//      equations of the massless overlap operator (MultiMass). The last
//      two equal the full system only where the approximate sign function
//      squares to one.
//  columnResidualFailure(driver, column, r, RsdCG, form)  the fatal line:
//      "DRIVER: the solve of COLUMN has full-system residual |D psi -
//      chi|/|chi| = R, above sqrt(RsdCG) = T", followed for Chiral by
//      "; the chiral form of the solve does not hold for this
//      approximation of the sign function (its square is not one below
//      ApproxMin): IsChiral false, or projected eigenvectors, solves it"
//      and for MultiMass by "; the multi-mass form of the solve does not
//      hold for this approximation of the sign function (its square is not
//      one below ApproxMin): projected eigenvectors, or single-mass solves
//      with IsChiral false, solve it".
//  checkColumnResidual(driver, column, r, RsdCG, form)  collective:
//      prints "DRIVER: COLUMN: full-system residual |D psi - chi|/|chi| =
//      R" on ZARIR::cout, then ends the job (ZAM::fatal, code 1) with
//      columnResidualFailure unless columnResidualMeets.
//  solverRsdCG(invParam)  collective: the RsdCG of a solver group (the
//      first value when it holds one per shift); the reader's std::string
//      passes to the caller when it has none.
//  ChiralFormSolver  the interface of a propagator solver that may solve a
//      column in one chirality block instead of the full system;
//      solvesChiralForm(solver, chi) asks a solver that implements it
//      (false for any other).
//  noConvergenceText(action)  "no convergence in the inverter", followed,
//      in parentheses, by the running measurement ("measurement N (KEY)",
//      core/measurement_context.h) when there is one and "action ACTION"
//      when action is not empty: "no convergence in the inverter
//      (measurement 2 (PROPAGATOR), action OVEXT)".
#ifndef VELTRA_COLUMN_RESIDUAL_H
#define VELTRA_COLUMN_RESIDUAL_H

#include <string>

#include "actions/ferm/invert/syssolver.h"
#include "core/xml_group_reader.h"
#include "zam.h"

namespace Veltra {

struct PropColumn {
  static PropColumn colorSpin(int color, int spin);
  static PropColumn color(int color);
  static PropColumn fermionSource();
  PropColumn atMass(int index, double mass) const;
  std::string text() const;

  int color_source = -1;
  int spin_source = -1;
  int mass_index = -1;
  double mass = 0;
};

enum class SolveForm { Full, Chiral, MultiMass };

bool columnResidualMeets(double r, double RsdCG);
std::string columnResidualFailure(const std::string& driver, const PropColumn& column, double r,
                                  double RsdCG, SolveForm form);
void checkColumnResidual(const std::string& driver, const PropColumn& column, double r,
                         double RsdCG, SolveForm form);

double solverRsdCG(const GroupXML_t& invParam);

class ChiralFormSolver {
 public:
  virtual ~ChiralFormSolver() {}
  virtual bool solvesChiralForm(const ZAM::LatticeFermion& chi) const = 0;
};
bool solvesChiralForm(const SystemSolver<ZAM::LatticeFermion>& solver,
                      const ZAM::LatticeFermion& chi);

std::string noConvergenceText(const std::string& action);

}  // namespace Veltra

#endif
