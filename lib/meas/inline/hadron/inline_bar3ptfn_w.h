// The BAR3PTFN measurement: the form factors (meas/hadron/formfac_w.h) of
// one stored forward propagator with each stored sequential propagator in
// turn, a summary with the propagators' time-slice norms in the output and
// all form factors in one big-endian binary file (bar3ptfn_records_w.h).
//
// Entry:  <elem><Name>BAR3PTFN</Name>[<Frequency>1</Frequency>]
//           <Param><version>6|7</version><mom2_max/>[<j_decay/>] (7)</Param>
//           <NamedObject><gauge_id/><prop_id/>
//             <seqprops><elem><seqprop_id/><gamma_insertion/></elem>...
//             </seqprops><bar3ptfn_file/></NamedObject></elem>  (no xml_file)
// Output: <bar3ptfn> update_no, ProgramInfo, Input, Config_info,
//         Output_version (11), Observables, Propagator_file_info,
//         Propagator_record_info, Forward_prop_correlator
//         (forward_prop_corr), Wilson_3Pt_fn_measurements (Sequential_source:
//         an elem per sequential propagator holding seq_src_ctr,
//         SequentialProp_file_info, SequentialProp_record_info,
//         Backward_prop_correlator (backward_prop_corr), hadron_type
//         (HADRON), seqsrc_type, t_source, t_sink, sink_mom,
//         gamma_insertion) </bar3ptfn>. Both correlators are time-slice
//         norms along j_decay. Input echoes Param as version 7 with the
//         j_decay in use.
// File:   bar3ptfn_file, written after the last sequential propagator (a
//         run that ends earlier leaves no file); the form-factor momenta of
//         a source are its sink_mom plus every q with q.q <= mom2_max, the
//         phases measured from the forward propagator's source site.
//
// InlineBar3ptfnParams  the declared record of the entry: Param
//     (Bar3ptfnParam_t), NamedObject (gauge_id, prop_id, seqprops with
//     gamma_insertion 0..15, bar3ptfn_file), all required. A text exception
//     while reading prints "InlineBar3ptfnParams: Caught Exception reading
//     XML: " and the text and ends the job (code 1); a value outside its
//     range the parameter check's message.
// InlineBar3ptfn  the run, collective. After the key "BAR3PTFN", each ending
//     the job with code 1: ": refusing to write ..." for a bar3ptfn_file the
//     run has read or writes otherwise (before any work); ": map call
//     failed: " (or ": caught dynamic cast error") for the gauge field;
//     ": error message: " and the text for a forward propagator that is not
//     stored or whose record lacks /Propagator/ForwardProp or
//     /Propagator/PropSource (": caught dynamic cast error" for another
//     type); ": t_source = N of the forward propagator is outside 0..L-1";
//     ": map call failed: " and the text for a sequential propagator or
//     its /SequentialProp/SeqSource header (": caught dynamic cast error");
//     ": the sink momentum of ID has N components, not 3". A failed write of
//     the file ends the job naming it.
// InlineBar3ptfnEnv::registerAll()  the key, once; later calls return true.
#ifndef VELTRA_INLINE_BAR3PTFN_W_H
#define VELTRA_INLINE_BAR3PTFN_W_H

#include <string>

#include "meas/inline/hadron/bar3ptfn_records_w.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineBar3ptfnEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineBar3ptfnEnv

struct InlineBar3ptfnParams {
  typedef Bar3ptfnParam_t Param_t;

  struct SeqProp_t {
    std::string seqprop_id;
    int gamma_insertion = 0;
    static const RecordLayout<SeqProp_t>& layout();
  };

  struct NamedObject_t {
    std::string gauge_id;
    std::string prop_id;
    ZAM::multi1d<SeqProp_t> seqprops;
    std::string bar3ptfn_file;
    static const RecordLayout<NamedObject_t>& layout();
  };

  Param_t param;
  NamedObject_t named_obj;

  static const RecordLayout<InlineBar3ptfnParams>& layout();
};
VELTRA_RECORD_IO(InlineBar3ptfnParams::SeqProp_t)
VELTRA_RECORD_IO(InlineBar3ptfnParams::NamedObject_t)
VELTRA_RECORD_IO(InlineBar3ptfnParams)

class InlineBar3ptfn : public InlineMeasurement<InlineBar3ptfnParams> {
 public:
  static const MeasurementShape& shape();
  InlineBar3ptfn(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
