// The NEF propagator driver (see nef_quarkprop4_w.h).
#include "actions/ferm/qprop/nef_quarkprop4_w.h"

#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/dwflike_prop_driver_w.h"
#include "util/ft/sftmom.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion LF;
typedef ZAM::LatticePropagator LP;

// Shared body of both overloads: the two action bases are separate types, and only size(), qpropT
// and Dminus are asked of them.
template <class Action>
void nefQuarkProp(LP& q_sol, ZAM::XMLWriter& xml_out, const LP& q_src, int t_src, int j_decay,
                  const Action& S_f, Handle<WilsonTypeFermState> state,
                  const GroupXML_t& invParam, int& ncg_had) {
  const int N5 = S_f.size();
  // Must come before the push, so that a refused call leaves no open group in xml_out. N5 of at
  // least 2 also keeps slices 0 and N5-1 distinct; with N5 = 1 the second Dminus below would
  // overwrite the first.
  checkDwfLikeIndices("nef_quarkProp4", N5, t_src, j_decay);

  ZAM::push(xml_out, "DWF_QuarkProp4");
  ncg_had = 0;
  Handle<const SystemSolverArray<LF>> qprop(S_f.qpropT(state, invParam));

  LP q_mp;
  // The lambda builds each column's source and fills just the two wall slices, so it relies on
  // chi5 arriving with the others zero. For N5 = 8 it writes slices 0 and 7. fact is only printed
  // here, as x is already normalized.
  solveDwfLikeColumns("nef_quarkProp4", "nef_quarkProp", q_src, *qprop, solverRsdCG(invParam),
                      xml_out, ncg_had, q_sol, q_mp, [&](const LF& x, double fact, ZAM::multi1d<LF>& chi5) {
                        ZARIR::cout << "Normalization Factor: " << fact << std::endl;
                        ZARIR::cout << "N5=" << N5 << std::endl;
                        const LF plus = ZAM::chiralProjectPlus(x);
                        const LF minus = ZAM::chiralProjectMinus(x);
                        S_f.Dminus(chi5[0], plus, state, PLUS, 0);
                        S_f.Dminus(chi5[N5 - 1], minus, state, PLUS, N5 - 1);
                      });

  // Only the time-slice set along j_decay is used, not the momentum phases.
  const SftMom phases(0, false, j_decay);
  writeTimeDirection(xml_out, j_decay);
  writePseudoscalarCorrelators(xml_out, q_mp, q_sol, phases.timeSliceSet(), t_src);
  ZAM::pop(xml_out);
}

}  // namespace

void nef_quarkProp4(LP& q_sol, ZAM::XMLWriter& xml_out, const LP& q_src, int t_src, int j_decay,
                    const EvenOddPrecDWFermActBaseArray& S_f, Handle<WilsonTypeFermState> state,
                    const GroupXML_t& invParam, int& ncg_had) {
  nefQuarkProp(q_sol, xml_out, q_src, t_src, j_decay, S_f, state, invParam, ncg_had);
}

void nef_quarkProp4(LP& q_sol, ZAM::XMLWriter& xml_out, const LP& q_src, int t_src, int j_decay,
                    const UnprecDWFermActBaseArray& S_f, Handle<WilsonTypeFermState> state,
                    const GroupXML_t& invParam, int& ncg_had) {
  nefQuarkProp(q_sol, xml_out, q_src, t_src, j_decay, S_f, state, invParam, ncg_had);
}

}  // namespace Veltra
