// The VORN write map (see vorn_write_obj_funcmap.h): each key the fetch of
// its object, in the precision the key names, and a call of the
// lattice-record writer of its form (io/vorn_qprop_io.h, vorn_gauge_io.h,
// vorn_eigen_info_io.h).
#include "meas/inline/io/vorn_write_obj_funcmap.h"

#include <type_traits>

#include "io/eigen_info.h"
#include "io/vorn_eigen_info_io.h"
#include "io/vorn_gauge_io.h"
#include "io/vorn_qprop_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace VORNWriteObjCallMapEnv {

namespace {

using ZAM::ZAM_serialparallel_t;
using ZAM::ZAM_volfmt_t;
// The one type under which gauge fields are looked up: the plain, F and D keys all fetch this
// form, and the letter changes only what is written.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

// Lets registerAll fill the map a single time. Being in the unnamed namespace, it is separate from
// the flags of the same name in the files of the other maps.
bool registered = false;

// The object under id in the precision of Temp (the object itself when
// Temp is its own type), written by write(file_xml, record_xml, value).
template <class Value, class Temp, class Write>
void writeAs(const std::string& id, Write write) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  // Fetched before write runs, so a failing fetch leaves no new file behind and an earlier file of
  // that name untouched. It also fills the two XML buffers, which write then passes on.
  const Value& value = fetchObject<Value>(id, file_xml, record_xml);
  // Settled at compile time for each pair of types. LatticePropagator with LatticePropagatorF
  // needs the copy below; LatticePropagator with itself writes the stored object directly, which
  // spares the memory of a second field.
  if constexpr (std::is_same<Value, Temp>::value) {
    write(file_xml, record_xml, value);
  } else {
    Temp temp;
    // For an F type the rounding happens here, on the copy: a stored 0.1 becomes about
    // 0.10000000149. The stored object is const and keeps its double value.
    copyValue(temp, value);
    write(file_xml, record_xml, temp);
  }
}

// One field as the one record of its file.
template <class Value, class Temp>
void writeField(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar) {
  // The generic parameter lets one body serve both the stored type and the converted one; the type
  // of field decides the record's precision. Capturing by reference holds because writeAs calls
  // this before it returns.
  writeAs<Value, Temp>(id, [&](auto& file_xml, auto& record_xml, const auto& field) {
    writeFieldFile(file_xml, record_xml, field, file, volfmt, serpar);
  });
}

// A gauge field as a gauge file, naming the file in its ILDG records.
template <class Temp>
void writeGaugeField(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                     ZAM_serialparallel_t serpar) {
  writeAs<GaugeField, Temp>(id, [&](auto& file_xml, auto& record_xml, const auto& u) {
    writeGaugeRecordFile(file_xml, record_xml, u, file, volfmt, serpar);
  });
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
// The read map lists no staggered key, so a file written here cannot come back through that map.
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
// The array's length is not checked here, while the read map takes back only records of four
// fields.
void VORNWriteArrayLatColMat(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                             ZAM_serialparallel_t serpar) {
  writeGaugeField<GaugeField>(id, file, volfmt, serpar);
}
void VORNWriteArrayLatColMatD(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                              ZAM_serialparallel_t serpar) {
  writeGaugeField<ZAM::multi1d<ZAM::LatticeColorMatrixD>>(id, file, volfmt, serpar);
}
// Rounded links are unitary only to single precision; the gauge reader allows for that because it
// judges them by the precision of the record.
void VORNWriteArrayLatColMatF(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                              ZAM_serialparallel_t serpar) {
  writeGaugeField<ZAM::multi1d<ZAM::LatticeColorMatrixF>>(id, file, volfmt, serpar);
}

// Goes around writeAs because an EigenInfo has no F or D form here and its file is a sequence of
// records, not one.
void VORNWriteEigenInfo(const std::string& id, const std::string& file, ZAM_volfmt_t volfmt,
                        ZAM_serialparallel_t serpar) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  const EigenInfo& info = fetchObject<EigenInfo>(id, file_xml, record_xml);
  writeEigenInfo(file_xml, record_xml, info, file, volfmt, serpar);
}

}  // namespace

bool registerAll() {
  // A new writer needs a line here to be reachable, since the functions are hidden in the unnamed
  // namespace, and it must take the map's four arguments in their order. The key is the type name
  // the input gives, so changing one breaks existing inputs.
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
