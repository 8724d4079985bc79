// The multi-mass quark-propagator driver: one multi-mass solve per source
// column, colour 0..2 outermost and spin innermost.
//
// multiQuarkProp4_m(q_sol, xml_out, q_src, S_f, state, masses, invParam,
//                   n_soln, ncg_had)
//  S_f an action with multiQprop (the overlap actions). Opens
//  multiQuarkProp4 on xml_out; q_sol gets one propagator per mass (resized
//  when it holds another number); ncg_had = the sum of the solves' counts.
//  For each column (c, s): x = column (c, s) of q_src, scaled by 1/|x|
//  unless |x| (in single precision) is 0; S_f.multiQprop(psi, masses,
//  state, x, invParam, n_soln, n_count); writes Qprop holding n_count; the
//  first nmass solutions, scaled back, become column (c, s) of q_sol[k]
//  (for n_soln 3, whose solve returns 2 nmass fields, the D^dag half).
//  Before that, for n_soln 1..3 (the subtracted solutions psi_k = (D(m_k)^-1
//  - 1) x / (1 - m_k)), each mass's full-system residual |D(m_k) y - x| /
//  |x|, y = (1 - m_k) psi_k + x and D(m_k) = S_f.unprecLinOp(state, m_k),
//  is printed and checked against sqrt of that mass's RsdCG
//  (checkColumnResidual, column_residual.h, naming the mass and the
//  column; the shifted normal equations, chiral or not, give D(m_k)^-1
//  only where the approximate sign function squares to one, hence
//  SolveForm::MultiMass): a column above it ends the job. n_soln 4 solves the shifted
//  normal equations instead and is not checked here. The solve's own
//  failures are its own. Collective.
#ifndef VELTRA_MULTI_QUARKPROP4_W_H
#define VELTRA_MULTI_QUARKPROP4_W_H

#include <cmath>
#include <sstream>

#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/qprop/column_residual.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

template <class T, class Action, class StateHandle>
void multiQuarkProp4_m(ZAM::multi1d<ZAM::LatticePropagator>& q_sol, ZAM::XMLWriter& xml_out,
                       const ZAM::LatticePropagator& q_src, const Action& S_f,
                       StateHandle state, const ZAM::multi1d<ZAM::Real>& masses,
                       const GroupXML_t& invParam, int n_soln, int& ncg_had) {
  ZAM::push(xml_out, "multiQuarkProp4");
  const int nmass = masses.size();
  if (q_sol.size() != nmass) q_sol.resize(nmass);
  ncg_had = 0;
  ZAM::multi1d<T> psi(nmass);
  // The tolerance of each mass, as the multi-shift solve takes them (a
  // list of another length the solve itself refuses before any check).
  ZAM::multi1d<ZAM::Real> rsd;
  {
    std::istringstream is(invParam.xml);
    ZAM::XMLReader top(is);
    const MultiSysSolverCGParams p(top, invParam.path);
    rsd = p.RsdCG;
    residualsPerShift(p, nmass, rsd);
  }

  for (int color_source = 0; color_source < ZAM::Nc; ++color_source)
    for (int spin_source = 0; spin_source < ZAM::Ns; ++spin_source) {
      T chi;
      PropToFerm(q_src, chi, color_source, spin_source);
      double fact = 1;
      const double n = std::sqrt(ZAM::norm2(chi).elem().elem().elem().elem());
      if (static_cast<float>(n) != 0.0f) fact = 1 / n;
      chi *= ZAM::Real(fact);

      int n_count = 0;
      S_f.multiQprop(psi, masses, state, chi, invParam, n_soln, n_count);
      ncg_had += n_count;
      ZAM::push(xml_out, "Qprop");
      ZAM::write(xml_out, "n_count", n_count);
      ZAM::pop(xml_out);

      if (n_soln != 4) {
        for (int k = 0; k < nmass; ++k) {
          const double m = masses[k].elem().elem().elem().elem();
          Handle<const LinearOperator<T>> D(S_f.unprecLinOp(state, masses[k]));
          const T y = ZAM::Real(1 - m) * psi[k] + chi;
          T r;
          (*D)(r, y, PLUS);
          r -= chi;
          // chi is a unit column (or zero, and then so is r).
          const double resid = std::sqrt(ZAM::norm2(r).elem().elem().elem().elem());
          checkColumnResidual("multiQuarkProp4",
                              PropColumn::colorSpin(color_source, spin_source).atMass(k, m),
                              resid, rsd[k].elem().elem().elem().elem(), SolveForm::MultiMass);
        }
      }

      const ZAM::Real back(1 / fact);
      for (int k = 0; k < nmass; ++k) {
        psi[k] *= back;
        FermToProp(psi[k], q_sol[k], color_source, spin_source);
      }
    }
  ZAM::pop(xml_out);
}

}  // namespace Veltra

#endif
