// The HADRON_SPECTRUM measurement: meson, current and baryon correlators of
// pairs of sink-smeared propagators, projected onto lattice momenta.
//
// Entry:  <elem><Name>HADRON_SPECTRUM</Name><Frequency>1</Frequency>
//           <Param><version>1</version><MesonP>..</MesonP><CurrentP>..
//             </CurrentP><BaryonP>..</BaryonP><time_rev>..</time_rev>
//             <mom2_max>..</mom2_max><avg_equiv_mom>..</avg_equiv_mom></Param>
//           <NamedObject><gauge_id>..</gauge_id><sink_pairs><elem>
//             <first_id>..</first_id><second_id>..</second_id></elem>...
//           </sink_pairs></NamedObject>[<xml_file>..</xml_file>]</elem>
// Output: <hadspec> update_no, ProgramInfo, Input, Config_info,
//         Output_version (out_version 14), Observables, and
//         Wilson_hadron_measurements with one elem per pair: Mass_1, Mass_2,
//         t0, Forward_prop_headers, Forward_prop_correlator (time-slice
//         norms of both propagators, natural order), SourceSinkType, then
//         SRC_SNK_Wilson_Mesons (MesonP), SRC_Point_Meson_Currents (CurrentP
//         and a point sink, three vector-current kinds) and
//         SRC_SNK_Wilson_Baryons (BaryonP; the second propagator passed
//         first), SRC and SNK the short names Point, Shell, Wall.
//
// InlineHadSpecParams(xml, path)  a Param version other than 1 prints "Input
//     parameter version N unsupported."; any other read error
//     "InlineHadSpecParams: Caught Exception reading XML: " and the text;
//     both end the job through ZAM::fatal. Frequency as readFrequency.
// InlineHadSpecParams::write(xml, path)  Param (version 1 and the six
//     switches and numbers), NamedObject and xml_file; no Frequency.
// InlineHadSpec::operator()(update_no, xml_out)  collective; with xml_file
//     the block goes to that file and xml_out holds hadspec with update_no
//     and xml_file. A gauge_id not held prints "HADRON_SPECTRUM: map call
//     failed: " and the text, another type "HADRON_SPECTRUM: caught dynamic
//     cast error"; the propagators are read and checked as
//     sink_prop_input.h says, with the momentum set taken around the
//     source.
// InlineHadSpecEnv::registerAll()  registers "HADRON_SPECTRUM" once.
#ifndef VELTRA_INLINE_HADSPEC_W_H
#define VELTRA_INLINE_HADSPEC_W_H

#include <string>

#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/inline/measurement_frame.h"
#include "zam_multi.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineHadSpecEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineHadSpecEnv

struct InlineHadSpecParams {
  InlineHadSpecParams();
  InlineHadSpecParams(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency;

  struct Param_t {
    bool MesonP = false;
    bool CurrentP = false;
    bool BaryonP = false;
    bool time_rev = false;
    int mom2_max = 0;
    bool avg_equiv_mom = false;
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    typedef SinkProps_t Props_t;
    ZAM::multi1d<Props_t> sink_pairs;
  } named_obj;

  std::string xml_file;
};

class InlineHadSpec : public InlineMeasurementOf<InlineHadSpecParams> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;

 private:
  void func(unsigned long update_no, ZAM::XMLWriter& xml_out);
};

}  // namespace Veltra

#endif
