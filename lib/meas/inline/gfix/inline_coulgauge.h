// The COULOMB_GAUGEFIX measurement: fixes a stored gauge field to Coulomb
// or Landau gauge and stores the result under a new id.
//
// Entry:  <elem><Name>COULOMB_GAUGEFIX</Name>[<Frequency>1</Frequency>]
//           <Param><version>1</version><j_decay>3</j_decay>
//             <GFAccu>1e-6</GFAccu><GFMax>200</GFMax><OrDo>false</OrDo>
//             <OrPara>1.0</OrPara></Param>
//           <NamedObject><gauge_id>..</gauge_id><gfix_id>..</gfix_id>
//           </NamedObject></elem>
// Output: <CoulGauge> update_no, ProgramInfo, Input (Param, NamedObject as
//         read), Config_info (the input field's record XML),
//         Output_version (out_version 1), Observables (the plaquette block
//         of the input field), Gauge_fixing_parameters (GFAccu, GFMax,
//         iterations), Gfix_observables (that of the fixed field)
//         </CoulGauge>.
//
// InlineCoulGaugeParams  the declared record of the entry: Param with
//     version 1 (otherwise "Input version N unsupported.", code 1) and
//     GFAccu, GFMax, OrDo, OrPara, j_decay, NamedObject with gauge_id and
//     gfix_id, all required. A text exception while reading prints
//     "COULOMB_GAUGEFIX: Caught Exception reading XML: " and the text and
//     ends the job through ZAM::fatal. j_decay outside 0..3 means Landau gauge.
// InlineCoulGauge  the run: prints "COULOMB_GAUGEFIX: coulomb gauge fix",
//     fixes a copy of gauge_id (coulgauge.h, its sweep lines on
//     ZARIR::cout), checks its unitarity ("Unitarity violated" ends the
//     job), writes the block and stores the fixed field under gfix_id (file
//     XML <gauge><id>0</id></gauge>, the record XML of gauge_id), then the
//     timing lines. The map's failures pass to the caller: an unknown
//     gauge_id, an entry of another type and a gfix_id already stored
//     (after all of the block but its end). Not converging within GFMax is
//     no error: iterations is then GFMax.
// InlineCoulGaugeEnv::Params and InlineCoulGaugeEnv::InlineMeas name the
//     record and the measurement too.
// InlineCoulGaugeEnv::registerAll()  registers the key "COULOMB_GAUGEFIX"
//     once; later calls return true.
#ifndef VELTRA_INLINE_COULGAUGE_H
#define VELTRA_INLINE_COULGAUGE_H

#include <string>

#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineCoulGaugeEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineCoulGaugeEnv

struct InlineCoulGaugeParams {
  struct Param_t {
    ZAM::Real GFAccu = ZAM::Real(0.0);
    int GFMax = 0;
    bool OrDo = false;
    ZAM::Real OrPara = ZAM::Real(1.0);
    int j_decay = -1;
    static const RecordLayout<Param_t>& layout();
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    std::string gfix_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;

  static const RecordLayout<InlineCoulGaugeParams>& layout();
};
VELTRA_RECORD_IO(InlineCoulGaugeParams)

class InlineCoulGauge : public InlineMeasurement<InlineCoulGaugeParams> {
 public:
  static const MeasurementShape& shape();
  InlineCoulGauge(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

// The names the measurement also goes by.
namespace InlineCoulGaugeEnv {
typedef InlineCoulGaugeParams Params;
typedef InlineCoulGauge InlineMeas;
}  // namespace InlineCoulGaugeEnv

}  // namespace Veltra

#endif
