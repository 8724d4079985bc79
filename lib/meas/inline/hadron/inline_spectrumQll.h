// The SPECTRUM_QLL measurement: static-light mesons and heavy-light-light
// baryons of stored quark propagators, with a static quark at a fixed
// source, for point, shell-smeared and wall sinks.
//
// Entry:  <elem><Name>SPECTRUM_QLL</Name>[<Frequency>1</Frequency>]
//           <Param><version>3</version><Wl_snk>..</Wl_snk>
//             <link_smear_fact>..</link_smear_fact>
//             <link_smear_num>..</link_smear_num>
//             <Pt_snk>..</Pt_snk><Sl_snk>..</Sl_snk>
//             <wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind>
//             <wvf_param>w0 w1 ..</wvf_param><wvfIntPar>n0 n1 ..</wvfIntPar>
//             <Qsrc_coord>x y z t</Qsrc_coord></Param>
//           <NamedObject><gauge_id>..</gauge_id>
//             <prop_ids><elem>..</elem>..</prop_ids></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
// Version 1 reads neither Wl_snk (false) nor the link smearing (0, 0),
// version 2 reads Wl_snk and no link smearing, version 3 all.
//
// InlineSpectrumQllParams  the declared record of the entry, collective. An
//     unsupported version prints "Input parameter version N unsupported.",
//     wvf_param and wvfIntPar of different lengths "wvf_param size
//     inconsistent with wvfintpar size", an entry of wvf_param that is not
//     a finite number of magnitude at most the largest lattice extent
//     "SPECTRUM_QLL: Invalid value for wvf_param[k]. Should be a finite
//     number of magnitude at most L  but is W", a link_smear_fact of
//     magnitude above 1e6 (or not a number) the same words for
//     link_smear_fact, a Qsrc_coord that is not four
//     coordinates inside the lattice "SPECTRUM_QLL: Invalid size for
//     Qsrc_coord. Should be 4  but is N" or "SPECTRUM_QLL: Invalid value
//     for Qsrc_coord[mu]. Should be between 0 and L-1  but is N", any other
//     text exception "InlineSpectrumQllParams: Caught Exception reading XML:
//     " and the text; each ends the job through ZAM::fatal. The Frequency
//     is optional. Under Input: Param (version 3, Pt_snk, Sl_snk, Wl_snk,
//     wvf_kind, wvf_param, wvfIntPar, link_smear_fact, link_smear_num,
//     Qsrc_coord and nrow, the lattice extents), NamedObject (gauge_id,
//     prop_ids) and xml_file.
//
// InlineSpectrumQll  the run, collective; with xml_file the block goes to
//     that file and the main output holds only spectrumQll_w with update_no
//     and xml_file. Prints "SPECTRUM_QLL: Spectroscopy for Wilson-like
//     fermions" and printSpectrumHead. The block spectrumQll_w holds
//     update_no, ProgramInfo, Input, Config_info (the gauge field's record
//     XML), Output_version (out_version 2), Observables (its plaquette
//     block) and Wilson_hadron_measurements, one elem per propagator: loop,
//     Mass_mes, t0, ForwardProp, PropSource, Forward_prop_correlator
//     (forward_prop_corr, the slice sums of |S|^2), then for each sink
//     asked for (point, shell, wall, in this order) Src_Snk_Wilson_QllBaryons
//     (Qll with the propagator as both light quarks) and
//     Src_Snk_Wilson_Qlmeson (Qlbar), Src the propagator's source kind
//     (Point, Shell, Wall) and Snk the sink's. The shell sink smears a copy
//     of the propagator with sink_smear2 on the links, APE-smeared
//     link_smear_num times in the directions other than j_decay when shell
//     sinks are asked for; the wall sink is wall_qprop of the propagator.
//     The static quark at Qsrc_coord is built once per call and serves
//     every propagator and sink: it runs along direction 3, whose links
//     the smearing never touches. Each propagator's source must therefore
//     run along j_decay = 3.
//     Failures end the job through ZAM::fatal: the gauge field or a propagator
//     not in the map or of another type ("SPECTRUM_QLL: map call failed: " or
//     "SPECTRUM_QLL: error extracting prop_header: " and the text,
//     "SPECTRUM_QLL: caught dynamic cast error"), wvf_param and prop_ids of
//     different lengths ("wvf_param size inconsistent with prop_ids
//     size"), a propagator whose source header's j_decay is not 3
//     ("SPECTRUM_QLL: the static quark runs along direction 3; the
//     propagator's j_decay is N"), a fermion action with neither Mass,
//     Kappa nor m_q ("Neither Mass nor Kappa found", then "Error reading
//     fermact or mass: " and the text; fermActMass), a source type other than
//     POINT_SOURCE, SHELL_SOURCE and WALL_SOURCE ("Unsupported source
//     type"), a shell sink of a wvf_kind other than GAUGE_INV_GAUSSIAN
//     (sink_smear2's message). A fermion action without boundary passes
//     its text exception to the caller.
// InlineSpectrumQllEnv::registerAll()  registers "SPECTRUM_QLL" once;
//     later calls return true.
#ifndef VELTRA_INLINE_SPECTRUMQLL_H
#define VELTRA_INLINE_SPECTRUMQLL_H

#include <string>

#include "core/enum_io/enum_wvfkind_io.h"
#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineSpectrumQllEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineSpectrumQllEnv

struct InlineSpectrumQllParams {
  struct Param_t {
    bool Pt_snk = false;
    bool Sl_snk = false;
    bool Wl_snk = false;  // read from version 2 on
    WvfKind wvf_kind = WVF_KIND_GAUGE_INV_GAUSSIAN;
    ZAM::multi1d<ZAM::Real> wvf_param;
    ZAM::multi1d<int> wvfIntPar;
    ZAM::Real link_smear_fact = ZAM::Real(0.0);  // read from version 3 on
    int link_smear_num = 0;                      // read from version 3 on
    ZAM::multi1d<int> Qsrc_coord;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    ZAM::multi1d<std::string> prop_ids;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  std::string xml_file;

  static const RecordLayout<InlineSpectrumQllParams>& layout();
};
VELTRA_RECORD_IO(InlineSpectrumQllParams)

class InlineSpectrumQll : public InlineMeasurement<InlineSpectrumQllParams> {
 public:
  static const MeasurementShape& shape();
  InlineSpectrumQll(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
