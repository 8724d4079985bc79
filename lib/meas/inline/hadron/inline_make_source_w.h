// The MAKE_SOURCE and MAKE_SOURCE_FERM measurements: a quark source built
// on a stored gauge field by the source construction its Source group
// names, stored as a LatticePropagator (MAKE_SOURCE) or a LatticeFermion
// (MAKE_SOURCE_FERM) for the propagator measurements.
//
// Entry:  <elem><Name>MAKE_SOURCE</Name>[<Frequency>1</Frequency>]
//           <Param> a source header (PropSourceConst_t, versions 5 and 6)
//           </Param>
//           <NamedObject><gauge_id>..</gauge_id><source_id>..</source_id>
//           </NamedObject>[<xml_file>..</xml_file>]</elem>
// Output: <make_source> update_no, ProgramInfo, RNG (the seed saved before
//         the source was made), Input (Param in version 6, NamedObject),
//         Config_info (the gauge field's record XML), Observables,
//         Source_correlator/source_corr (the time-slice norms along
//         direction 3) </make_source>; with a non-empty xml_file that block
//         goes to the file and the main output holds update_no and xml_file.
// Stored:  file XML <make_source><id>0</id></make_source>; record XML
//         <MakeSource> PropSource (version 6), RNG/Seed, Config_info
//         </MakeSource>.
//
// InlineMakeSourceParams  the declared record of both entries: Param,
//     NamedObject (gauge_id, source_id), all required, and xml_file (read
//     when present, never written under Input). The source's j_decay must
//     be a direction 0..3 ("PropSourceConst: Invalid value for j_decay.
//     Should be between 0 and 3  but is J", code 1). A text exception while
//     reading prints "InlineMakeSourceParams: " (MAKE_SOURCE_FERM:
//     "InlineMakeSourceFermParams: "), "Caught Exception reading XML: " and
//     the text and ends the job through ZAM::fatal (the header reader ends
//     it itself on a version it does not take). InlineMakeSourceFermParams
//     names the same record.
// InlineMakeSource, InlineMakeSourceFerm  the runs, collective. Failures,
//     each printed after the key and ending the job through ZAM::fatal: the
//     gauge fetch (": map call failed: " text, ": caught dynamic cast
//     error"), the source construction (": Caught Exception creating
//     source: " text, after the factory's listing for a key it does not
//     hold), the store (": error message: " text, for example a source_id
//     already stored; ": dynamic cast error").
// InlineMakeSourceEnv / InlineMakeSourceFermEnv::registerAll()  the source
//     constructions, then the key, once; later calls return true.
#ifndef VELTRA_INLINE_MAKE_SOURCE_W_H
#define VELTRA_INLINE_MAKE_SOURCE_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineMakeSourceEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMakeSourceEnv

namespace InlineMakeSourceFermEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMakeSourceFermEnv

struct InlineMakeSourceParams {
  PropSourceConst_t param;
  struct NamedObject_t {
    std::string gauge_id;
    std::string source_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;

  static const RecordLayout<InlineMakeSourceParams>& layout();
};
VELTRA_RECORD_IO(InlineMakeSourceParams)

typedef InlineMakeSourceParams InlineMakeSourceFermParams;

class InlineMakeSource : public InlineMeasurement<InlineMakeSourceParams> {
 public:
  static const MeasurementShape& shape();
  InlineMakeSource(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

class InlineMakeSourceFerm : public InlineMeasurement<InlineMakeSourceFermParams> {
 public:
  static const MeasurementShape& shape();
  InlineMakeSourceFerm(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
