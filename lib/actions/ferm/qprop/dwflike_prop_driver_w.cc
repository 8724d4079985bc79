// What the domain-wall-like propagator drivers share (see
// dwflike_prop_driver_w.h).
#include "actions/ferm/qprop/dwflike_prop_driver_w.h"

#include <cmath>

#include "actions/ferm/qprop/quarkprop4_w.h"
#include "util/ferm/transf.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion LF;
typedef ZAM::LatticePropagator LP;

double value(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

}  // namespace

void checkDwfLikeIndices(const char* driver, int N5, int t_src, int j_decay) {
  // The mid-point projection reads slice N5/2 - 1, which would be -1 for N5 = 1; N5 = 2 gives
  // slices 0 and 1.
  if (N5 < 2) ZAM::fatal(driver, ": N5 = ", N5, " must be at least 2");
  // Has to come before the next step, which uses j_decay as an index into the lattice size.
  if (j_decay < 0 || j_decay >= ZAM::Nd)
    ZAM::fatal(driver, ": j_decay = ", j_decay, " is not a direction 0..3");
  const int Lt = ZAM::Layout::lattSize()[j_decay];
  if (t_src < 0 || t_src >= Lt)
    ZAM::fatal(driver, ": t_src = ", t_src, " is outside the time slices 0..", Lt - 1,
               " along direction ", j_decay);
}

void solveDwfLikeColumns(
    const char* driver, const char* label, const LP& q_src, const SystemSolverArray<LF>& qprop,
    double RsdCG, ZAM::XMLWriter& xml_out, int& ncg_had, LP& q_sol, LP& q_mp,
    const std::function<void(const LF& x, double fact, ZAM::multi1d<LF>& chi5)>& source,
    const std::function<void(int c, int s, const ZAM::multi1d<LF>& psi5)>& solved) {
  const int N5 = qprop.size();
  for (int c = 0; c < ZAM::Nc; ++c) {
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZARIR::cout << label << ":: doing color  : " << c << " and spin : " << s << std::endl;
      // Fresh fields for each column, so no solution carries over as a starting guess and source()
      // need only set the slices that are not zero.
      ZAM::multi1d<LF> psi5(N5), chi5(N5);
      psi5 = ZAM::zero;
      chi5 = ZAM::zero;
      LF x;
      PropToFerm(q_src, x, c, s);
      const double norm = std::sqrt(value(ZAM::norm2(x)));
      // Scaling to unit norm lets the solver's absolute residual be read as a relative one. The
      // factor is divided by below, so it must be nonzero even for a zero column.
      const double fact = unitColumnFactor(norm);
      x *= ZAM::Real(fact);
      source(x, fact, chi5);

      const SystemSolverResults_t r = qprop(psi5, chi5);
      ncg_had += r.n_count;
      // Written ahead of the check, so the record of a failing column is already on xml_out when
      // the job ends.
      writeQpropRecord(xml_out, c, s, r);
      // norm > 0 is taken from the column before scaling and tells the check whether the source
      // was nonzero.
      requireSolvedColumn(driver, PropColumn::colorSpin(c, s), r, norm > 0, RsdCG, false);

      // The solve is linear, so multiplying by 1/fact gives the solution for the original column:
      // a column of norm 4 is solved with fact 0.25 and its solution multiplied by 4. This must
      // precede the callback and both projections.
      const ZAM::Real back(1 / fact);
      for (int i = 0; i < N5; ++i) psi5[i] *= back;
      // The callback is optional; calling an empty std::function would throw.
      if (solved) solved(c, s, psi5);
      const LF q = ZAM::chiralProjectMinus(psi5[0]) + ZAM::chiralProjectPlus(psi5[N5 - 1]);
      FermToProp(q, q_sol, c, s);
      // The two slices next to the middle, with the chiralities swapped relative to the wall
      // projection above: slices 3 and 4 for N5 = 8, slices 1 and 2 for N5 = 5.
      const LF mp =
          ZAM::chiralProjectPlus(psi5[N5 / 2 - 1]) + ZAM::chiralProjectMinus(psi5[N5 / 2]);
      FermToProp(mp, q_mp, c, s);
    }
  }
}

void writeDwfLikeCorrelator(ZAM::XMLWriter& xml, const char* group,
                            const ZAM::multi1d<ZAM::Real>& c) {
  ZAM::push(xml, group);
  ZAM::write(xml, "mesprop", c);
  ZAM::pop(xml);
}

void writeTimeDirection(ZAM::XMLWriter& xml, int j_decay) {
  ZAM::push(xml, "time_direction");
  ZAM::write(xml, "t_dir", j_decay);
  ZAM::pop(xml);
}

void writePseudoscalarCorrelators(ZAM::XMLWriter& xml, const LP& q_mp, const LP& q_sol,
                                  const ZAM::UnorderedSet& slices, int t_src) {
  // localNorm2 is summed within each time slice first, and only these sums are reordered to begin
  // at t_src.
  writeDwfLikeCorrelator(xml, "DWF_MidPoint_Pseudo",
                         fromSourceSlice(ZAM::sumMulti(ZAM::localNorm2(q_mp), slices), t_src,
                                         value));
  writeDwfLikeCorrelator(xml, "DWF_Psuedo_Pseudo",
                         fromSourceSlice(ZAM::sumMulti(ZAM::localNorm2(q_sol), slices), t_src,
                                         value));
}

}  // namespace Veltra
