// The YONT write map (see yont_write_obj_funcmap.h): each key the fetch of
// its object and a call of the YONT writer of its form (io/yont_qprop_io.h,
// yont_io.h).
#include "meas/inline/io/yont_write_obj_funcmap.h"

#include "core/named_objmap.h"
#include "io/yont_io.h"
#include "io/yont_qprop_io.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

namespace YONTWriteObjCallMapEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// The file's kappa from the propagator's record XML (kappaOfRecordXML).
void YONTWriteLatProp(const std::string& id, const std::string& file, int, int, int) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  const ZAM::LatticePropagator& stored = map.getData<ZAM::LatticePropagator>(id);
  ZAM::XMLReader record_xml;
  map.get(id).getRecordXML(record_xml);
  writeYontQprop(stored, file,
                 kappaOfRecordXML(record_xml, "YONTWriteLatProp: the record XML of " + id));
}

void YONTWriteArrayLatColMat(const std::string& id, const std::string& file, int j_decay,
                             int t_start, int t_end) {
  const YontGauge_t header;
  writeYontTrunc(header, TheNamedObjMap::Instance().getData<GaugeField>(id), j_decay, t_start,
                 t_end, file);
}

}  // namespace

bool registerAll() {
  return registerFunctionsOnce(registered, TheYONTWriteObjFuncMap::Instance(),
                               {{"LatticePropagator", YONTWriteLatProp},
                                {"Multi1dLatticeColorMatrix", YONTWriteArrayLatColMat}});
}

}  // namespace YONTWriteObjCallMapEnv

}  // namespace Veltra
