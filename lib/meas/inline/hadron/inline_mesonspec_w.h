// The MESON_SPECTRUM measurement: meson correlators spelled out term by
// term. A correlator is the sum over its terms of factor x Tr[Q2 Q1] per
// site, Q1 the source spin insertion applied to the first propagator and
// Q2 the sink spin insertion applied to gamma_5 q2^dagger gamma_5,
// projected onto the momenta of a set taken around the first term's
// source.
//
// Entry:  <elem><Name>MESON_SPECTRUM</Name><Frequency>1</Frequency>
//           <Param><version>1</version><mom2_max>..</mom2_max>
//             <avg_equiv_mom>..</avg_equiv_mom></Param>
//           <NamedObject><gauge_id>..</gauge_id><correlators><elem>
//             <source_particle/><source_wavetype/><sink_particle/>
//             <sink_wavetype/><correlator_terms><elem><first_id/>
//             <second_id/><SourceSpinInsertion><SpinInsertionType>..
//             </SpinInsertionType>..</SourceSpinInsertion>
//             <SinkSpinInsertion>..</SinkSpinInsertion><factor/></elem>
//             </correlator_terms></elem></correlators></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
// Output: <MesonSpectrum> update_no, ProgramInfo, Input, Config_info,
//         Output_version (out_version 3), Observables,
//         Wilson_hadron_measurements: per correlator its labels, Mass_1,
//         Mass_2, t0, per term Forward_prop_headers, Forward_prop_correlator
//         and SourceSinkType entries, and Mesons/momenta.
//
// InlineMesonSpecParams  the declared record of the entry: Param (version
//     1, else "Input parameter version N unsupported."; mom2_max, 0 ..
//     largestZoneMom2() (util/ft/sftmom.h), avg_equiv_mom), NamedObject (gauge_id, correlators, each with its four
//     labels and correlator_terms: first_id, second_id, the
//     SourceSpinInsertion and SinkSpinInsertion groups kept as text, factor)
//     and xml_file (empty when absent); under Input all of them, xml_file
//     always. Other read errors print "InlineMesonSpecParams: Caught
//     Exception reading XML: " and the text; a correlator without terms
//     prints "InlineMesonSpecParams: correlator N has an empty
//     correlator_terms" (N from 0); each ends the job through ZAM::fatal. An
//     insertion group without SpinInsertionType fails in readXMLGroup. The
//     Frequency is optional. Param_t, NamedObject_t, Correlators_t and
//     CorrelatorTerms_t have their own read and write.
// InlineMesonSpec  the run, collective; with xml_file the block goes to
//     that file. Map failures of gauge_id print "MESON_SPECTRUM: map call
//     failed: " or "MESON_SPECTRUM: caught dynamic cast error"; then "
//     MESONSPEC: Meson spectroscopy for Wilson-like fermions" and
//     printSpectrumHead; propagators are read as sink_prop_input.h says (no
//     default displacement types) and every one must share the first term's
//     j_decay, bc[j_decay] and t_source; an error making or applying an
//     insertion prints "MESON_SPECTRUM: Caught Exception inserting: " and the
//     text; all end the job through ZAM::fatal.
// InlineMesonSpecEnv::registerAll()  registers the spin insertions, then
//     "MESON_SPECTRUM", once.
#ifndef VELTRA_INLINE_MESONSPEC_W_H
#define VELTRA_INLINE_MESONSPEC_W_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "zam_multi.h"

namespace Veltra {

namespace InlineMesonSpecEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMesonSpecEnv

struct InlineMesonSpecParams {
  struct Param_t {
    int mom2_max = 0;
    bool avg_equiv_mom = false;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string gauge_id;

    struct Correlators_t {
      std::string source_particle;
      std::string source_wavetype;
      std::string sink_particle;
      std::string sink_wavetype;

      struct CorrelatorTerms_t {
        std::string first_id;
        std::string second_id;
        GroupXML_t source_spin_insertion;
        GroupXML_t sink_spin_insertion;
        double factor = 0;
        static const RecordLayout<CorrelatorTerms_t>& layout();
      };
      ZAM::multi1d<CorrelatorTerms_t> correlator_terms;
      static const RecordLayout<Correlators_t>& layout();
    };
    ZAM::multi1d<Correlators_t> correlators;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  std::string xml_file;

  static const RecordLayout<InlineMesonSpecParams>& layout();
};
VELTRA_RECORD_IO(InlineMesonSpecParams)
VELTRA_RECORD_IO(InlineMesonSpecParams::Param_t)
VELTRA_RECORD_IO(InlineMesonSpecParams::NamedObject_t)
VELTRA_RECORD_IO(InlineMesonSpecParams::NamedObject_t::Correlators_t)
VELTRA_RECORD_IO(InlineMesonSpecParams::NamedObject_t::Correlators_t::CorrelatorTerms_t)

class InlineMesonSpec : public InlineMeasurement<InlineMesonSpecParams> {
 public:
  static const MeasurementShape& shape();
  InlineMesonSpec(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
