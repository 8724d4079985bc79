// The propagator driver of the NEF-type actions (NEF, KNO, ZOLO_NEF and
// their unpreconditioned forms): the four-dimensional quark propagator from
// twelve five-dimensional solves whose sources carry the operator's D-minus
// factor, with the two pseudoscalar correlators. P+ = chiralProjectPlus
// (spins 0, 1), P- = chiralProjectMinus (spins 2, 3).
//
// nef_quarkProp4(q_sol, xml_out, q_src, t_src, j_decay, S_f, state,
//                invParam, ncg_had)
//  S_f is the action (of the even-odd or the unpreconditioned domain-wall
//  base), N5 = S_f.size(), the solver S_f.qpropT(state, invParam). Refused
//  before anything is written, ending the job (ZAM::fatal, code 1): an N5
//  below 2, a j_decay that is not a direction and a t_src outside the time
//  slices along it, with "nef_quarkProp4: " and the words of
//  checkDwfLikeIndices. Opens DWF_QuarkProp4 on xml_out and sets ncg_had =
//  0; for colour c = 0..2, spin s = 0..3 prints "nef_quarkProp:: doing
//  color  : C and spin : S", then "Normalization Factor: F" and "N5=N",
//  F scaling column (c, s) of q_src to unit norm x; the source is
//  S_f.Dminus(P+ x, state, PLUS, 0) in slice 0 and S_f.Dminus(P- x, state,
//  PLUS, N5-1) in slice N5-1, zero elsewhere, solved from zero; then as
//  solveDwfLikeColumns (the Qprop record, the end of the job on a solve
//  that did not converge, q_sol = P- psi5[0] + P+ psi5[N5-1] and the
//  mid-point P+ psi5[N5/2-1] + P- psi5[N5/2] of the solution scaled back).
//  Then writes time_direction (t_dir = j_decay), DWF_MidPoint_Pseudo and
//  DWF_Psuedo_Pseudo (the time-slice sums of localNorm2 of the mid-point
//  propagator and of q_sol along j_decay, from the source slice on) and
//  closes the group. Collective.
#ifndef VELTRA_NEF_QUARKPROP4_W_H
#define VELTRA_NEF_QUARKPROP4_W_H

#include "actions/ferm/fermacts/dwflike_fermact_base_array_w.h"
#include "zam.h"

namespace Veltra {

void nef_quarkProp4(ZAM::LatticePropagator& q_sol, ZAM::XMLWriter& xml_out,
                    const ZAM::LatticePropagator& q_src, int t_src, int j_decay,
                    const EvenOddPrecDWFermActBaseArray& S_f, Handle<WilsonTypeFermState> state,
                    const GroupXML_t& invParam, int& ncg_had);

void nef_quarkProp4(ZAM::LatticePropagator& q_sol, ZAM::XMLWriter& xml_out,
                    const ZAM::LatticePropagator& q_src, int t_src, int j_decay,
                    const UnprecDWFermActBaseArray& S_f, Handle<WilsonTypeFermState> state,
                    const GroupXML_t& invParam, int& ncg_had);

}  // namespace Veltra

#endif
