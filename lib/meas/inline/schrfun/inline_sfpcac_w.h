// The SCHROEDINGER_FUNCTIONAL_PCAC measurement: the Schroedinger-functional
// PCAC correlators (meas/schrfun/sfpcac_w.h) of a stored gauge field, with
// a Wilson-type fermion action and a solver named in the entry.
//
// Entry:  <elem><Name>SCHROEDINGER_FUNCTIONAL_PCAC</Name>[<Frequency>1</Frequency>]
//           <Param> a propagator-solve record (VeltraProp_t: FermionAction,
//             InvertParam, ...) </Param>
//           <SFpcac><decay_dir>3</decay_dir><ZVfactP>true</ZVfactP>
//             <ZAfactP>true</ZAfactP><x0>5</x0><y0>2</y0></SFpcac>
//           <NamedObject><gauge_id>default_gauge_field</gauge_id></NamedObject>
//           [<xml_file>name</xml_file>]</elem>
// Output: <SFpcac> update_no, ProgramInfo, Input (Param, SFpcac,
//         NamedObject), Config_info (the field's record XML),
//         Output_version (out_version 1), Observables (its plaquette
//         block), sfpcac (the correlators) </SFpcac>.
//
// InlineSFpcacParams  the declared record of the entry, collective: Param,
//     SFpcac (decay_dir, ZVfactP, ZAfactP, x0, y0, none optional),
//     NamedObject (gauge_id) and xml_file (when given; empty otherwise). A
//     text exception prints "InlineSFpcacParams: Caught Exception reading
//     XML: " and the text, a decay_dir outside 0..3 "InlineSFpcacParams:
//     decay_dir = D is not a direction 0..3", and with ZAfactP slices the
//     Z_A correlators cannot use the message of checkZASlices (with Lt the
//     extent along decay_dir); each ends the job through ZAM::fatal. The
//     Frequency is optional. Under Input: Param, SFpcac and NamedObject (not
//     xml_file).
// InlineSFpcac  the run, collective: the block above in the main output,
//     or, with a non-empty xml_file, in its own file.
//     Prints "SCHROEDINGER_FUNCTIONAL_PCAC: Schroedinger functional
//     calculation", "FermAct = KEY", "Try the various factories",
//     "Suitable factory found: do the measurements", "SFpcac computed:
//     time= T secs" and the end lines. A gauge id not in the map ends the
//     job with "SCHROEDINGER_FUNCTIONAL_PCAC: map call failed: " and the
//     map's text, an object of another type (there, or a boundary condition
//     that is not a Schroedinger-functional one) with
//     "SCHROEDINGER_FUNCTIONAL_PCAC: caught dynamic cast error", and a text
//     exception while the action, its state or its solver is made or the
//     correlators are computed (an unknown action or solver key, say) with
//     "SCHROEDINGER_FUNCTIONAL_PCAC: caught exception with fermion action:
//     " and the text; each with code 1, so no run with a missing result
//     reports success.
// InlineSFpcacEnv::registerAll()  the Wilson-type actions, then the key
//     "SCHROEDINGER_FUNCTIONAL_PCAC", once; later calls return true.
#ifndef VELTRA_INLINE_SFPCAC_W_H
#define VELTRA_INLINE_SFPCAC_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineSFpcacEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineSFpcacEnv

struct InlineSFpcacParams {
  VeltraProp_t param;

  struct SFpcac_t {
    int decay_dir = ZAM::Nd - 1;
    bool ZVfactP = false;
    bool ZAfactP = false;
    int x0 = 0;
    int y0 = 0;
    static const RecordLayout<SFpcac_t>& layout();
  } sfpcac;

  typedef GaugeObject_t NamedObject_t;
  NamedObject_t named_obj;

  std::string xml_file;

  static const RecordLayout<InlineSFpcacParams>& layout();
};
VELTRA_RECORD_IO(InlineSFpcacParams)

class InlineSFpcac : public InlineMeasurement<InlineSFpcacParams> {
 public:
  static const MeasurementShape& shape();
  InlineSFpcac(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
