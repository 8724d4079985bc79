// The VORN read map and its readers (see vorn_read_obj_funcmap.h).
#include "meas/inline/io/vorn_read_obj_funcmap.h"

#include <ostream>

#include "core/named_objmap.h"
#include "io/eigen_info.h"
#include "io/vorn_gauge_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

namespace VORNReadObjCallMapEnv {

namespace {

using ZAM::ZAM_serialparallel_t;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// Reads the first record of `file` and keeps it under id as a Value.
template <class Value, class Temp>
void readField(const std::string& id, const std::string& file, ZAM_serialparallel_t serpar) {
  Temp temp;
  ZAM::XMLReader file_xml, record_xml;
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  ZAM::read(reader, record_xml, temp);
  ZAM::close(reader);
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

// The record reader reads as many fields as the array holds: a gauge field
// is exactly Nd of them, whose links are checked as those of every gauge
// file are.
void VORNReadArrayLatColMat(const std::string& id, const std::string& file,
                            ZAM_serialparallel_t serpar) {
  GaugeField temp(ZAM::Nd);
  ZAM::XMLReader file_xml, record_xml;
  readGauge(file_xml, record_xml, temp, file, serpar);
  createObject<GaugeField>(id, temp, file_xml, record_xml);
}

void VORNReadEigenInfo(const std::string& id, const std::string& file,
                       ZAM_serialparallel_t serpar) {
  ZAM::multi1d<ZAM::Real> largest(1);
  ZAM::multi1d<ZAM::Real> evalues;
  ZAM::LatticeFermion evector;
  ZAM::XMLReader file_xml, record_xml, first_record_xml;

  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  NamedObjectMap& map = TheNamedObjMap::Instance();
  map.create<EigenInfo>(id);
  EigenInfo& info = map.getData<EigenInfo>(id);

  ZAM::read(reader, first_record_xml, largest);
  int n_vec = 0;
  try {
    ZAM::read(first_record_xml, "/NumElem/n_vec", n_vec);
  } catch (const std::string& e) {
    ZAM::fatal("Caught Exception while reading XML: ", e);
  }
  // The count sizes the arrays below: a negative one is refused here.
  if (n_vec < 0)
    ZAM::fatal("VORNReadEigenInfo: n_vec = ", n_vec, " in file ", file, " is negative");
  info.getLargest() = largest[0];

  evalues.resize(n_vec);
  ZAM::read(reader, record_xml, evalues);
  ZARIR::cout << "Read " << n_vec << "Evals " << std::endl;
  for (int i = 0; i < n_vec; ++i) ZARIR::cout << "Eval[" << i << "] = " << evalues[i] << std::endl;
  info.getEvalues() = evalues;

  info.getEvectors().resize(n_vec);
  for (int i = 0; i < n_vec; ++i) {
    ZAM::XMLReader evector_xml;
    ZAM::read(reader, evector_xml, evector);
    info.getEvectors()[i] = evector;
  }
  map.get(id).setFileXML(file_xml);
  map.get(id).setRecordXML(record_xml);
  ZAM::close(reader);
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
