// The NERSC_READ_NAMED_OBJECT measurement (see inline_nersc_read_obj.h).
#include "meas/inline/io/inline_nersc_read_obj.h"

#include "io/nersc_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineNERSCReadNamedObjEnv {

namespace {
bool registered = false;
}

const std::string name = "NERSC_READ_NAMED_OBJECT";

bool registerAll() {
  return registerMeasurement<InlineNERSCReadNamedObj, InlineNERSCReadNamedObjParams>(registered,
                                                                                     name);
}

}  // namespace InlineNERSCReadNamedObjEnv

InlineNERSCReadNamedObjParams::InlineNERSCReadNamedObjParams(ZAM::XMLReader& xml_in,
                                                             const std::string& path)
    : NamedObjMeasParams(xml_in, path, "InlineNERSCReadNamedObjParams") {}

void InlineNERSCReadNamedObj::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  static const NamedObjMeasText text = {"nersc_read_named_obj", ": object reader", ": cast error",
                                        ": error message: "};
  const std::string& id = params.named_obj.object_id;
  runNamedObjMeas(InlineNERSCReadNamedObjEnv::name, text, update_no, xml_out,
                  "Attempt to read object name = " + id, &id, [&] {
                    ObjTimer timer;
                    ZAM::XMLReader record_xml;
                    GaugeField u(ZAM::Nd);
                    timer.start();
                    readArchiv(record_xml, u, params.file.file_name);
                    timer.stop();
                    ZAM::XMLBufferWriter file_xml;
                    ZAM::push(file_xml, "NERSC");
                    ZAM::pop(file_xml);
                    createObject<GaugeField>(id, u, file_xml, record_xml);
                    timer.report("Object successfully read: time= ");
                  });
}

}  // namespace Veltra
