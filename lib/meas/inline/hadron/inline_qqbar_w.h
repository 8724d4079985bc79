// The QQBAR measurement: the open-spin quark-antiquark blocks of two stored
// sink-smeared propagators at zero momentum (mescomp_w.h, the first
// propagator the antiquark), optionally in the Dirac basis, written as one
// record of 256 Lt complex numbers (element (((a*4+b)*4+c)*4+d)*Lt+t,
// element t the slice (t + t0) mod Lt) to qqbar_file.
//
// Entry:  as QQQ's (inline_qqq_w.h) with qqbar_file for qqq_file (the
//         record named InlineQQbarParams).
// Output: <qqbar> update_no, Input, ProgramInfo, Input again, Config_info,
//         Output_version (1), Observables, propIds, mescompFile,
//         Propagator_input (the QQbarMescomp header as read), two
//         SinkSmearedProp_correlator groups (unrotated) </qqbar>.
// File:   file XML <qqbar><id>0</id></qqbar>; record XML <QQbar> version
//         2, Dirac_basis, ForwardProps (two), Config_info </QQbar>.
// The propagators are copies; j_decay and t0 of the first one's source
// header are checked before use. Ends the job (code 1): "QQBAR: Error on
// input params - expecting 2 filenames"; "QQBAR: caught dynamic cast
// error" / "QQBAR: map call failed: " and the text for a propagator that
// is missing, of another type or without the SinkSmear headers; "QQBAR:
// error writing file F".
#ifndef VELTRA_INLINE_QQBAR_W_H
#define VELTRA_INLINE_QQBAR_W_H

#include <string>

#include "meas/inline/hadron/spin_block_meas.h"

namespace Veltra {

namespace InlineQQbarEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQQbarEnv

struct QQbarParamNames {
  static constexpr const char* record = "InlineQQbarParams";
  static constexpr const char* file = "qqbar_file";
};
typedef SpinBlockParams<QQbarParamNames> InlineQQbarParams;

class InlineQQbar : public InlineMeasurement<InlineQQbarParams> {
 public:
  static const MeasurementShape& shape();
  InlineQQbar(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
