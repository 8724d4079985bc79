// The QPROPADD measurement (see inline_qpropadd_w.h).
#include "meas/inline/hadron/inline_qpropadd_w.h"

#include <ostream>

#include "core/named_objmap.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

namespace InlineQpropAddEnv {
// Fetches two propagators from the named object map, adds them over the whole lattice and stores
// the result under a third id. The layouts tie the XML elements to the parameters and the shape
// describes the output. The run then works in two guarded stages, fetching and storing, with the
// addition between them.
const std::string name = "QPROPADD";
bool registerAll() { return registerMeasurement<InlineQpropAdd>(name); }
}  // namespace InlineQpropAddEnv

const RecordLayout<InlineQpropAddParams::NamedObject_t>&
InlineQpropAddParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineQpropAddParams::NamedObject_t")
                                       .member("propA", &N::propA)
                                       .member("propB", &N::propB)
                                       .member("propApB", &N::propApB)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineQpropAddParams>& InlineQpropAddParams::layout() {
  using P = InlineQpropAddParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineQpropAddParams").member("NamedObject", &P::named_obj);
  return l;
}

const MeasurementShape& InlineQpropAdd::shape() {
  static const MeasurementShape s =
      propMeasShape(InlineQpropAddEnv::name, "qpropadd", "InlineQpropAddParams", false,
                    "QpropAdd ran successfully");
  return s;
}

void InlineQpropAdd::compute(MeasurementRun& run) {
  NamedObjectMap& map = TheNamedObjMap::Instance();

  ZARIR::cout << run.key() << ": propagator transformation utility" << std::endl;
  run.writeInput();

  ZAM::XMLReader file_xml, record_xml;
  ZAM::LatticePropagator A, B;
  ZARIR::cout << "Snarf the props from a named buffer" << std::endl;
  // The pair gives the text for a failed cast first and for a text exception second. The storing
  // stage has its own pair, so the message tells which stage failed.
  run.guarded({": caught dynamic cast error", ": error extracting source_header: "}, [&] {
    // A and B are fields of their own, so the stored propagators stay as they were.
    A = map.getData<ZAM::LatticePropagator>(params.named_obj.propA);
    // Both documents are declared outside the guard because the second guard stores them with the
    // sum.
    map.get(params.named_obj.propA).getFileXML(file_xml);
    map.get(params.named_obj.propA).getRecordXML(record_xml);
    B = map.getData<ZAM::LatticePropagator>(params.named_obj.propB);
  });

  const ZAM::LatticePropagator S = A + B;

  run.guarded({": dynamic cast error", ": error storing the sum: "}, [&] {
    // Since an id already stored is refused, propApB may not repeat propA or propB to update it in
    // place.
    createObject<ZAM::LatticePropagator>(params.named_obj.propApB, S, file_xml, record_xml);
    ZARIR::cout << "Propagator sum successfully stored" << std::endl;
  });
}

}  // namespace Veltra
