// The check of a solved propagator column and the words of an unconverged
// solve (see column_residual.h).
#include "actions/ferm/qprop/column_residual.h"

#include <cmath>
#include <sstream>

#include "core/measurement_context.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

PropColumn PropColumn::colorSpin(int color, int spin) {
  PropColumn c;
  c.color_source = color;
  c.spin_source = spin;
  return c;
}

// spin_source stays at -1, and text() then leaves the spin out.
PropColumn PropColumn::color(int color) {
  PropColumn c;
  c.color_source = color;
  return c;
}

PropColumn PropColumn::fermionSource() { return PropColumn(); }

// Works on a copy, so the column it is called on keeps its own mass fields and one column can be
// named at several masses in turn.
PropColumn PropColumn::atMass(int index, double m) const {
  PropColumn c = *this;
  c.mass_index = index;
  c.mass = m;
  return c;
}

std::string PropColumn::text() const {
  std::string s;
  // Index 0 is a valid mass, so only a negative index means that no mass was set.
  if (mass_index >= 0) s = ZAM::fatal_detail::text("mass ", mass_index, " = ", mass, ", ");
  // A negative colour ends the name here, so a spin set without a colour does not show up in the
  // text.
  if (color_source < 0) return s + "the fermion source";
  s += ZAM::fatal_detail::text("color_source ", color_source);
  if (spin_source >= 0) s += ZAM::fatal_detail::text(", spin_source ", spin_source);
  return s;
}

// The comparison must stay in this direction: a NaN on either side makes it false and the column
// counts as unsolved, while a test for r > sqrt(RsdCG) would let NaN pass. With RsdCG = 1e-14 the
// largest accepted r is 1e-7.
bool columnResidualMeets(double r, double RsdCG) { return r <= std::sqrt(RsdCG); }

std::string columnResidualFailure(const std::string& driver, const PropColumn& column, double r,
                                  double RsdCG, SolveForm form) {
  std::string s = ZAM::fatal_detail::text(driver, ": the solve of ", column.text(),
                                          " has full-system residual |D psi - chi|/|chi| = ", r,
                                          ", above sqrt(RsdCG) = ", std::sqrt(RsdCG));
  // The middle part of both form sentences; it ends in a colon because each branch appends its own
  // remedy. SolveForm::Full adds nothing.
  const char* why =
      " of the solve does not hold for this approximation of the sign function (its square is "
      "not one below ApproxMin): ";
  if (form == SolveForm::Chiral)
    s += std::string("; the chiral form") + why + "IsChiral false, or projected eigenvectors, solves it";
  if (form == SolveForm::MultiMass)
    s += std::string("; the multi-mass form") + why +
         "projected eigenvectors, or single-mass solves with IsChiral false, solve it";
  return s;
}

void checkColumnResidual(const std::string& driver, const PropColumn& column, double r,
                         double RsdCG, SolveForm form) {
  ZARIR::cout << driver << ": " << column.text() << ": full-system residual |D psi - chi|/|chi| = "
              << r << std::endl;
  // The residual is printed before this test, so the log shows it for a failing column too.
  if (!columnResidualMeets(r, RsdCG))
    ZAM::fatal(columnResidualFailure(driver, column, r, RsdCG, form));
}

double solverRsdCG(const GroupXML_t& invParam) {
  std::istringstream is(invParam.xml);
  ZAM::XMLReader top(is);
  ZAM::multi1d<double> rsd;
  ZAM::read(top, invParam.path + "/RsdCG", rsd);
  // An empty list would otherwise be indexed at 0 below. The error is a std::string, like the
  // reader's own, so a caller needs one catch for both.
  if (rsd.size() < 1) throw std::string("solverRsdCG: the solver group holds no RsdCG value");
  return rsd[0];
}

bool solvesChiralForm(const SystemSolver<ZAM::LatticeFermion>& solver,
                      const ZAM::LatticeFermion& chi) {
  // A cast between two unrelated interfaces, which succeeds only when the object's class derives
  // from both. The pointer form yields null for any other solver instead of throwing.
  const ChiralFormSolver* c = dynamic_cast<const ChiralFormSolver*>(&solver);
  return c != nullptr && c->solvesChiralForm(chi);
}

std::string noConvergenceText(const std::string& action) {
  std::string where;
  const MeasurementId& m = currentMeasurement();
  if (m.ordinal > 0) where = describeMeasurement(m);
  // The comma appears only when a measurement precedes the action. The std::string around "action
  // " is needed, since the conditional yields a plain character pointer.
  if (!action.empty()) where += (where.empty() ? "" : ", ") + std::string("action ") + action;
  std::string s = "no convergence in the inverter";
  if (!where.empty()) s += " (" + where + ")";
  return s;
}

}  // namespace Veltra
