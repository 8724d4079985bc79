// The NERSC_WRITE_NAMED_OBJECT measurement (see inline_nersc_write_obj.h).
#include "meas/inline/io/inline_nersc_write_obj.h"

#include "core/named_objmap.h"
#include "io/nersc_io.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineNERSCWriteNamedObjEnv {
// Takes a gauge field from the named-object map and writes it to a NERSC archive file. compute
// uses the field through a const reference and leaves the object in the map.
const std::string name = InlineNERSCWriteNamedObj::kKey;
bool registerAll() { return registerMeasurement<InlineNERSCWriteNamedObj>(name); }
}  // namespace InlineNERSCWriteNamedObjEnv

void InlineNERSCWriteNamedObj::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  writingFile(run, params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    ObjTimer timer;
    // Looked up before the clock starts: an unknown id or an object of another type throws here,
    // before the file writer is called.
    const GaugeField& u = TheNamedObjMap::Instance().getData<GaugeField>(id);
    timer.start();
    writeArchiv(u, params.file.file_name);
    timer.stop();
    timer.report("Object successfully written: time= ");
  });
}

}  // namespace Veltra
