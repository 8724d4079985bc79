// The NERSC_READ_NAMED_OBJECT measurement (see inline_nersc_read_obj.h).
#include "meas/inline/io/inline_nersc_read_obj.h"

#include "io/nersc_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineNERSCReadNamedObjEnv {
// Loads a gauge field from a NERSC archive file into the named-object map. compute reads into a
// local field first and stores it only after the read has returned, so a read that fails leaves no
// entry behind.
const std::string name = InlineNERSCReadNamedObj::kKey;
bool registerAll() { return registerMeasurement<InlineNERSCReadNamedObj>(name); }
}  // namespace InlineNERSCReadNamedObjEnv

void InlineNERSCReadNamedObj::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& id = params.named_obj.object_id;
  announceObject(run, ": object reader", "Attempt to read object name = " + id, id);
  readingFile(params.file.file_name);
  run.guarded(kNamedObjWords, [&] {
    ObjTimer timer;
    ZAM::XMLReader record_xml;
    GaugeField u(ZAM::Nd);
    timer.start();
    readArchiv(record_xml, u, params.file.file_name);
    timer.stop();
    ZAM::XMLBufferWriter file_xml;
    emptyDocument(file_xml, "NERSC");
    // Comes after the timer has stopped, so storing does not count as read time; a duplicate id
    // throws here, before the success line.
    createObject<GaugeField>(id, u, file_xml, record_xml);
    timer.report("Object successfully read: time= ");
  });
}

}  // namespace Veltra
