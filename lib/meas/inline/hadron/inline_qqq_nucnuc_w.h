// The QQQ_NUCNUC measurement: momentum-projected three-quark and
// quark-antiquark blocks, open in the source spins and colours, of one or
// two stored propagators, at a point sink and a gauge-invariant Gaussian
// smeared sink, written to two lattice record files (qqq_w.h, qqbar_w.h).
//
// Entry:  <elem><Name>QQQ_NUCNUC</Name>[<Frequency>1</Frequency>]
//           <Param><version>..</version><Pt_snk/><Sl_snk/><wvf_kind/>
//             <wvf_param/><wvfIntPar/><max_p2/></Param>
//           <NamedObject><gauge_id/><prop_ids><elem/>..</prop_ids></NamedObject>
//           [<qqq_file/>][<qqbar_file/>][<xml_file/>]</elem>
//
// InlineQQQNucNucParams  the declared record of the entry, collective. Any
//     version is accepted and version 1 is written; wvf_param entries must
//     be widths inside the lattice (widthInsideTheLattice), max_p2 in 0 ..
//     largestZoneMom2() (mom2MaxInsideTheZone), wvf_param and wvfIntPar of
//     one length ("wvf_param size inconsistent with wvfintpar size");
//     qqq_file defaults to "qqq.dat", qqbar_file to "qqbar.dat", xml_file
//     to empty. Another read error prints "Caught Exception reading XML: "
//     and the text. Each ends the job (code 1).
//
// InlineQQQNucNuc  the run, collective; with xml_file the block goes to that
//     file and the main output holds qqqNucNuc_w with update_no and
//     xml_file. The block qqqNucNuc_w: update_no, ProgramInfo, Input,
//     Config_info, Output_version (1), Observables and Propagator_info
//     (Masses, t_source, one Propagator per id with ForwardProp, PropSource
//     and Qprop_correlator/qp_corr, the slice norms). Both files get the
//     file XML qqqNucNuc_w (Output_version, ProgramInfo, Input, Config_info,
//     Propagator_info, MomNum) and, per sink asked for (POINT, then SHELL:
//     copies smeared by sink_smear2 along the directions other than
//     j_decay), one record per momentum of the set (max_p2, origin at the
//     first propagator's source, no averaging) for each particle: qqq file
//     nucleon (S0 S0 S0) and, with two propagators, lambda (S0 S0 S1), sigma
//     (S1 S0 S0), xi (S0 S1 S1); qqbar file pion (S0 S0) and kaon (S0 S1),
//     kaonbar (S1 S0). The three-quark blocks of the slices before the
//     source are negated when the first propagator is antiperiodic along
//     j_decay. The stored propagators are never changed.
//     Ends the job (code 1): "only one wvf_param is accepted", "OOOPS!!
//     Don't know what to do with all theses propagators.... " (not one or
//     two ids); "Error extracting forward_prop header: " and the text for a
//     propagator record without /Propagator/ForwardProp and PropSource (the
//     text then passes to the caller, as do a missing id or another type);
//     "Neither Mass nor Kappa found" passes to the caller as a const char*,
//     another text error of the mass or boundary prints "Error reading
//     fermact or mass or boundary: " and the text; j_decay, bc and t_source
//     of the first propagator checked (referenceOf, sink_prop_input.h) and
//     the others the same (checkSameSource); qqq_file and qqbar_file naming
//     one file ("QQQ_NUCNUC: qqq_file and qqbar_file are the same file F");
//     a file that the run has read (checkFileToWrite), cannot create or
//     does not write ("QQQ_NUCNUC: error writing file F"): no success line.
// InlineQQQNucNucEnv::registerAll()  registers "QQQ_NUCNUC" once.
#ifndef VELTRA_INLINE_QQQ_NUCNUC_W_H
#define VELTRA_INLINE_QQQ_NUCNUC_W_H

#include <string>

#include "core/enum_io/enum_wvfkind_io.h"
#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineQQQNucNucEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineQQQNucNucEnv

struct InlineQQQNucNucParams {
  struct Param_t {
    bool Pt_snk = false;
    bool Sl_snk = false;
    WvfKind wvf_kind = WVF_KIND_GAUGE_INV_GAUSSIAN;
    ZAM::multi1d<ZAM::Real> wvf_param;
    ZAM::multi1d<int> wvfIntPar;
    int max_p2 = 0;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    ZAM::multi1d<std::string> prop_ids;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  std::string qqq_file;
  std::string qqbar_file;
  std::string xml_file;

  static const RecordLayout<InlineQQQNucNucParams>& layout();
};
VELTRA_RECORD_IO(InlineQQQNucNucParams)

class InlineQQQNucNuc : public InlineMeasurement<InlineQQQNucNucParams> {
 public:
  static const MeasurementShape& shape();
  InlineQQQNucNuc(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
