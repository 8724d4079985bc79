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
// InlineHadSpecParams  the declared record of the entry: Param (version 1,
//     else "Input parameter version N unsupported."; MesonP, CurrentP,
//     BaryonP, time_rev, mom2_max (0 .. largestZoneMom2(),
//     util/ft/sftmom.h), avg_equiv_mom, all required),
//     NamedObject (gauge_id, sink_pairs) and xml_file (empty when absent);
//     under Input all of them, xml_file always. Any other read error prints
//     "InlineHadSpecParams: Caught Exception reading XML: " and the text;
//     both end the job through ZAM::fatal. The Frequency is optional.
// InlineHadSpec  the run, collective: with xml_file the block goes to that
//     file and the main output holds hadspec with update_no and xml_file.
//     A gauge_id not held prints "HADRON_SPECTRUM: map call failed: " and
//     the text, another type "HADRON_SPECTRUM: caught dynamic cast error";
//     then " HADSPEC: Spectroscopy for Wilson-like fermions" and
//     printSpectrumHead; the propagators are read and checked as
//     sink_prop_input.h says, with the momentum set taken around the
//     source; the timing lines close the run.
// InlineHadSpecEnv::registerAll()  registers "HADRON_SPECTRUM" once.
#ifndef VELTRA_INLINE_HADSPEC_W_H
#define VELTRA_INLINE_HADSPEC_W_H

#include <string>

#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"

namespace Veltra {

namespace InlineHadSpecEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineHadSpecEnv

struct InlineHadSpecParams {
  struct Param_t {
    bool MesonP = false;
    bool CurrentP = false;
    bool BaryonP = false;
    bool time_rev = false;
    int mom2_max = 0;
    bool avg_equiv_mom = false;
    static const RecordLayout<Param_t>& layout();
  } param;

  typedef SinkPairsNamedObject_t NamedObject_t;
  NamedObject_t named_obj;

  std::string xml_file;

  static const RecordLayout<InlineHadSpecParams>& layout();
};
VELTRA_RECORD_IO(InlineHadSpecParams)

class InlineHadSpec : public InlineMeasurement<InlineHadSpecParams> {
 public:
  static const MeasurementShape& shape();
  InlineHadSpec(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
