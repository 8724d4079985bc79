// The STOCH_BARYON measurement (see inline_stoch_baryon_w.h).
#include "meas/inline/hadron/inline_stoch_baryon_w.h"

#include <sstream>
#include <vector>

#include "core/caught_error.h"
#include "core/handle.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/inline/hadron/stoch_quark_solutions.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineStochBaryonEnv {
// Builds a source and a sink baryon operator from three noise quarks and writes both to one file.
// compute() reads the quarks, makes one operator object through the factory, and runs
// stochOperator twice with it: first on the noise sources, then on the solutions. Both results
// carry the six quark orderings and the three seeds, so the file tells which quark stood where.
// The random generator's state is saved before the quarks are read and restored after the file is
// written.
const std::string name = "STOCH_BARYON";
bool registerAll() {
  // compute() finds the operator by its key in a factory, so the operator and smearing kinds are
  // registered together with the measurement itself.
  return registerMeasurement<InlineStochBaryon>(
      name, {BaryonOperatorEnv::registerAll, QuarkSmearingEnv::registerAll,
             LinkSmearingEnv::registerAll});
}
}  // namespace InlineStochBaryonEnv

using P = InlineStochBaryonParams;

const RecordLayout<P::Param_t>& P::Param_t::layout() {
  // The BaryonOperator group is not parsed here. It is kept as XML text with its type as id, and
  // compute() later hands both to the factory.
  static const RecordLayout<Param_t> l =
      RecordLayout<Param_t>("InlineStochBaryonParams::Param_t")
          .version(Versions{{2}, 2}.refusal("Input parameter version "))
          .member("mom2_max", &Param_t::mom2_max)
          .check(checks::atLeast(0))
          .group("BaryonOperator", &Param_t::baryon_op, "BaryonOperatorType")
          .readOnly();
  return l;
}

const RecordLayout<P::NamedObject_t::Prop_t::Operator_t>&
P::NamedObject_t::Prop_t::Operator_t::layout() {
  static const RecordLayout<Operator_t> l =
      solutionFilesLayout<Operator_t>("InlineStochBaryonParams::Operator_t");
  return l;
}

const RecordLayout<P::NamedObject_t::Prop_t>& P::NamedObject_t::Prop_t::layout() {
  static const RecordLayout<Prop_t> l =
      operatorFilesLayout<Prop_t>("InlineStochBaryonParams::Prop_t");
  return l;
}

const RecordLayout<P::NamedObject_t>& P::NamedObject_t::layout() {
  static const RecordLayout<NamedObject_t> l =
      quarkFilesLayout<NamedObject_t>("InlineStochBaryonParams::NamedObject_t");
  return l;
}

