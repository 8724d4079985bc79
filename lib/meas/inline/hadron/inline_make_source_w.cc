// The MAKE_SOURCE and MAKE_SOURCE_FERM measurements (see
// inline_make_source_w.h): one run for both, on the field type of the
// source.
#include "meas/inline/hadron/inline_make_source_w.h"

#include <ostream>
#include <sstream>

#include "core/handle.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineMakeSourceEnv {
const std::string name = "MAKE_SOURCE";
bool registerAll() {
  // The source constructions are passed as a prerequisite because makeSource looks the Source id
  // up in their factory at run time.
  return registerMeasurement<InlineMakeSource>(name, {QuarkSourceConstructionEnv::registerAll});
}
}  // namespace InlineMakeSourceEnv

namespace InlineMakeSourceFermEnv {
const std::string name = "MAKE_SOURCE_FERM";
bool registerAll() {
  // This names the same prerequisite as MAKE_SOURCE, so either key can be registered alone or
  // first.
  return registerMeasurement<InlineMakeSourceFerm>(name, {QuarkSourceConstructionEnv::registerAll});
}
}  // namespace InlineMakeSourceFermEnv

const RecordLayout<InlineMakeSourceParams::NamedObject_t>&
InlineMakeSourceParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // The check follows source_id, the name under which a new object will be stored; gauge_id only
  // looks up an existing one and fails at the fetch if it is not held.
  static const RecordLayout<N> l = RecordLayout<N>("InlineMakeSourceParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("source_id", &N::source_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineMakeSourceParams>& InlineMakeSourceParams::layout() {
  using P = InlineMakeSourceParams;
  // The source's j_decay goes into the header stored with the source.
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineMakeSourceParams")
                                       .optional("xml_file", &P::xml_file)
                                       .readOnly()
                                       .finally([](P& p) { requireDecayDirection(p.param); });
  return l;
}

namespace {

// The measurement's work on the field type of the source.
template <class Field>
void makeSource(MeasurementRun& run, const InlineMakeSourceParams& params) {
  ZAM::XMLWriter& xml_out = run.xml();
  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);

  // The seed before anything draws for the source: a random source is
  // remade by setting the generator to it.
  ZAM::Seed seed;
  ZAM::RNG::savern(seed);

  ZARIR::cout << run.key() << ": propagator source constructor" << std::endl;
  run.writeProgramInfo();
  ZAM::write(xml_out, "RNG", seed);
  run.writeInput();
  run.writeConfigInfo();
  run.writeObservables();

  // Declared outside the guarded block because the correlator and the store below still need it
  // after the construction object is gone.
  Field source;
  // The first text is for a failed cast, the second for an exception that carries a message. The
  // block covers parsing, the factory lookup and the construction itself, so a failure in any of
  // them is reported under the measurement's key.
  run.guarded({": caught dynamic cast error", ": Caught Exception creating source: "}, [&] {
    // The Source group was kept as text when the parameters were read, since only the chosen
    // construction knows its own members. It is parsed again here as a document of its own, and
    // source.path says where in it the construction reads.
    std::istringstream is(params.param.source.xml);
    ZAM::XMLReader srctop(is);
    ZARIR::cout << "Source = " << params.param.source.id << std::endl;
    // The factory is specific to Field, so an id has to be registered for the propagator or the
    // fermion type, whichever this run uses. The handle owns the object and frees it when the
    // block ends.
    Handle<QuarkSourceConstruction<Field>> construction(
        TheQuarkSourceConstructionFactory<Field>::Instance().createObject(
            params.param.source.id, srctop, params.param.source.path));
    source = (*construction)(u);
  });

  // The slices run along direction 3 whatever j_decay the source header holds.
  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", source, 3);

  // The store comes last, so a failed construction leaves nothing under source_id. The seed and
  // the gauge field's XML go into the record as well as the output, so the stored source carries
  // what is needed to trace it without the output file.
  run.guarded({": dynamic cast error", ": error message: "}, [&] {
    ZARIR::cout << "Attempt to update source" << std::endl;
    ZAM::XMLBufferWriter file_xml;
    idFileXML(file_xml, "make_source");
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "MakeSource");
    write(record_xml, "PropSource", params.param);
    ZAM::write(record_xml, "RNG", seed);
    ZAM::write(record_xml, "Config_info", run.gaugeXML());
    ZAM::pop(record_xml);

    createObject<Field>(params.named_obj.source_id, source, file_xml, record_xml);
    ZARIR::cout << "Source successfully update" << std::endl;
  });
}

}  // namespace

const MeasurementShape& InlineMakeSource::shape() {
  static const MeasurementShape s =
      propMeasShape(InlineMakeSourceEnv::name, "make_source", "InlineMakeSourceParams", true);
  return s;
}

void InlineMakeSource::compute(MeasurementRun& run) {
  makeSource<ZAM::LatticePropagator>(run, params);
}

const MeasurementShape& InlineMakeSourceFerm::shape() {
  // The root tag is make_source here too; the key and the prefix of the read errors tell the two
  // measurements apart.
  static const MeasurementShape s = propMeasShape(InlineMakeSourceFermEnv::name, "make_source",
                                                  "InlineMakeSourceFermParams", true);
  return s;
}

void InlineMakeSourceFerm::compute(MeasurementRun& run) {
  makeSource<ZAM::LatticeFermion>(run, params);
}

}  // namespace Veltra
