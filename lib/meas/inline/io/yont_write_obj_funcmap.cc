// The YONT write map and its writers (see yont_write_obj_funcmap.h).
#include "meas/inline/io/yont_write_obj_funcmap.h"

#include <sstream>

#include "core/named_objmap.h"
#include "core/param_io.h"
#include "io/yont_io.h"
#include "io/yont_qprop_io.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace YONTWriteObjCallMapEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// The hopping parameter a propagator was made with, from its record XML: a
// Kappa, else the kappa of a Mass. A file with a kappa of 0 would carry a
// wrong number, so a record without either (or with more than one) is
// refused.
double kappaOf(const std::string& id) {
  ZAM::XMLReader record_xml;
  TheNamedObjMap::Instance().get(id).getRecordXML(record_xml);
  const int kappas = record_xml.count("//Kappa"), masses = record_xml.count("//Mass");
  std::ostringstream why;
  why << "YONTWriteLatProp: the record XML of " << id;
  if (kappas == 1) {
    double kappa = 0;
    ZAM::read(record_xml, "//Kappa", kappa);
    return kappa;
  }
  if (kappas > 1) {
    why << " holds " << kappas << " Kappa elements";
  } else if (masses == 1) {
    double mass = 0;
    ZAM::read(record_xml, "//Mass", mass);
    return massToKappa(mass);
  } else if (masses > 1) {
    why << " holds " << masses << " Mass elements";
  } else {
    why << " holds no Kappa and no Mass";
  }
  why << ", so the kappa of the file is unknown" << std::endl;
  throw why.str();
}

void YONTWriteLatProp(const std::string& id, const std::string& file, int, int, int) {
  const ZAM::LatticePropagator& stored =
      TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(id);
  const double kappa = kappaOf(id);
  writeYontQprop(stored, file, kappa);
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
