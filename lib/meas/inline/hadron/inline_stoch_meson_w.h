// The STOCH_MESON measurement: stochastic estimates of meson operators from
// two quarks, each a set of diluted Z(N) noise sources of one seed with the
// solutions on them (stoch_quark_solutions.h). For every gamma insertion
// and every pair of dilutions it forms, on the source's time slice, the
// spin-colour inner product of a smeared source with Gamma(g) times a
// smeared solution, projected onto the momenta of mom2_max: the source
// operator A (left: sources of quark 1, right: solutions of quark 0, both
// with the Source smearing) and the sink operator B (left: sources of quark
// 0, right: solutions of quark 1, the Sink smearing), written as the
// records "SourceMesonOperator" and "SinkMesonOperator" of operator_file
// (meson_operator.h).
//
// Entry:  <elem><Name>STOCH_MESON</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version><mom2_max/></Param>
//           <SourceSmearing> a PropSourceSmear_t </SourceSmearing>
//           <SinkSmearing> a PropSinkSmear_t </SinkSmearing>
//           <NamedObject><gauge_id/><Prop><operator_file/><operator>
//             <elem><soln_files><elem>FILE</elem>..</soln_files></elem>..
//           </operator></Prop></NamedObject>[<xml_file/>]</elem>
//         Every soln_files needs at least one file. The j_decay of both
//         smearings must be a direction 0..3 ("PropSourceSmear: Invalid
//         value for j_decay. Should be between 0 and 3  but is J", the same
//         with PropSinkSmear; code 1).
// Output: <stoch_meson> update_no, ProgramInfo, Input, Config_info,
//         Output_version (1), Observables, Norms, OperatorA, OperatorB
//         </stoch_meson> (a non-empty xml_file takes the block).
// File:   file XML <meson_operator><Config_info/></meson_operator>; two
//         records of multi1d<Complex>.
// Ends the job (code 1): the failures of stoch_quark_solutions.h, then
// "expecting 2 quarks but have num quarks= " and the count, "meson op
// seeds are the same" for two quarks of one seed, the key and ": Caught
// Exception creating source smearing: " with the text for a source
// smearing that cannot be made. The generator is left as it was found.
#ifndef VELTRA_INLINE_STOCH_MESON_W_H
#define VELTRA_INLINE_STOCH_MESON_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineStochMesonEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineStochMesonEnv

struct InlineStochMesonParams {
  struct Param_t {
    int mom2_max = 0;
    static const RecordLayout<Param_t>& layout();
  } param;
  PropSourceSmear_t source_smearing;
  PropSinkSmear_t sink_smearing;
  struct NamedObject_t {
    struct Prop_t {
      struct Operator_t {
        ZAM::multi1d<std::string> soln_files;
        static const RecordLayout<Operator_t>& layout();
      };
      std::string operator_file;
      ZAM::multi1d<Operator_t> op;
      static const RecordLayout<Prop_t>& layout();
    } prop;
    std::string gauge_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;
  static const RecordLayout<InlineStochMesonParams>& layout();
};
VELTRA_RECORD_IO(InlineStochMesonParams::Param_t)
VELTRA_RECORD_IO(InlineStochMesonParams::NamedObject_t::Prop_t::Operator_t)
VELTRA_RECORD_IO(InlineStochMesonParams::NamedObject_t::Prop_t)
VELTRA_RECORD_IO(InlineStochMesonParams::NamedObject_t)
VELTRA_RECORD_IO(InlineStochMesonParams)

class InlineStochMeson : public InlineMeasurement<InlineStochMesonParams> {
 public:
  static const MeasurementShape& shape();
  InlineStochMeson(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