const RecordLayout<P>& P::layout() {
  static const RecordLayout<P> l =
      measurementParamsLayout<P>("InlineStochBaryonParams").optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineStochBaryon::shape() {
  // A failure while reading the entry is reported with this prefix.
  static const MeasurementShape s = MeasurementShape::of(InlineStochBaryonEnv::name, "stoch_baryon")
                                        .ownFile()
                                        .readPrefix("InlineStochBaryonParams: ");
  return s;
}

namespace {

typedef std::vector<QuarkSourceSolutions_t> Quarks;

// The quarks given to the operator as its first, second and third argument.
const int kOrderings[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}};

// The sources (or the solutions) of the dilutions of quark q.
std::vector<const ZAM::LatticeFermion*> fieldsOf(const QuarkSourceSolutions_t& q, bool solutions) {
  // The result holds pointers into q, which avoids copying lattice fields. They stay valid only
  // while the dilutions of q are neither resized nor destroyed. Position j in the result is
  // dilution j.
  std::vector<const ZAM::LatticeFermion*> f;
  for (int j = 0; j < q.dilutions.size(); ++j)
    f.push_back(solutions ? &q.dilutions[j].soln : &q.dilutions[j].source);
  return f;
}

// One operator over the six orderings: of the sources with MINUS, or of
// the solutions with PLUS.
BaryonOperator_t stochOperator(const std::string& key, const Quarks& quarks, bool solutions,
                               const BaryonOperator<ZAM::LatticeFermion>& baryon, int mom2_max,
                               const SftMom& phases) {
  // The seeds follow the quark numbers 0, 1 and 2, not an ordering; perms records the ordering.
  BaryonOperator_t op;
  op.mom2_max = mom2_max;
  op.j_decay = phases.decayDir();
  op.seed_l = quarks[0].seed;
  op.seed_m = quarks[1].seed;
  op.seed_r = quarks[2].seed;
  // The estimate multiplies the noise of three quarks and needs it to be independent, which equal
  // seeds would break. Three comparisons cover the three possible pairs.
  if (sameSeed(op.seed_l, op.seed_m) || sameSeed(op.seed_l, op.seed_r) ||
      sameSeed(op.seed_m, op.seed_r))
    ZAM::fatal("baryon op seeds are the same");
  op.perms.resize(6);
  op.orderings.resize(6);
  const char* label = solutions ? "B" : "A";
  const char* what = solutions ? "sink operator" : "source operator";
  try {
    for (int o = 0; o < 6; ++o) {
      ZARIR::cout << "Operator " << label << ": ordering = " << o << std::endl;
      const int* q = kOrderings[o];
      op.perms[o].resize(3);
      // Stored next to the result so that a reader of the file can match the two. For o = 3 the
      // row is 1, 2, 0: quark 1 is the first argument, quark 2 the second, quark 0 the third, and
      // perms[3] holds 1, 2, 0.
      for (int n = 0; n < 3; ++n) op.perms[o][n] = q[n];
      // The work grows with the product of the dilution counts: 4 dilutions per quark make 4 * 4 *
      // 4 = 64 combinations per ordering and 384 over all six. The sign is 1 for solutions and -1
      // for sources.
      op.orderings[o] = baryonInsertion(
          baryon, fieldsOf(quarks[q[0]], solutions), fieldsOf(quarks[q[1]], solutions),
          fieldsOf(quarks[q[2]], solutions), solutions ? 1 : -1, phases);
    }
  } catch (const std::string& e) {
    // Ends the job, so a partly filled op is not returned.
    fatalCaught(key, ": Caught Exception creating ", what, ": ", e);
  } catch (...) {
    fatalCaught(key, ": Caught generic exception creating ", what);
  }
  return op;
}

}  // namespace

void InlineStochBaryon::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  const auto& u = run.gaugeField(params.named_obj.gauge_id);
  ZAM::XMLWriter& xml = run.xml();
  ZARIR::cout << key << ": Stochastic Baryon Operator" << std::endl;
  run.writeHead(1);

  ZAM::Seed saved;
  // Taken before the quarks are read, so that whatever happens to the generator from here on is
  // undone by setrn at the end, and later measurements draw the numbers they would have drawn
  // anyway.
  ZAM::RNG::savern(saved);
  ZAM::StopWatch w;
  w.reset();
  w.start();

  // The count of 3 is a precondition of stochOperator, which indexes quarks 0 to 2 through
  // kOrderings.
  Quarks quarks = readCheckedQuarks(key, xml, u, solutionFiles(params.named_obj.prop.op), 3, w);
  // Can only be built once the quarks are read, since the decay direction comes from the first of
  // them.
  const SftMom phases(params.param.mom2_max, false, quarks[0].j_decay);

  const GroupXML_t& group = params.param.baryon_op;
  std::istringstream text(group.xml);
  ZAM::XMLReader reader(text);
  // The path must match the root tag of the group text. The same object serves operators A and B,
  // so they differ only in fields and sign.
  const Handle<BaryonOperator<ZAM::LatticeFermion>> baryon(
      TheBaryonOperatorFactory::Instance().createObject(group.id, reader, "/BaryonOperator", u));

  ZAM::push(xml, "OperatorA");
  const BaryonOperator_t A =
      stochOperator(key, quarks, false, *baryon, params.param.mom2_max, phases);
  ZAM::pop(xml);
  printPhaseTime("Operator A computed: time= ", w);

  ZAM::push(xml, "OperatorB");
  // Same quarks and phases as A, but now with the solutions and the opposite sign.
  const BaryonOperator_t B =
      stochOperator(key, quarks, true, *baryon, params.param.mom2_max, phases);
  ZAM::pop(xml);
  printPhaseTime("Operator B computed: time= ", w);

  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "baryon_operator");
  // The group goes in exactly as it was given, so the file itself says which operator it holds.
  file_xml.writeXML(group.xml);
  ZAM::write(file_xml, "Config_info", run.gaugeXML());
  ZAM::pop(file_xml);
  writeOperatorFile(key, params.named_obj.prop.operator_file, file_xml, "SourceBaryonOperator", A,
                    "SinkBaryonOperator", B);
  printPhaseTime("Operators written: time= ", w);

  ZAM::RNG::setrn(saved);
}

}  // namespace Veltra
