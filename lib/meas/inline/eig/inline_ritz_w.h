// The RITZ_KS_HERM_WILSON measurement: the lowest eigenpairs of the
// Hermitian operator H of a four-dimensional Wilson-type action, with the
// largest eigenvalue of |H|, stored as an EigenInfo under eigen_id for the
// overlap actions and the named-object file measurements.
//
// Entry:  <elem><Name>RITZ_KS_HERM_WILSON</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version><FermionAction>..</FermionAction>
//             <RitzParams>Neig RsdR RsdA RsdZero ProjApsiP Ndummy
//               GammaFactor MaxKS MaxCG MinKSIter MaxKSIter Nrenorm
//             </RitzParams></Param>
//           [<StateInfo>..</StateInfo>]
//           <NamedObject><gauge_id/><eigen_id/></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
// Output: <RitzEigenHw> update_no, ProgramInfo, Input (Frequency, Param,
//         StateInfo, NamedObject), Config_info, Output_version (1),
//         Observables, EigSpecRitzKS (EigSpecRitzCG when Neig is 1),
//         lambda_Msq, check_norm, check_norm_rel, eigFix (lambda_Hw,
//         n_valid, valid_eig as "1 0 ...", check_norm, check_norm_rel),
//         LambdaHighRitz (EigSpecRitzCG), Highest (lambda_hi)
//         </RitzEigenHw>. A non-empty xml_file takes the block.
//
// InlineRitzParams  the declared record of the entry. Reading prints "Read
//     Ferm Act" and the action's text; a text exception prints
//     "InlineRitzParams: Caught Exception reading XML: " and the text and
//     ends the job (code 1). Refused there, each with "RitzParams: Invalid
//     value for TAG. Should be ...  but is V" and code 1: a version other
//     than 1 ("Input parameter version N unsupported."); RsdR, RsdA,
//     RsdZero or GammaFactor below 0, infinite or NaN; Ndummy below 0
//     (indices before the vector arrays); MaxKS below 1; MinKSIter below 1
//     (an unminimised start vector could be stored) or above MaxKSIter or
//     MaxCG; Nrenorm below 1 (a modulo by zero).
// InlineRitz  the run (collective): the action from the Wilson-type
//     factory and its state on gauge_id; RitzCode4DHw on its M^dag M and H;
//     the EigenInfo is created under eigen_id first (file XML
//     <RitzEigenHw><id>0</id></RitzEigenHw>, record XML the parameters
//     under RecordXML) and filled at the end. Ends the job (code 1) with
//     "Error reading fermact: " for an action group without FermAct, and
//     with "KEY: caught exception around quarkprop: " and the text (then
//     "Error: no fermact found") for an unknown action key or a failure of
//     the action, its state or the solve. The map's own failures (unknown
//     gauge_id, eigen_id already used) pass to the caller.
// RitzCode4DHw(MdagM, H, params, xml, eigen)  the computation: N = Neig +
//     Ndummy gaussian start vectors, EigSpecRitzKS on MdagM, the residuals
//     of the pairs of MdagM, fixMMev2Mev to pairs of H and their
//     residuals (of H psi alone for |lambda| < RsdZero), the largest
//     eigenvalue of MdagM as the lowest of -MdagM (EigSpecRitzCG, tolerances
//     1e-4) and its square root as the largest of |H|. The EigenInfo gets
//     only the pairs that fixMMev2Mev validated, in order, so that the
//     overlap actions never project with a vector that is not an
//     eigenvector of H; relative norms of a zero eigenvalue are written as
//     the absolute ones.
// InlineRitzEnv::registerAll()  the Wilson-type actions, then the key,
//     once; later calls return true.
#ifndef VELTRA_INLINE_RITZ_W_H
#define VELTRA_INLINE_RITZ_W_H

#include <string>

#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"
#include "io/eigen_info.h"
#include "io/eigen_io.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineRitzEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineRitzEnv

struct InlineRitzParams {
  unsigned long frequency = 1;
  struct Param_t {
    GroupXML_t fermact;
    RitzParams_t ritz;
    static const RecordLayout<Param_t>& layout();
  } param;
  std::string stateInfo;
  struct NamedObject_t {
    std::string gauge_id;
    std::string eigen_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;

  static const RecordLayout<InlineRitzParams>& layout();
};
VELTRA_RECORD_IO(InlineRitzParams)

class InlineRitz : public InlineMeasurement<InlineRitzParams> {
 public:
  static const MeasurementShape& shape();
  InlineRitz(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

void RitzCode4DHw(Handle<const LinearOperator<ZAM::LatticeFermion>> MdagM,
                  Handle<const LinearOperator<ZAM::LatticeFermion>> H, const RitzParams_t& params,
                  ZAM::XMLWriter& xml_out, EigenInfo& eigen);

}  // namespace Veltra

#endif
