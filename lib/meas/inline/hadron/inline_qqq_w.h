// The QQQ measurement: the open-spin three-quark blocks of three stored
// sink-smeared propagators at zero momentum (barcomp_w.h), optionally in
// the Dirac basis, written as one record of 4096 Lt complex numbers
// (element ((((((a*4+b)*4+c)*4+d)*4+e)*4+f)*Lt+t) to qqq_file.
//
// Entry:  <elem><Name>QQQ</Name>[<Frequency>1</Frequency>]
//           <Param><version>4</version><Dirac_basis/><nrow/></Param>
//           <NamedObject><gauge_id/><prop_ids><elem/>..</prop_ids>
//             <qqq_file/></NamedObject></elem>
//         (the record of spin_block_meas.h, named InlineQQQParams).
// Output: <qqq> update_no, Input, ProgramInfo, Input again, Config_info,
//         Output_version (4), Observables, propIds, barcompFile,
//         Propagator_input (the QQQBarcomp header as read: Dirac_basis
//         false), three SinkSmearedProp_correlator groups (of the stored,
//         unrotated propagators) </qqq>.
// File:   file XML <qqq><id>0</id></qqq>; record XML <QQQ> version 2,
//         Dirac_basis (true when rotated), ForwardProps, Config_info </QQQ>.
// The propagators are copied: the rotation never touches the stored
// objects. j_decay, t0 (source header of the first propagator) and the
// boundary of its action are checked before they index anything. Ends
// the job (code 1): "Error on input params - expecting 3 buffers" when
// prop_ids does not hold three ids; "QQQ: caught dynamic cast error" /
// "QQQ: error message: " and the text for a propagator that is missing,
// of another type or without the SinkSmear headers; "QQQ: error writing
// file F" when the record file could not be written. A fermion action
// without boundary passes its text to the program's handler.
#ifndef VELTRA_INLINE_QQQ_W_H
#define VELTRA_INLINE_QQQ_W_H

#include <string>

#include "meas/inline/hadron/spin_block_meas.h"

namespace Veltra {

namespace InlineQQQEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQQQEnv

struct QQQParamNames {
  static constexpr const char* record = "InlineQQQParams";
  static constexpr const char* file = "qqq_file";
};
typedef SpinBlockParams<QQQParamNames> InlineQQQParams;

class InlineQQQ : public InlineMeasurement<InlineQQQParams> {
 public:
  static const MeasurementShape& shape();
  InlineQQQ(ZAM::XMLReader& xml, const std::string& path) : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
