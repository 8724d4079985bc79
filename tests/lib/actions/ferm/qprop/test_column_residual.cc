// The column check of the propagator drivers and the words of an
// unconverged solve: the bound sqrt(RsdCG) with NaN failing, the names of
// the columns, the hints of the reduced solve forms, the tolerance read
// from a solver group and the running measurement in the text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actions/ferm/qprop/column_residual.h"
#include "core/measurement_context.h"

namespace {

using Veltra::PropColumn;
using Veltra::SolveForm;

TEST(ColumnResidual, BoundIsSqrtOfRsdCGAndNaNFails) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(Veltra::columnResidualMeets(0, 1e-10));
  // The bound is inclusive. With RsdCG = 1e-10 it is sqrt(1e-10), about 1e-5: a residual equal to
  // it passes, and the next double above it already fails, so the comparison carries no slack.
  EXPECT_TRUE(Veltra::columnResidualMeets(std::sqrt(1e-10), 1e-10));
  EXPECT_FALSE(Veltra::columnResidualMeets(std::nextafter(std::sqrt(1e-10), 1.0), 1e-10));
  // The case of the report: a chiral solve left at 2.7e-3.
  EXPECT_FALSE(Veltra::columnResidualMeets(0.0027348119384555, 1e-10));
  EXPECT_FALSE(Veltra::columnResidualMeets(nan, 1e-10));
  // A tiny residual does not rescue a bad tolerance. The square root of -1 is NaN just like that
  // of NaN, and every ordered comparison with NaN is false, so the check has to ask whether the
  // residual is within the bound, not whether it exceeds it.
  EXPECT_FALSE(Veltra::columnResidualMeets(1e-12, nan));
  EXPECT_FALSE(Veltra::columnResidualMeets(1e-12, -1));
}

TEST(ColumnResidual, ColumnNames) {
  EXPECT_EQ(PropColumn::colorSpin(2, 3).text(), "color_source 2, spin_source 3");
  EXPECT_EQ(PropColumn::color(1).text(), "color_source 1");
  EXPECT_EQ(PropColumn::fermionSource().text(), "the fermion source");
  EXPECT_EQ(PropColumn::colorSpin(0, 1).atMass(1, 0.05).text(),
            "mass 1 = 0.05, color_source 0, spin_source 1");
}

TEST(ColumnResidual, FailureTextPerSolveForm) {
  const PropColumn c = PropColumn::colorSpin(0, 2);
  // The text quotes the root of the tolerance, not the tolerance: 1e-10 passed in is printed as
  // 1e-05, the number the residual 0.0025 is measured against.
  const std::string head =
      "quarkProp4: the solve of color_source 0, spin_source 2 has full-system residual |D psi - "
      "chi|/|chi| = 0.0025, above sqrt(RsdCG) = 1e-05";
  // The full form has no hint, so its text is exactly the head; the reduced forms append theirs
  // after the same head.
  EXPECT_EQ(Veltra::columnResidualFailure("quarkProp4", c, 0.0025, 1e-10, SolveForm::Full), head);
  const std::string chiral =
      Veltra::columnResidualFailure("quarkProp4", c, 0.0025, 1e-10, SolveForm::Chiral);
  EXPECT_EQ(chiral.substr(0, head.size()), head);
  EXPECT_NE(chiral.find("; the chiral form of the solve does not hold for this approximation of "
                        "the sign function"),
            std::string::npos);
  EXPECT_NE(chiral.find("IsChiral false, or projected eigenvectors, solves it"),
            std::string::npos);
  const std::string multi =
      Veltra::columnResidualFailure("quarkProp4", c, 0.0025, 1e-10, SolveForm::MultiMass);
  EXPECT_NE(multi.find("; the multi-mass form of the solve"), std::string::npos);
  // IsChiral false does not mend the multi-mass form: its hint says so.
  EXPECT_EQ(multi.find("IsChiral false, or"), std::string::npos);
}

TEST(ColumnResidual, RsdCGOfSolverGroups) {
  Veltra::GroupXML_t g;
  g.id = "CG_INVERTER";
  g.path = "/InvertParam";
  g.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-8</RsdCG><MaxCG>10</MaxCG>"
          "</InvertParam>";
  EXPECT_EQ(Veltra::solverRsdCG(g), 1e-8);
  // With a list of tolerances the first entry counts, here 1e-9, not the loosest or the last.
  g.xml = "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-9 1e-7</RsdCG><MaxCG>10</MaxCG>"
          "</InvertParam>";
  EXPECT_EQ(Veltra::solverRsdCG(g), 1e-9);
  g.xml = "<InvertParam><invType>CG_INVERTER</invType><MaxCG>10</MaxCG></InvertParam>";
  // A group without RsdCG gets no default. The error is thrown as a std::string, so a handler for
  // std::exception would not catch it.
  EXPECT_THROW(Veltra::solverRsdCG(g), std::string);
}

TEST(ColumnResidual, NoConvergenceNamesMeasurementAndAction) {
  EXPECT_EQ(Veltra::noConvergenceText(""), "no convergence in the inverter");
  EXPECT_EQ(Veltra::noConvergenceText("OVEXT"), "no convergence in the inverter (action OVEXT)");
  // The text is built while first is alive, and first ends with the lambda, so second below is not
  // nested in it.
  const std::string a = [] {
    Veltra::MeasurementInProgress first("MAKE_SOURCE");
    return Veltra::noConvergenceText("OVEXT");
  }();
  Veltra::MeasurementInProgress second("PROPAGATOR");
  // The ordinal depends on the measurements this process began earlier, so it is read here instead
  // of fixed. The test relies only on consecutive numbering: if second is 5, first was 4.
  const int n = Veltra::currentMeasurement().ordinal;
  EXPECT_EQ(Veltra::noConvergenceText("HT_CONTINUED_FRACTION_5D"),
            "no convergence in the inverter (measurement " + std::to_string(n) +
                " (PROPAGATOR), action HT_CONTINUED_FRACTION_5D)");
  EXPECT_EQ(Veltra::noConvergenceText(""),
            "no convergence in the inverter (measurement " + std::to_string(n) + " (PROPAGATOR))");
  EXPECT_EQ(a, "no convergence in the inverter (measurement " + std::to_string(n - 1) +
                   " (MAKE_SOURCE), action OVEXT)");
}

}  // namespace
