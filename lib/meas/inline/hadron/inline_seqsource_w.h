// The SEQSOURCE measurement: a hadron sequential source built from stored
// forward propagators, which it smears at the sink itself, smeared again
// with the same sink smearing and stored for the propagator measurement to
// solve on.
//
// Entry:  <elem><Name>SEQSOURCE</Name>[<Frequency>1</Frequency>]
//           <Param> a sequential-source header (SeqSource_t, versions 1
//             and 2): its SeqSource group names the kind (SeqSourceType)
//             and holds the kind's record </Param>
//           <PropSink> a sink header (PropSinkSmear_t, versions 4 and 5)
//           </PropSink>
//           <NamedObject><gauge_id/><prop_ids><elem/>...</prop_ids>
//             <seqsource_id/></NamedObject></elem>  (no xml_file)
//         prop_ids names the forward propagators in the order the kind
//         takes them, and each kind takes a fixed number:
//           two (q0, then q1): the U-quark nucleon and delta kinds
//             NUCL_U_UNPOL, NUCL_U_POL, NUCL_U_UNPOL_NONREL,
//             NUCL_U_POL_NONREL, NUCL_U_MIXED_NONREL,
//             NUCL_U_MIXED_NONREL_NEGPAR and DELTA_U_UNPOL;
//           one: every other kind, that is the D-quark baryon kinds
//             (NUCL_D_..., XI_D_MIXED_NONREL, DELTA_D_UNPOL),
//             NUCL_PATCH_MIXED_NONREL, the simple meson kinds (PION, PION_1
//             and the PION-<meson>_1 and PION-<meson>_2 keys such as
//             PION-RHO_X_1, simple_meson_seqsource_w.h),
//             the derivative meson kinds (PION-A0xNABLA_T1 and the like,
//             with an x in the key, deriv_meson_seqsrc_w.h) and the photon
//             kinds PION-PHOTON and PION-POINT_SPLIT_PHOTON.
//         Another number ends the job: ": Caught Exception in sink: " and
//         the kind's class with ": expecting 2 props, instead passed = N"
//         (or ": expecting 1 prop, ...": "BarNuclUTCg5: expecting 2 props,
//         instead passed = 1") for a baryon kind; "mesPionXSeqSrc: expect
//         only 1 prop", "check1Args: expect only 1 prop" or "operator():
//         expect only 1 prop" for the simple meson, derivative meson and
//         photon kinds.
// Output: <seqsource> update_no, ProgramInfo, Input, Config_info,
//         Output_version (1), Observables, Forward_prop_infos (an elem per
//         propagator holding Propagator_info, its record XML),
//         Forward_prop_correlators (an elem per propagator holding
//         forward_prop_corr, before smearing), SeqSource_correlator
//         (seqsource_corr) </seqsource>; the correlators are the
//         time-slice norms along the decay direction of the first
//         propagator's source header.
// Stored: seqsource_id, a LatticePropagator, with the file XML
//         <seqsource><id>0</id></seqsource> and the record XML
//         <SequentialSource> version 1, SeqSourceSinkSmear, SeqSource,
//         ForwardProps (an elem per propagator: PropSinkSmear (the sink
//         header used), ForwardProp, PropSource, written again in their
//         current versions), Config_info </SequentialSource>. The stored
//         forward propagators are not changed.
//
// InlineSeqSourceParams  the declared record of the entry: Param,
//     PropSink, NamedObject (gauge_id, prop_ids, seqsource_id), all
//     required; seqsource_id not empty ("InlineSeqSourceParams::
//     NamedObject_t: Invalid value for seqsource_id. Should be a non-empty
//     object id  but is \"\"", code 1). The j_decay of Param and of
//     PropSink must be directions 0..3 ("SeqSource: Invalid value for
//     j_decay. Should be between 0 and 3  but is J", "PropSinkSmear: ..."
//     the same, code 1): the sink's goes into every header the source
//     carries. A text exception while reading prints
//     "InlineSeqSourceParams: Caught Exception reading XML: " and the text
//     and ends the job (code 1).
// InlineSeqSource  the run, collective. After the key "SEQSOURCE", each
//     ending the job with code 1: ": map call failed: " (or ": caught
//     dynamic cast error") for the gauge field; ": sanity error: " for an
//     empty prop_ids; ": map call failed: " and the text for a propagator
//     that is not stored, a record without /Propagator/ForwardProp or
//     /Propagator/PropSource (a sink-smeared propagator), a header that does
//     not read, or a source header whose j_decay is not a direction
//     0..3 (checked before it chooses the time slices); ": caught dynamic
//     cast error" for a propagator of another type; then, without the key,
//     "Sink time coordinate incorrect." and "t_sink = N" for a t_sink
//     outside the lattice along that direction; ": Caught Exception in
//     sink: " and the text for a sink smearing or a sequential source that
//     cannot be made or fails with a text; ": error storing seqsource: "
//     for a seqsource_id already stored (": dynamic cast error" for a cast
//     failure there).
// InlineSeqSourceEnv::registerAll()  the sequential sources, then the key,
//     once; later calls return true. The sink smearings come with
//     SINK_SMEAR's registration.
#ifndef VELTRA_INLINE_SEQSOURCE_W_H
#define VELTRA_INLINE_SEQSOURCE_W_H

#include <string>

#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineSeqSourceEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineSeqSourceEnv

struct InlineSeqSourceParams {
  SeqSource_t param;
  PropSinkSmear_t sink_header;
  struct NamedObject_t {
    std::string gauge_id;
    ZAM::multi1d<std::string> prop_ids;
    std::string seqsource_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  static const RecordLayout<InlineSeqSourceParams>& layout();
};
VELTRA_RECORD_IO(InlineSeqSourceParams)

class InlineSeqSource : public InlineMeasurement<InlineSeqSourceParams> {
 public:
  static const MeasurementShape& shape();
  InlineSeqSource(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
