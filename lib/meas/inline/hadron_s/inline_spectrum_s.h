// The SPECTRUM_S measurement: the staggered spectrum on one gauge field.
// It builds the asqtad action and its even-odd solver, solves for the
// corner and fuzzed quark propagators that the switched-on observables
// need, and writes the meson-taste, singlet and nucleon correlators.
//
// Entry:  <elem><Name>SPECTRUM_S</Name>[<Frequency>1</Frequency>]
//           <Param> version, the switches Meson_local, Baryon_local,
//             Baryon_vary, LocalPion_vary, disconnected_local,
//             disconnected_fuzz, singletPs_Conn_local, eight_pions,
//             eight_scalars, eight_rhos, the arrays boundary, t_srce, nrow,
//             sym_shift_oper, gauge_invar_oper, loop_checkpoint,
//             src_seperation, [GFAccu OrPara GFMax] (required when
//             gauge_invar_oper is false, never used), [Number_sample
//             CFGNO volume_src] (read when disconnected_local is true),
//             [fuzz_width] (read when Baryon_vary is true, else 0) </Param>
//           <Inversion> Mass u0 RsdCG MaxCG </Inversion>
//           <NamedObject><gauge_id/></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
// Output: <spectrum_s> update_no, ProgramInfo, Input (Param: version 1,
//         Meson_local, Baryon_local, Baryon_vary, disconnected_local,
//         disconnected_fuzz, boundary, nrow, t_srce; Inversion: Mass,
//         RsdCG, MaxCG; NamedObject; xml_file), Config_info,
//         Output_version (1), Observables, then the blocks of the steps
//         (spectrum_steps_s.h, meson_steps_s.h, baryon_steps_s.h) in run
//         order </spectrum_s>. A non-empty xml_file takes the block; the
//         main output then holds update_no and xml_file.
//
// InlineStaggeredSpectrumParams  the entry (inline_spectrum_params_s.h).
// InlineStaggeredSpectrum  the run (collective): prints "SPECTRUM_S:
//     Spectroscopy for Staggered-like fermions", "Gauge group: SU(3)" and
//     "Volume: L0 x L1 x L2 x L3"; the head; the action on a simple fermion
//     BC with the boundary codes and its solver; then, as the switches ask:
//     the local disconnected loops in a group "disconnected_loops"
//     (disconnected_local, ks_local_loops.h), the eight corner propagators (eight_pions, eight_scalars, eight_rhos:
//     the pion, scalar and vector sets), the fuzzed links and the four
//     propagators of the local and fuzzed basis (Baryon_vary,
//     LocalPion_vary: the varied nucleons and pions, then with
//     disconnected_fuzz the fuzzed loops in a second "disconnected_loops"),
//     and one corner
//     propagator for a singlet or local nucleon that no earlier set
//     served. Ends with "SPECTRUM_S: total time = S secs" and
//     "SPECTRUM_S: ran successfully". A gauge_id that is not stored ends
//     the job with "SPECTRUM_S: map call failed: " and the map's text.
// InlineStaggeredSpectrumEnv::registerAll()  the key, once; later calls
//     return true.
#ifndef VELTRA_INLINE_SPECTRUM_S_H
#define VELTRA_INLINE_SPECTRUM_S_H

#include <string>

#include "meas/inline/hadron_s/inline_spectrum_params_s.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineStaggeredSpectrumEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineStaggeredSpectrumEnv


class InlineStaggeredSpectrum : public InlineMeasurement<InlineStaggeredSpectrumParams> {
 public:
  static const MeasurementShape& shape();
  InlineStaggeredSpectrum(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
