// The NERSC_WRITE_NAMED_OBJECT measurement (see inline_nersc_write_obj.h).
#include "meas/inline/io/inline_nersc_write_obj.h"

#include "io/nersc_io.h"
#include "named_objmap.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineNERSCWriteNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "NERSC_WRITE_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineNERSCWriteNamedObj, InlineNERSCWriteNamedObjParams>(registered,
                                                                                       name);
}

}  // namespace InlineNERSCWriteNamedObjEnv

InlineNERSCWriteNamedObjParams::InlineNERSCWriteNamedObjParams(ZAM::XMLReader& xml_in,
                                                               const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineNERSCWriteNamedObjParams") {}

void InlineNERSCWriteNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  static const NamedObjMeasText text = {"nersc_write_named_obj", ": object writer", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineNERSCWriteNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to write object name = " + id, &id, [&] {
                    ObjTimer timer;
                    const GaugeField& u = TheNamedObjMap::Instance().getData<GaugeField>(id);
                    timer.start();
                    writeArchiv(u, params.file.file_name);
                    timer.stop();
                    timer.report("Object successfully written: time= ");
                  });
}

}  // namespace Veltra
