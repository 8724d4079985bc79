// The VORN write map and its writers (see vorn_write_obj_funcmap.h).
#include "meas/inline/io/vorn_write_obj_funcmap.h"

#include <sstream>
#include <type_traits>

#include "io/eigen_info.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace VORNWriteObjCallMapEnv {

namespace {

using ZAM::ZAM_serialparallel_t;
using ZAM::ZAM_volfmt_t;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// A lattice record file being written, its writer's state tested at every
// step: a record the writer refused throws instead of passing for written.
class RecordFileOut {
 public:
  RecordFileOut(ZAM::XMLBufferWriter& file_xml, const std::string& file, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar, const std::string& lfn)
      : file_(file), writer_(file_xml, file, volfmt, serpar, ZAM::ZAM_TRUNCATE, lfn) {
    check("the file was not opened");
  }

  template <class T>
  void record(ZAM::XMLBufferWriter& record_xml, const T& object) {
    ++records_;
    ZAM::write(writer_, record_xml, object);
    std::ostringstream what;
    what << "record " << records_ << " was not written";
    check(what.str());
  }

  void close() {
    check("the file was left unwritten");
    ZAM::close(writer_);
  }

 private:
  void check(const std::string& what) {
    if (writer_.bad() || !writer_.is_open())
      throw std::string("lattice record file " + file_ + ": " + what + "\n");
  }

  std::string file_;
  ZAM::ZAMFileWriter writer_;
  int records_ = 0;
};

// One record of the object under id, in the precision of Temp (the
// object itself when Temp is its own type). Gauge fields name the file as
// the logical file name of their ILDG records.
template <class Value, class Temp>
void writeField(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar, const std::string& lfn = std::string()) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  const Value& value = fetchObject<Value>(id, file_xml, record_xml);
  RecordFileOut out(file_xml, file, volfmt, serpar, lfn);
  if constexpr (std::is_same<Value, Temp>::value) {
    out.record(record_xml, value);
  } else {
    Temp temp;
    copyValue(temp, value);
    out.record(record_xml, temp);
  }
  out.close();
}

void VORNWriteLatProp(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                      ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticePropagator, ZAM::LatticePropagator>(id, file, volfmt, serpar);
}
void VORNWriteLatPropD(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                       ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticePropagator, ZAM::LatticePropagatorD>(id, file, volfmt, serpar);
}
void VORNWriteLatPropF(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                       ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticePropagator, ZAM::LatticePropagatorF>(id, file, volfmt, serpar);
}
void VORNWriteLatFerm(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                      ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticeFermion, ZAM::LatticeFermion>(id, file, volfmt, serpar);
}
void VORNWriteLatStagProp(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                          ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticeStaggeredPropagator, ZAM::LatticeStaggeredPropagator>(id, file, volfmt,
                                                                               serpar);
}
void VORNWriteLatStagPropD(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                           ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticeStaggeredPropagator, ZAM::LatticeStaggeredPropagatorD>(id, file, volfmt,
                                                                                serpar);
}
void VORNWriteLatStagPropF(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                           ZAM_serialparallel_t serpar) {
  writeField<ZAM::LatticeStaggeredPropagator, ZAM::LatticeStaggeredPropagatorF>(id, file, volfmt,
                                                                                serpar);
}
void VORNWriteArrayLatColMat(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                             ZAM_serialparallel_t serpar) {
  writeField<GaugeField, GaugeField>(id, file, volfmt, serpar, file);
}
void VORNWriteArrayLatColMatD(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                              ZAM_serialparallel_t serpar) {
  writeField<GaugeField, ZAM::multi1d<ZAM::LatticeColorMatrixD>>(id, file, volfmt, serpar, file);
}
void VORNWriteArrayLatColMatF(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                              ZAM_serialparallel_t serpar) {
  writeField<GaugeField, ZAM::multi1d<ZAM::LatticeColorMatrixF>>(id, file, volfmt, serpar, file);
}

void VORNWriteEigenInfo(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                        ZAM_serialparallel_t serpar) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  const EigenInfo& info = fetchObject<EigenInfo>(id, file_xml, record_xml);
  const int n_vec = info.getEvalues().size();
  // The reader takes n_vec eigenvector records: any other number would
  // give a file that cannot be read back.
  if (info.getEvectors().size() != n_vec) {
    std::ostringstream os;
    os << "VORNWriteEigenInfo: the object holds " << n_vec << " eigenvalues but "
       << info.getEvectors().size() << " eigenvectors; a file of it could not be read back"
       << std::endl;
    throw os.str();
  }
  ZAM::multi1d<ZAM::Real> largest(1);
  largest[0] = info.getLargest();
  const ZAM::multi1d<ZAM::Real> evalues = info.getEvalues();

  RecordFileOut out(file_xml, file, volfmt, serpar, std::string());
  ZAM::XMLBufferWriter count_xml;
  ZAM::push(count_xml, "NumElem");
  ZAM::write(count_xml, "n_vec", n_vec);
  ZAM::pop(count_xml);
  out.record(count_xml, largest);
  out.record(record_xml, evalues);
  for (int i = 0; i < info.getEvectors().size(); ++i) {
    ZAM::XMLBufferWriter dummy_xml;
    ZAM::push(dummy_xml, "dummy_record_xml");
    ZAM::pop(dummy_xml);
    out.record(dummy_xml, info.getEvectors()[i]);
  }
  out.close();
}

}  // namespace

bool registerAll() {
  return registerFunctionsOnce(registered, TheVORNWriteObjFuncMap::Instance(),
                               {{"LatticePropagator", VORNWriteLatProp},
                                {"LatticePropagatorF", VORNWriteLatPropF},
                                {"LatticePropagatorD", VORNWriteLatPropD},
                                {"LatticeFermion", VORNWriteLatFerm},
                                {"EigenInfo", VORNWriteEigenInfo},
                                {"LatticeStaggeredPropagator", VORNWriteLatStagProp},
                                {"LatticeStaggeredPropagatorF", VORNWriteLatStagPropF},
                                {"LatticeStaggeredPropagatorD", VORNWriteLatStagPropD},
                                {"Multi1dLatticeColorMatrix", VORNWriteArrayLatColMat},
                                {"Multi1dLatticeColorMatrixF", VORNWriteArrayLatColMatF},
                                {"Multi1dLatticeColorMatrixD", VORNWriteArrayLatColMatD}});
}

}  // namespace VORNWriteObjCallMapEnv

}  // namespace Veltra
