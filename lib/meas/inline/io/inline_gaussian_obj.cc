// The GAUSSIAN_INIT_NAMED_OBJECT measurement and its function map (see
// inline_gaussian_obj.h).
#include "meas/inline/io/inline_gaussian_obj.h"

#include <ostream>

#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_random.h"
#include "zam_stdio.h"
#include "zam_types.h"

namespace Veltra {

namespace GaussianInitObjCallMapEnv {

namespace {

// Fills a new named object with gaussian noise. The object_type of the entry picks an initialiser
// from the function map, and that initialiser makes an object of its own C++ type under object_id.
// The map must be filled before compute looks a type up, so the measurement's registerAll passes
// the map's registerAll along as a prerequisite.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// A new object under id, made by fill(value) in the map, with the empty
// file XML <FileXML/> and record XML <RecordXML/>.
template <class Value, class Fill>
void createGaussian(const std::string& id, Fill fill) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  emptyDocument(file_xml, "FileXML");
  emptyDocument(record_xml, "RecordXML");
  createFilledObject<Value>(id, fill, file_xml, record_xml);
}

void GaussianInitLatProp(const std::string& id) {
  createGaussian<ZAM::LatticePropagator>(id, [](ZAM::LatticePropagator& q) { ZAM::gaussian(q); });
}

void GaussianInitMulti1dLatColMat(const std::string& id) {
  createGaussian<GaugeField>(id, [](GaugeField& u) {
    // The loop bound is u.size(), so the array must get its Nd directions first; with Nd = 4, mu
    // runs from 0 to 3.
    u.resize(ZAM::Nd);
    for (int mu = 0; mu < u.size(); ++mu) ZAM::gaussian(u[mu]);
  });
}

}  // namespace

bool registerAll() {
  // The object_type in the input has to be one of these keys; a further type needs a pair here and
  // an initialiser that takes the id alone.
  return registerFunctionsOnce(registered, TheGaussianInitObjFuncMap::Instance(),
                               {{"LatticePropagator", GaussianInitLatProp},
                                {"Multi1dLatticeColorMatrix", GaussianInitMulti1dLatColMat}});
}

}  // namespace GaussianInitObjCallMapEnv

namespace InlineGaussianInitNamedObjEnv {
const std::string name = InlineGaussianInitNamedObj::kKey;
bool registerAll() {
  return registerMeasurement<InlineGaussianInitNamedObj>(name,
                                                         {GaussianInitObjCallMapEnv::registerAll});
}
}  // namespace InlineGaussianInitNamedObjEnv

const RecordLayout<InlineGaussianInitNamedObjParams>& InlineGaussianInitNamedObjParams::layout() {
  using P = InlineGaussianInitNamedObjParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineGaussianInitNamedObjParams").member("NamedObject", &P::named_obj);
  return l;
}

void InlineGaussianInitNamedObj::compute(MeasurementRun& run) {
  ZARIR::cout << run.key() << ": gaussian init" << std::endl;
  run.guarded(kNamedObjWords, [&] {
    // The lookup throws for an unknown type, so it stays inside the guard, which reports it under
    // this measurement's key.
    TheGaussianInitObjFuncMap::Instance().callFunction(params.named_obj.object_type,
                                                       params.named_obj.object_id);
  });
}

}  // namespace Veltra
