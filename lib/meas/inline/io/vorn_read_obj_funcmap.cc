// The VORN read map (see vorn_read_obj_funcmap.h): each key a call of the
// lattice-record reader of its form (io/vorn_qprop_io.h, vorn_gauge_io.h,
// vorn_eigen_info_io.h) and the object's creation.
#include "meas/inline/io/vorn_read_obj_funcmap.h"

#include "core/named_objmap.h"
#include "io/eigen_info.h"
#include "io/vorn_eigen_info_io.h"
#include "io/vorn_gauge_io.h"
#include "io/vorn_qprop_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

namespace VORNReadObjCallMapEnv {

namespace {

using ZAM::ZAM_serialparallel_t;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// The first record of the file, read in the precision of Temp, kept under
// id as a Value.
template <class Value, class Temp>
void readField(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  Temp temp;
  ZAM::XMLReader file_xml, record_xml;
  readFieldFile(file_xml, record_xml, temp, file, serpar);
  createObject<Value>(id, temp, file_xml, record_xml);
}

void VORNReadLatProp(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  readField<ZAM::LatticePropagator, ZAM::LatticePropagator>(id, file, serpar);
}
void VORNReadLatPropD(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  readField<ZAM::LatticePropagator, ZAM::LatticePropagatorD>(id, file, serpar);
}
void VORNReadLatPropF(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  readField<ZAM::LatticePropagator, ZAM::LatticePropagatorF>(id, file, serpar);
}
void VORNReadLatFerm(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  readField<ZAM::LatticeFermion, ZAM::LatticeFermion>(id, file, serpar);
}

// A gauge field is exactly Nd fields: the reader takes as many as the
// array holds.
void VORNReadArrayLatColMat(const std::string& id, const std::string& file,
                            ZAM_serialparallel_t serpar) {
  GaugeField temp(ZAM::Nd);
  ZAM::XMLReader file_xml, record_xml;
  readGauge(file_xml, record_xml, temp, file, serpar);
  createObject<GaugeField>(id, temp, file_xml, record_xml);
}

// The object is made once the file is open, before any record is read.
void VORNReadEigenInfo(const std::string& id, const std::string& file,
                       ZAM_serialparallel_t serpar) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  ZAM::XMLReader file_xml, record_xml;
  readEigenInfo(file_xml, record_xml, file, serpar, [&]() -> EigenInfo& {
    map.create<EigenInfo>(id);
    return map.getData<EigenInfo>(id);
  });
  map.get(id).setFileXML(file_xml);
  map.get(id).setRecordXML(record_xml);
}

}  // namespace

bool registerAll() {
  return registerFunctionsOnce(registered, TheVORNReadObjFuncMap::Instance(),
                               {{"LatticePropagator", VORNReadLatProp},
                                {"LatticePropagatorF", VORNReadLatPropF},
                                {"LatticePropagatorD", VORNReadLatPropD},
                                {"LatticeFermion", VORNReadLatFerm},
                                {"Multi1dLatticeColorMatrix", VORNReadArrayLatColMat},
                                {"EigenInfo", VORNReadEigenInfo}});
}

}  // namespace VORNReadObjCallMapEnv

}  // namespace Veltra
