// The even-odd continued-fraction overlap action
// "OVERLAP_CONTINUED_FRACTION_5D", EvenOddPrecOvlapContFrac5DFermActArray:
// overlap fermions as the five-dimensional continued fraction of a
// Zolotarev or unscaled tanh approximation of the sign function of degree
// RatPolyDeg, on the operators of eoprec_ovlap_contfrac5d_linop_array_w.h,
// with the four-dimensional propagator solver ContFrac5DQprop.
//
// EvenOddPrecOvlapContFrac5DFermActParams, a declared record
//   (core/param_record.h): Mass, RatPolyDeg, OverMass (required, read in
//   that order), then the approximation (sign_approx_record.h: the type
//   when exactly one ApproximationType stands there, else TANH_UNSCALED;
//   ApproxMin and ApproxMax only with ZOLOTAREV, else 0). Any reader
//   failure ends the job (code 1) with "Caught Exception reading prec
//   ContFrac Fermact params: " and the reader's text. Refused when read,
//   with the record's "Invalid value for TAG" line (code 1): a Mass outside
//   the magnitude rule or 1 (the last slice divides by 1 - Mass:
//   domainWallQuarkMass); a RatPolyDeg below 2 (the Pauli-Villars chain
//   needs N5 >= 3) or one whose N5 slices do not fit in memory
//   (fifthDimensionFits); an OverMass outside the magnitude rule
//   (domainWallMass, dwf_fermact_params_array_w.h); the type TANH and any
//   other without coefficients; with ZOLOTAREV an ApproxMin not above 0 or
//   an ApproxMax not above it (an ApproxMax of 0 included). Written in the
//   order read.
//
// EvenOddPrecOvlapContFrac5DFermActArray(cfs, params): N5 = RatPolyDeg and
//   isLastZeroP false for an odd degree, N5 = RatPolyDeg + 1 and
//   isLastZeroP true for an even one.
//   getQuarkMass() Mass; size() N5.
//   linOp(state)  prints the coefficient report (init) and returns a new
//     ZAMEvenOddPrecOvlapContFrac5DLinOpArray(state, Mass, OverMass, N5,
//     scale_fac, alpha, beta, isLastZeroP); linOpPV(state) the same with
//     EvenOddPrecOvlapContFrac5DPVLinOpArray; hermitianLinOp(state) is
//     linOp(state) (the operator is hermitian).
//   init(scale_fac, alpha, beta)  the coefficients of contFracCoeffs
//     (contfrac_coeffs_w.h: its "Initing Linop with ..." line and its
//     refusals), then the report: "EvenOddPrecOvlapContfrac5d: ", "
//     Degree=D  N5=N scale=S  Mass=M", "  OverMass=W  IsLastZeroP=B" and
//     printContFracApproximation's lines. Every operator request prints it.
//   qprop(state, invParam)  reads SysSolverCGParams from invParam's text at
//     its path (the solver key is not consulted; read errors pass to the
//     caller) and returns a new ContFrac5DQprop(linOp(state), Mass, those
//     parameters) (qprop/contfrac5d_qprop_w.h).
//   linOp4D and DeltaLs end the job with "linOp4D not implemented";
//   providesDeltaLs() is false.
//   The propagator requests (quarkProp) are quarkProp4 on qprop; qpropT
//   the even-odd five-dimensional solver on linOp and invLinOp.
// Collective: every node makes the same calls.
#ifndef VELTRA_EOPREC_OVLAP_CONTFRAC5D_FERMACT_ARRAY_W_H
#define VELTRA_EOPREC_OVLAP_CONTFRAC5D_FERMACT_ARRAY_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "actions/ferm/fermacts/fermact_factory_array_w.h"
#include "actions/ferm/linop/eoprec_ovlap_contfrac5d_linop_array_w.h"
#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"

namespace Veltra {

struct EvenOddPrecOvlapContFrac5DFermActParams {
  EvenOddPrecOvlapContFrac5DFermActParams() {}
  EvenOddPrecOvlapContFrac5DFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  int RatPolyDeg = 0;
  CoeffType approximation_type = COEFF_TYPE_TANH_UNSCALED;
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);

  static const RecordLayout<EvenOddPrecOvlapContFrac5DFermActParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecOvlapContFrac5DFermActParams)

class EvenOddPrecOvlapContFrac5DFermActArray
    : public FermActWithParams<EvenOddPrecConstDetWilsonTypeFermAct5D,
                               EvenOddPrecOvlapContFrac5DFermActParams> {
 public:
  EvenOddPrecOvlapContFrac5DFermActArray(Handle<CreateWilsonTypeFermState> cfs,
                                         const EvenOddPrecOvlapContFrac5DFermActParams& p);
  ~EvenOddPrecOvlapContFrac5DFermActArray() override {}

  ZAM::Real getQuarkMass() const override { return param.Mass; }
  int size() const override { return N5; }
  bool isLastZero() const { return isLastZeroP; }

  ZAMEvenOddPrecOvlapContFrac5DLinOpArray* linOp(StateHandle state) const override;
  EvenOddPrecOvlapContFrac5DPVLinOpArray* linOpPV(StateHandle state) const override;
  LinearOperatorArray<T>* hermitianLinOp(StateHandle state) const override {
    return linOp(state);
  }
  SystemSolver<T>* qprop(StateHandle state, const GroupXML_t& invParam) const override;
  LinearOperator<T>* linOp4D(StateHandle state, const ZAM::Real& m_q,
                             const GroupXML_t& invParam) const override;
  LinearOperator<T>* DeltaLs(StateHandle state, const GroupXML_t& invParam) const override;
  bool providesDeltaLs() const override { return false; }

  void init(ZAM::Real& scale_fac, ZAM::multi1d<ZAM::Real>& alpha,
            ZAM::multi1d<ZAM::Real>& beta) const;

 private:
  // A new operator of kind Op on the coefficients of init (printed).
  template <class Op>
  Op* withCoefficients(StateHandle state) const;

  int N5 = 0;
  bool isLastZeroP = false;
};

VELTRA_FERMACT5D_ENV(EvenOddPrecOvlapContFrac5DFermActArrayEnv)

}  // namespace Veltra

#endif
