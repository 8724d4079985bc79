// The NERSC_WRITE_NAMED_OBJECT measurement (see inline_nersc_write_obj.h).
#include "meas/inline/io/inline_nersc_write_obj.h"

#include "core/named_objmap.h"
#include "io/nersc_io.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineNERSCWriteNamedObjEnv {
const std::string name = "NERSC_WRITE_NAMED_OBJECT";
bool registerAll() { return registerMeasurement<InlineNERSCWriteNamedObj>(name); }
}  // namespace InlineNERSCWriteNamedObjEnv

const RecordLayout<InlineNERSCWriteNamedObjParams>& InlineNERSCWriteNamedObjParams::layout() {
  using P = InlineNERSCWriteNamedObjParams;
  static const RecordLayout<P> l = namedObjLayout<P>("InlineNERSCWriteNamedObjParams");
  return l;
}

const MeasurementShape& InlineNERSCWriteNamedObj::shape() {
  static const MeasurementShape s =
      namedObjShape(InlineNERSCWriteNamedObjEnv::name, "nersc_write_named_obj",
                    InlineNERSCWriteNamedObjParams::layout().recordName());
  return s;
}

void InlineNERSCWriteNamedObj::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object writer", "Attempt to write object name = " + id, id);
  run.guarded(kNamedObjWords, [&] {
    ObjTimer timer;
    const GaugeField& u = TheNamedObjMap::Instance().getData<GaugeField>(id);
    timer.start();
    writeArchiv(u, params.file.file_name);
    timer.stop();
    timer.report("Object successfully written: time= ");
  });
}

}  // namespace Veltra
