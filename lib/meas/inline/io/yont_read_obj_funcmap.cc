// The YONT read map (see yont_read_obj_funcmap.h): each key a call of the
// YONT reader of its form (io/yont_qprop_io.h, yont_io.h) and the object's
// creation.
#include "meas/inline/io/yont_read_obj_funcmap.h"

#include "io/yont_io.h"
#include "io/yont_qprop_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace YONTReadObjCallMapEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// Keeps temp under id with the file XML <YONT/> and the record XML the
// file reader opened.
template <class Value>
void keep(const std::string& id, const Value& temp, ZAM::XMLReader& record_xml) {
  ZAM::XMLBufferWriter file_xml;
  emptyDocument(file_xml, "YONT");
  createObject<Value>(id, temp, file_xml, record_xml);
}

void YONTReadLatProp(const std::string& id, const std::string& file) {
  ZAM::LatticePropagator q;
  ZAM::XMLReader record_xml;
  readYontQprop(record_xml, q, file);
  keep(id, q, record_xml);
}

void YONTReadArrayLatColMat(const std::string& id, const std::string& file) {
  GaugeField u(ZAM::Nd);
  ZAM::XMLReader record_xml;
  readYont(record_xml, u, file);
  keep(id, u, record_xml);
}

}  // namespace

bool registerAll() {
  return registerFunctionsOnce(registered, TheYONTReadObjFuncMap::Instance(),
                               {{"LatticePropagator", YONTReadLatProp},
                                {"Multi1dLatticeColorMatrix", YONTReadArrayLatColMat}});
}

}  // namespace YONTReadObjCallMapEnv

}  // namespace Veltra
