// The Zolotarev NEF actions: "ZOLO_NEF", the even-odd preconditioned
// EvenOddPrecZoloNEFFermActArray, and "UNPRECONDITIONED_ZOLO_NEF",
// UnprecZoloNEFFermActArray: NEF actions whose slice s has the weight
// omega_s = 1/gamma_s of a rational approximation of the sign function of
// degree N5, from their parameter records (nef_fermact_params_array_w.h),
// on the frame of the NEF-type actions (nef_fermacts_array_w.h: Mass, N5
// and the NEF propagator driver).
//
// zoloNEFWeights(p)  the approximation of record p and its weights:
//   ZOLOTAREV: prints "Initing Linop with Zolotarev Coefficients: epsilon
//     = E" with epsilon = ApproxMin/ApproxMax; Zolotarev's approximation of
//     degree N5 on [epsilon, 1] (epsilon in single precision), gamma_s its
//     points where R = 1 (exact_points) times scale = ApproxMax, maxerr its
//     largest error.
//   TANH_UNSCALED: prints "Initing Linop with Higham Rep tanh
//     Coefficients"; epsilon = ApproxMin (0 in every record of this type),
//     scale 1; the tanh form R(x) = tanh(N5 artanh x) has every weight 1,
//     and its largest error on [0, 1] is 1, at x = 0.
//   Any other type: "Unknown coefficient type: T" and the end of the job
//   (ZAM::fatal, code 1; the records refuse such types where read). An
//   approximation that cannot be made, or whose degree is not N5, ends the
//   job too ("Error:rdata->n != N5").
// initCoeffs(b5_arr, c5_arr)  with the weights above prints "Initing Zolo
//   NEF Linop: N5=N b5+c5=X b5-c5=Y epsilon=E scale=S maxerr=M" (the
//   unpreconditioned action: "Maxerr=", then "gamma[S] = G" for every
//   slice) and for every slice, omega = 1/gamma_s,
//     b5_arr[s] = ((omega + 1) b5 + (omega - 1) c5)/2,
//     c5_arr[s] = ((omega - 1) b5 + (omega + 1) c5)/2,
//   printing "i=S omega[S]=W b5[S] =B c5[S] =C" and "i=S
//   b5[S]+c5[S]/omega[S] =X b5[S]-c5[S]=Y": b5_arr[s] + c5_arr[s] = (b5 +
//   c5)/gamma_s and b5_arr[s] - c5_arr[s] = b5 - c5.
// unprecLinOp(state, m_q)  both: a new UnprecNEFDWLinOpArray(state,
//   OverMass, b5_arr, c5_arr, m_q, N5); precLinOp(state, m_q) "ZOLO_NEF":
//   a new EvenOddPrecGenNEFDWLinOpArray(state, OverMass, m_q, b5_arr,
//   c5_arr, N5). Every operator request computes and prints the
//   coefficients again. Collective.
#ifndef VELTRA_ZOLO_NEF_FERMACTS_ARRAY_W_H
#define VELTRA_ZOLO_NEF_FERMACTS_ARRAY_W_H

#include <type_traits>

#include "actions/ferm/fermacts/nef_fermacts_array_w.h"
#include "actions/ferm/linop/eoprec_gennef_linop_array_w.h"

namespace Veltra {

struct ZoloNEFWeights {
  ZAM::multi1d<ZAM::Real> gamma;
  double epsilon = 0;
  double scale = 1;
  double maxerr = 0;
};

ZoloNEFWeights zoloNEFWeights(const ZoloNEFFermActArrayParams& p);

// The coefficients of p's slices; unprec chooses the report of the
// unpreconditioned action.
void zoloNEFCoeffs(const ZoloNEFFermActArrayParams& p, bool unprec, ZAM::multi1d<ZAM::Real>& b5,
                   ZAM::multi1d<ZAM::Real>& c5);

template <class Base, class Params>
class ZoloNEFFermActArray : public NEFTypeFermActArray<Base, Params> {
 public:
  typedef typename Base::StateHandle StateHandle;
  using NEFTypeFermActArray<Base, Params>::NEFTypeFermActArray;

  void initCoeffs(ZAM::multi1d<ZAM::Real>& b5, ZAM::multi1d<ZAM::Real>& c5) const {
    zoloNEFCoeffs(this->param, std::is_same<Base, UnprecDWFermActBaseArray>::value, b5, c5);
  }

  UnprecNEFDWLinOpArray* unprecLinOp(StateHandle state, const ZAM::Real& m_q) const override {
    ZAM::multi1d<ZAM::Real> b5, c5;
    initCoeffs(b5, c5);
    return new UnprecNEFDWLinOpArray(state, this->param.OverMass, b5, c5, m_q, this->param.N5);
  }
};

class EvenOddPrecZoloNEFFermActArray
    : public ZoloNEFFermActArray<EvenOddPrecDWFermActBaseArray,
                                 EvenOddPrecZoloNEFFermActArrayParams> {
 public:
  using ZoloNEFFermActArray::ZoloNEFFermActArray;
  EvenOddPrecGenNEFDWLinOpArray* precLinOp(StateHandle state,
                                           const ZAM::Real& m_q) const override {
    ZAM::multi1d<ZAM::Real> b5, c5;
    initCoeffs(b5, c5);
    return new EvenOddPrecGenNEFDWLinOpArray(state, param.OverMass, m_q, b5, c5, param.N5);
  }
};

class UnprecZoloNEFFermActArray
    : public ZoloNEFFermActArray<UnprecDWFermActBaseArray, UnprecZoloNEFFermActArrayParams> {
 public:
  using ZoloNEFFermActArray::ZoloNEFFermActArray;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecZoloNEFFermActArrayEnv)
VELTRA_FERMACT5D_ENV(UnprecZoloNEFFermActArrayEnv)

}  // namespace Veltra

#endif
