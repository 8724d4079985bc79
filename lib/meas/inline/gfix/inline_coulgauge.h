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
// InlineCoulGaugeEnv::Params(xml, path)  collective: Frequency
//     (readFrequency), Param with version 1 (otherwise "Input version N
//     unsupported.", code 1) and j_decay, GFAccu, GFMax, OrDo, OrPara,
//     NamedObject with gauge_id and gfix_id, all required. A text exception
//     prints "COULOMB_GAUGEFIX: Caught Exception reading XML: " and the
//     text and ends the job through ZAM::fatal.
// Params()  frequency 0, empty ids.
// Params::write(xml, name)  the group `name` holding Param (version 1,
//     GFAccu, GFMax, OrDo, OrPara, j_decay) and NamedObject (gauge_id,
//     gfix_id).
// InlineMeas::operator()(update_no, xml)  collective: copies gauge_id,
//     prints "COULOMB_GAUGEFIX: coulomb gauge fix", fixes the copy
//     (coulgauge.h, its sweep lines on ZARIR::cout), checks its unitarity
//     ("Unitarity violated" ends the job), writes the block and stores the
//     fixed field under gfix_id (file XML <gauge><id>0</id></gauge>, the
//     record XML of gauge_id), then the timing lines. It catches nothing:
//     an unknown gauge_id, an entry of another type and a gfix_id already
//     stored (after all of the block but its end) pass to the caller. Not
//     converging within GFMax is no error: iterations is then GFMax.
// InlineCoulGaugeEnv::registerAll()  registers the key "COULOMB_GAUGEFIX"
//     once; later calls return true.
#ifndef VELTRA_INLINE_COULGAUGE_H
#define VELTRA_INLINE_COULGAUGE_H

#include <string>

#include "meas/inline/measurement_frame.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineCoulGaugeEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params();
  Params(ZAM::XMLReader& xml_in, const std::string& path);
  void write(ZAM::XMLWriter& xml, const std::string& path) const;

  unsigned long frequency;

  struct Param_t {
    ZAM::Real GFAccu;
    int GFMax;
    bool OrDo;
    ZAM::Real OrPara;
    int j_decay;
  } param;

  struct NamedObject_t {
    std::string gauge_id;
    std::string gfix_id;
  } named_obj;
};

class InlineMeas : public InlineMeasurementOf<Params> {
 public:
  using InlineMeasurementOf::InlineMeasurementOf;
  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) override;
};

}  // namespace InlineCoulGaugeEnv

}  // namespace Veltra

#endif
