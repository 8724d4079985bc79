// The STOCH_BARYON measurement: stochastic estimates of a baryon operator
// from three quarks, each a set of diluted Z(N) noise sources of one seed
// with the solutions on them (stoch_quark_solutions.h). The operator, made
// by the baryon-operator factory from the BaryonOperator group, is applied
// to every combination of one dilution of each quark, for the six orderings
// of the quarks (0 1 2, 0 2 1, 1 0 2, 1 2 0, 2 1 0, 2 0 1), every component
// projected onto the momenta of mom2_max on every time slice: once on the
// sources with the sign MINUS (the source operator) and once on the
// solutions with PLUS (the sink operator), written as the records
// "SourceBaryonOperator" and "SinkBaryonOperator" of operator_file
// (stoch_baryon_operator.h).
//
// Entry:  <elem><Name>STOCH_BARYON</Name>[<Frequency>1</Frequency>]
//           <Param><version>2</version><mom2_max/>
//             <BaryonOperator><BaryonOperatorType>KEY</BaryonOperatorType>
//               the parameters of that kind</BaryonOperator></Param>
//           <NamedObject><gauge_id/><Prop><operator_file/><operator>
//             <elem><soln_files><elem>FILE</elem>..</soln_files></elem>..
//           </operator></Prop></NamedObject>[<xml_file/>]</elem>
//         Every soln_files needs at least one file. The echo under Input
//         leaves out the BaryonOperator group.
// Output: <stoch_baryon> update_no, ProgramInfo, Input, Config_info,
//         Output_version (1), Observables, Norms, OperatorA, OperatorB
//         </stoch_baryon> (a non-empty xml_file takes the block).
// File:   file XML <baryon_operator> the BaryonOperator group as given,
//         Config_info </baryon_operator>; two records of multi1d<Complex>.
// Ends the job (code 1): the failures of stoch_quark_solutions.h, then
// "expecting 3 quarks but have num quarks= " and the count, "baryon op
// seeds are the same" for two quarks of one seed, the key and ": Caught
// Exception creating source operator: " (sink operator) with the text, or
// ": Caught generic exception creating source operator" (sink operator),
// for an operator that fails. An unknown BaryonOperatorType is the
// factory's text error, which passes to the program. The generator is left
// as it was found.
#ifndef VELTRA_INLINE_STOCH_BARYON_W_H
#define VELTRA_INLINE_STOCH_BARYON_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineStochBaryonEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineStochBaryonEnv

struct InlineStochBaryonParams {
  struct Param_t {
    int mom2_max = 0;
    GroupXML_t baryon_op;
    static const RecordLayout<Param_t>& layout();
  } param;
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
  static const RecordLayout<InlineStochBaryonParams>& layout();
};
VELTRA_RECORD_IO(InlineStochBaryonParams::Param_t)
VELTRA_RECORD_IO(InlineStochBaryonParams::NamedObject_t::Prop_t::Operator_t)
VELTRA_RECORD_IO(InlineStochBaryonParams::NamedObject_t::Prop_t)
VELTRA_RECORD_IO(InlineStochBaryonParams::NamedObject_t)
VELTRA_RECORD_IO(InlineStochBaryonParams)

class InlineStochBaryon : public InlineMeasurement<InlineStochBaryonParams> {
 public:
  static const MeasurementShape& shape();
  InlineStochBaryon(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
