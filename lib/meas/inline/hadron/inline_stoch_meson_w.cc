// The STOCH_MESON measurement (see inline_stoch_meson_w.h).
#include "meas/inline/hadron/inline_stoch_meson_w.h"

#include <sstream>
#include <vector>

#include "core/handle.h"
#include "meas/hadron/meson_operator.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/hadron/stoch_quark_solutions.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/quark_source_sink.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineStochMesonEnv {
// Builds a source and a sink meson operator from two noise quarks and writes both to one file.
// mesonOperator() smears copies of one quark's sources and of the other's solutions, then combines
// them into insertions. compute() calls it twice with the quarks' roles swapped and a different
// smearing, so each quark serves once through its sources and once through its solutions. The
// quarks must be read first, because the decay direction and the seeds come from them, and the
// generator's state is put back at the end.
const std::string name = "STOCH_MESON";
bool registerAll() {
  // makeSmearing() looks up source and sink kinds alike in one factory, so both families are
  // registered with the measurement.
  return registerMeasurement<InlineStochMeson>(
      name, {QuarkSourceSmearingEnv::registerAll, QuarkSinkSmearingEnv::registerAll});
}
}  // namespace InlineStochMesonEnv

using P = InlineStochMesonParams;

const RecordLayout<P::Param_t>& P::Param_t::layout() {
  // mom2_max is stored in both operators and sets the momenta of the phases; a negative value is
  // refused on reading.
  static const RecordLayout<Param_t> l =
      RecordLayout<Param_t>("InlineStochMesonParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("mom2_max", &Param_t::mom2_max)
          .check(checks::atLeast(0));
  return l;
}

const RecordLayout<P::NamedObject_t::Prop_t::Operator_t>&
P::NamedObject_t::Prop_t::Operator_t::layout() {
  static const RecordLayout<Operator_t> l =
      solutionFilesLayout<Operator_t>("InlineStochMesonParams::Operator_t");
  return l;
}

const RecordLayout<P::NamedObject_t::Prop_t>& P::NamedObject_t::Prop_t::layout() {
  static const RecordLayout<Prop_t> l =
      operatorFilesLayout<Prop_t>("InlineStochMesonParams::Prop_t");
  return l;
}

const RecordLayout<P::NamedObject_t>& P::NamedObject_t::layout() {
  static const RecordLayout<NamedObject_t> l =
      quarkFilesLayout<NamedObject_t>("InlineStochMesonParams::NamedObject_t");
  return l;
}

const RecordLayout<P>& P::layout() {
  // Spelled out member by member because the two smearing groups stand between Param and
  // NamedObject. The check after each group applies to that group alone.
  static const RecordLayout<P> l = RecordLayout<P>("InlineStochMesonParams")
                                       .member("Param", &P::param)
                                       .member("SourceSmearing", &P::source_smearing)
                                       .check(decayDirectionOf<PropSourceSmear_t>())
                                       .member("SinkSmearing", &P::sink_smearing)
                                       .check(decayDirectionOf<PropSinkSmear_t>())
                                       .member("NamedObject", &P::named_obj)
                                       .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineStochMeson::shape() {
  // A failure while reading the entry is reported with this prefix.
  static const MeasurementShape s = MeasurementShape::of(InlineStochMesonEnv::name, "stoch_meson")
                                        .ownFile()
                                        .readPrefix("InlineStochMesonParams: ");
  return s;
}

namespace {

typedef std::vector<QuarkSourceSolutions_t> Quarks;

// The smearing of a group, made from the fermion source-and-sink factory.
Handle<QuarkSourceSink<ZAM::LatticeFermion>> makeSmearing(
    const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  // The group is stored as text and parsed anew on each call; group.path tells the factory where
  // in that text its parameters begin. The returned handle owns the smearing.
  std::istringstream is(group.xml);
  ZAM::XMLReader top(is);
  return Handle<QuarkSourceSink<ZAM::LatticeFermion>>(
      TheFermSourceSinkFactory::Instance().createObject(group.id, top, group.path, u));
}

// The operator of the sources of quark l and the solutions of quark r, both
// smeared by the smearing of group.
MesonOperator_t mesonOperator(const Quarks& quarks, int l, int r, const GroupXML_t& group,
                              int mom2_max, const SftMom& phases,
                              const QuarkSourceSink<ZAM::LatticeFermion>& smear) {
  // Seeds are recorded by side: seed_l belongs to the quark that gives sources, seed_r to the one
  // that gives solutions. Both smearing entries hold the same text, since one smearing acts on
  // both sides.
  MesonOperator_t op;
  op.mom2_max = mom2_max;
  op.j_decay = phases.decayDir();
  op.seed_l = quarks[l].seed;
  op.seed_r = quarks[r].seed;
  op.smearing_l = group.xml;
  op.smearing_r = group.xml;

  const auto& dl = quarks[l].dilutions;
  const auto& dr = quarks[r].dilutions;
  // Smearing overwrites its argument and quarks is const, so it works on copies. Smearing up front
  // costs memory but saves time: 12 left and 12 right dilutions mean 24 fields held at once and 24
  // smearings, where smearing anew for each of the 144 pairs would take 288.
  std::vector<ZAM::LatticeFermion> left(dl.size()), right(dr.size());
  std::vector<int> slices(dl.size());
  for (int j = 0; j < dl.size(); ++j) {
    left[j] = dl[j].source;
    smear(left[j]);
    // slices[j] belongs to left[j], so the two must keep the same length and order. The right side
    // has no such list.
    slices[j] = dl[j].source_header.t_source;
  }
  for (int k = 0; k < dr.size(); ++k) {
    right[k] = dr[k].soln;
    smear(right[k]);
  }
  op.insertions = mesonInsertions(left, right, slices, phases);
  return op;
}

}  // namespace

void InlineStochMeson::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  const auto& u = run.gaugeField(params.named_obj.gauge_id);
  ZAM::XMLWriter& xml = run.xml();
  ZARIR::cout << key << ": Stochastic Meson Operator" << std::endl;
  run.writeHead(1);

  // Saved before the quarks are read, so that later measurements find the generator as it was
  // before this one.
  ZAM::Seed saved;
  ZAM::RNG::savern(saved);
  ZAM::StopWatch w;
  w.reset();
  w.start();

  // Exactly two quarks are asked for, because the code below addresses them as 0 and 1.
  Quarks quarks = readCheckedQuarks(key, xml, u, solutionFiles(params.named_obj.prop.op), 2, w);
  const int j_decay = quarks[0].j_decay;
  // One set of phases, along the decay direction of quark 0, serves both operators.
  const SftMom phases(params.param.mom2_max, false, j_decay);

  // The source operator: the dilutions of quark 1 to the left.
  const GroupXML_t& source = params.source_smearing.source;
  // Declared outside the guarded lambda because A is filled inside it and written to the file much
  // later.
  MesonOperator_t A;
  // Both operators pair the same two quarks: one check of their seeds.
  if (sameSeed(quarks[1].seed, quarks[0].seed)) ZAM::fatal("meson op seeds are the same");
  // The guard spans the whole source operator, from making the smearing to the insertions, so a
  // text exception from any of these steps is reported with the same words.
  run.guarded({": caught dynamic cast error", ": Caught Exception creating source smearing: "},
              [&] {
                ZARIR::cout << "Source = " << source.id << std::endl;
                const auto smear = makeSmearing(source, u);
                ZAM::push(xml, "OperatorA");
                // Quark 1 gives the sources and quark 0 the solutions.
                A = mesonOperator(quarks, 1, 0, source, params.param.mom2_max, phases, *smear);
                ZARIR::cout << "source smearings done" << std::endl;
                ZAM::pop(xml);
              });
  printPhaseTime("Operator A computed: time= ", w);

  // The sink operator: the dilutions of quark 0 to the left.
  const GroupXML_t& sink = params.sink_smearing.sink;
  ZARIR::cout << "Sink = " << sink.id << std::endl;
  const auto sink_smear = makeSmearing(sink, u);
  ZAM::push(xml, "OperatorB");
  // The roles are swapped against operator A: quark 0 now gives the sources and quark 1 the
  // solutions, both under the sink smearing.
  const MesonOperator_t B =
      mesonOperator(quarks, 0, 1, sink, params.param.mom2_max, phases, *sink_smear);
  ZARIR::cout << "sink smearings done" << std::endl;
  ZAM::pop(xml);
  printPhaseTime("Operator B computed: time= ", w);

  // The file header carries only the configuration's XML. The smearing texts travel inside the
  // operators, in smearing_l and smearing_r.
  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "meson_operator");
  ZAM::write(file_xml, "Config_info", run.gaugeXML());
  ZAM::pop(file_xml);
  // Both operators go out in one call, so this must wait until A and B are complete.
  writeOperatorFile(key, params.named_obj.prop.operator_file, file_xml, "SourceMesonOperator", A,
                    "SinkMesonOperator", B);
  printPhaseTime("Operators written: time= ", w);

  // Pairs with savern above.
  ZAM::RNG::setrn(saved);
}

}  // namespace Veltra
