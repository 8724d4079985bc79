// The STATIC_LIGHT_SPECTRUM measurement: static-light mesons,
// heavy-light-light baryons and the static-light meson-meson potential of
// pairs of stored sink-smeared propagators, the static quarks built from
// the gauge field at the propagators' source points (mesQl_w.h,
// barQll_w.h, mesQlPOT_w.h).
//
// Entry:  <elem><Name>STATIC_LIGHT_SPECTRUM</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version><MesonP/><BaryonP/><MesonPot/>
//             <BaryonPot/></Param>
//           <NamedObject><gauge_id/><sink_pairs><elem><first_id/>
//             <second_id/></elem>..</sink_pairs></NamedObject>
//           [<xml_file/>]</elem>
//
// InlineStaticLightSpecParams  the declared record of the entry: Param
//     (version 1, else "Input parameter version N unsupported."; the four
//     flags required), NamedObject (gauge_id, sink_pairs) and xml_file
//     (empty when absent, always written). Another read error prints
//     "InlineStaticLightSpecParams: Caught Exception reading XML: " and the
//     text; both end the job (code 1).
// InlineStaticLightSpec  the run, collective; with xml_file the block goes
//     to that file and the main output holds StaticLightSpec with update_no
//     and xml_file. Prints " StaticLightSpec: Spectroscopy for Wilson-like
//     fermions" and printSpectrumHead. The block StaticLightSpec: update_no,
//     ProgramInfo, Input, Config_info, Output_version (14), Observables and
//     Wilson_hadron_measurements, one elem per pair: the pair head
//     (writeSinkPairHead, hadron_meas_output.h, over the time slices of the
//     zero momentum along j_decay), then with P = Src_Snk of the first
//     propagator: MesonP  P_Wilson_Qlmeson of the first propagator and,
//     when second_id differs, a second one of that name for the second;
//     BaryonP  P_Wilson_QllBaryons of the two; MesonPot
//     P_Wilson_QlQlPotential of the two, each at its own source point;
//     BaryonPot  only the line "STATIC_LIGHT_SPECTRUM Baryon-Baryon
//     potential not implemented". The propagators are read and checked as
//     readAllSinks and checkSinkPair say (sink_prop_input.h: a missing
//     displacement reads as "NONE"); the fields stay in the map. The
//     contractions need j_decay 3 (requireStaticTime, barQll_w.h).
// InlineStaticLightSpecEnv::registerAll()  registers
//     "STATIC_LIGHT_SPECTRUM" once.
#ifndef VELTRA_INLINE_STATIC_LIGHT_SPEC_W_H
#define VELTRA_INLINE_STATIC_LIGHT_SPEC_W_H

#include <string>

#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"

namespace Veltra {

namespace InlineStaticLightSpecEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineStaticLightSpecEnv

struct InlineStaticLightSpecParams {
  struct Param_t {
    bool MesonP = false;
    bool BaryonP = false;
    bool MesonPot = false;
    bool BaryonPot = false;
    static const RecordLayout<Param_t>& layout();
  } param;

  typedef SinkPairsNamedObject_t NamedObject_t;
  NamedObject_t named_obj;

  std::string xml_file;

  static const RecordLayout<InlineStaticLightSpecParams>& layout();
};
VELTRA_RECORD_IO(InlineStaticLightSpecParams)

class InlineStaticLightSpec : public InlineMeasurement<InlineStaticLightSpecParams> {
 public:
  static const MeasurementShape& shape();
  InlineStaticLightSpec(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
