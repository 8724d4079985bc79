// The four-dimensional quark-propagator driver (see quarkprop4_w.h).
#include "actions/ferm/qprop/quarkprop4_w.h"

#include <cmath>

#include "core/param_record.h"
#include "util/ferm/transf.h"

namespace Veltra {

namespace {

// One solve's entry Qprop of a driver's block, a declared record (written
// only).
struct QpropEntry {
  // The members are filled by position in writeQpropRecord. The first three are all int, so
  // swapping two of them would still compile and would write the values under the wrong names.
  int color_source = 0;
  int spin_source = 0;
  int n_count = 0;
  ZAM::Real resid = ZAM::Real(0.0);
  static const RecordLayout<QpropEntry>& layout() {
    static const RecordLayout<QpropEntry> l = RecordLayout<QpropEntry>("QpropEntry")
                                                  .member("color_source", &QpropEntry::color_source)
                                                  .member("spin_source", &QpropEntry::spin_source)
                                                  .member("n_count", &QpropEntry::n_count)
                                                  .member("resid", &QpropEntry::resid);
    return l;
  }
};

}  // namespace

// A norm of 4 gives 0.25. A norm of 1e-50 is 0 as a float and gives 1, where the plain quotient
// 1e50 would not fit a single-precision Real. The drivers also divide by the result, so a zero
// column must not produce a division by zero here.
double unitColumnFactor(double norm) { return static_cast<float>(norm) != 0.0f ? 1 / norm : 1; }

void writeQpropRecord(ZAM::XMLWriter& xml, int color_source, int spin_source,
                      const SystemSolverResults_t& res) {
  writeRecord(xml, "Qprop", QpropEntry{color_source, spin_source, res.n_count, res.resid});
}

// Returns only when the column is acceptable, so a driver calls it before storing the solution.
// Convergence is tested first, since the later messages speak of a solve that claimed success.
void requireSolvedColumn(const char* driver, const PropColumn& column,
                         const SystemSolverResults_t& res, bool nonzero, double RsdCG,
                         bool chiral) {
  // The four elem() calls unwrap the nested scalar type down to the plain number that the
  // comparisons and messages need.
  const double resid = res.resid.elem().elem().elem().elem();
  if (!res.converged)
    ZAM::fatal(driver, ": the solve of ", column.text(), " did not converge after ", res.n_count,
               " iterations, resid = ", resid);
  // The residual is that of the unit-normalised column: one no smaller
  // than 1 is no better than a zero solution, whatever the solver's own
  // test said (a NaN fails this test too).
  if (nonzero && !(resid < 1))
    ZAM::fatal(driver, ": the solve of ", column.text(), " has true residual ", resid,
               " relative to its source, no better than a zero solution");
  // A zero column skips the test above but still reaches this one, so its residual is checked
  // against the tolerance too.
  checkColumnResidual(driver, column, resid, RsdCG, chiral ? SolveForm::Chiral : SolveForm::Full);
}

namespace {

// Does the work for one fermion type T. Each pass takes a column out of q_src, solves it at unit
// norm, checks it and puts it into q_sol; the columns left out by the spin type are then derived
// from the stored ones.
template <class T, class Prop>
void quarkProp4_a(Prop& q_sol, ZAM::XMLWriter& xml_out, const Prop& q_src,
                  Handle<const SystemSolver<T>> qprop, QuarkSpinType quarkSpinType, double RsdCG,
                  int& ncg_had) {
  ZARIR::cout << "Entering quarkProp4" << std::endl;
  ZAM::push(xml_out, "QuarkProp4");
  ncg_had = 0;

  // The spins solved are the half-open range from start_spin to end_spin. With four spins and
  // three colours, FULL makes 12 solves, and UPPER or LOWER makes 6.
  int start_spin = 0, end_spin = ZAM::Ns;
  switch (quarkSpinType) {
    case QUARK_SPIN_TYPE_FULL:
      break;
    case QUARK_SPIN_TYPE_UPPER:
      end_spin = ZAM::Ns / 2;
      break;
    case QUARK_SPIN_TYPE_LOWER:
      start_spin = ZAM::Ns / 2;
      break;
    default:
      ZAM::fatal("quarkProp4: unknown QuarkSpinType ", static_cast<int>(quarkSpinType));
  }

  for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
    for (int spin_source = start_spin; spin_source < end_spin; ++spin_source) {
      T psi = ZAM::zero;
      T chi;
      PropToFerm(q_src, chi, color_source, spin_source);

      // Taken before chi is scaled: both the factor and the test for a nonzero column below need
      // the norm of the original source.
      const double norm = std::sqrt(ZAM::norm2(chi).elem().elem().elem().elem());
      const double factor = unitColumnFactor(norm);
      chi *= ZAM::Real(factor);

      const SystemSolverResults_t res = (*qprop)(psi, chi);
      ncg_had += res.n_count;

      writeQpropRecord(xml_out, color_source, spin_source, res);
      // The solver is asked about its form with the same scaled chi it has just solved. This must
      // come before the store below, so that a refused solution never enters q_sol.
      requireSolvedColumn("quarkProp4", PropColumn::colorSpin(color_source, spin_source), res,
                          norm > 0, RsdCG, solvesChiralForm(*qprop, chi));

      // Returns the solution to the scale of the original source; for a zero column the factor is
      // 1 and psi stays as solved.
      psi *= ZAM::Real(1 / factor);
      FermToProp(psi, q_sol, color_source, spin_source);
    }
  }

  // The columns the spin type did not solve.
  if (quarkSpinType == QUARK_SPIN_TYPE_UPPER) {
    // Reads columns that the main loop has stored, already scaled back, so it must run after that
    // loop. Spin 3 becomes minus spin 1 of the same colour. The literal 2 is Ns / 2 and has to
    // agree with the range chosen above.
    for (int color_source = 0; color_source < ZAM::Nc; ++color_source)
      for (int spin_source = 2; spin_source < ZAM::Ns; ++spin_source) {
        T psi, tmp;
        PropToFerm(q_sol, tmp, color_source, spin_source - 2);
        psi = -tmp;
        FermToProp(psi, q_sol, color_source, spin_source);
      }
  } else if (quarkSpinType == QUARK_SPIN_TYPE_LOWER) {
    // The mirror case: spin 0 is copied from spin 2 and spin 1 from spin 3, here without a change
    // of sign. The columns read and written do not overlap.
    for (int color_source = 0; color_source < ZAM::Nc; ++color_source)
      for (int spin_source = 0; spin_source < 2; ++spin_source) {
        T psi;
        PropToFerm(q_sol, psi, color_source, spin_source + 2);
        FermToProp(psi, q_sol, color_source, spin_source);
      }
  }

  ZAM::pop(xml_out);
  ZARIR::cout << "Exiting quarkProp4" << std::endl;
}

}  // namespace

void quarkProp4(ZAM::LatticePropagator& q_sol, ZAM::XMLWriter& xml_out,
                const ZAM::LatticePropagator& q_src,
                Handle<const SystemSolver<ZAM::LatticeFermion>> qprop,
                QuarkSpinType quarkSpinType, double RsdCG, int& ncg_had) {
  quarkProp4_a<ZAM::LatticeFermion>(q_sol, xml_out, q_src, qprop, quarkSpinType, RsdCG, ncg_had);
}

}  // namespace Veltra
