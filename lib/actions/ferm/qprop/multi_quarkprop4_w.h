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
//  Prints nothing itself; the solve's failures are its own. Collective.
#ifndef VELTRA_MULTI_QUARKPROP4_W_H
#define VELTRA_MULTI_QUARKPROP4_W_H

#include <cmath>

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
