// The PROPAGATOR and PROPAGATOR_FERM measurements (see
// inline_propagator_w.h).
#include "meas/inline/hadron/inline_propagator_w.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/qprop/quarkprop4_w.h"
#include "core/caught_error.h"
#include "core/handle.h"
#include "core/named_objmap.h"
#include "io/seqprop_io.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlinePropagatorEnv {
// Solves a Wilson-type fermion action on a stored source and stores the solution under a new id,
// once for a whole propagator source and once for a single fermion column. Both runs pass through
// the same helpers: gauge field and output head, source with its record, action and state, then
// the solution's file and record XML. The kind of the source record, found when the source is
// taken, is carried to the end, where it decides the form of the solution's record. The runs
// differ in when the result enters the named object map: the propagator run creates it before the
// solve and fills it in place, the fermion run only after a checked solve.
const std::string name = "PROPAGATOR";
bool registerAll() {
  return registerMeasurement<InlinePropagator>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlinePropagatorEnv

namespace InlinePropagatorFermEnv {
const std::string name = "PROPAGATOR_FERM";
bool registerAll() {
  return registerMeasurement<InlinePropagatorFerm>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlinePropagatorFermEnv

namespace {

// The layout of either record (P is InlinePropagatorParams or derives from
// it); only where the StateInfo is read differs.
template <class P>
RecordLayout<P> propagatorParamsLayout(const char* record, const char* state_info_path) {
  // Naming the pointer types converts them to members of P. For the derived record, &P::param on
  // its own is a pointer to a member of InlinePropagatorParams, which would not match a
  // RecordLayout<P>.
  VeltraProp_t P::*param = &P::param;
  std::string P::*state_info = &P::stateInfo;
  PropObject_t P::*named_obj = &P::named_obj;
  std::string P::*xml_file = &P::xml_file;
  // The trailing readOnly() applies to xml_file: it is read when present but left out of the Input
  // echo.
  return RecordLayout<P>(record)
      .member("Param", param)
      .step(readStateInfo(state_info_path, state_info), writeStateInfo(state_info))
      .member("NamedObject", named_obj)
      .optional("xml_file", xml_file)
      .readOnly();
}

}  // namespace

const RecordLayout<InlinePropagatorParams>& InlinePropagatorParams::layout() {
  // Here the StateInfo sits inside Param, so its path starts there; the fermion variant passes a
  // path beside Param.
  static const RecordLayout<InlinePropagatorParams> l =
      propagatorParamsLayout<InlinePropagatorParams>("InlinePropagatorParams", "Param/StateInfo");
  return l;
}

const RecordLayout<InlinePropagatorFermParams>& InlinePropagatorFermParams::layout() {
  static const RecordLayout<InlinePropagatorFermParams> l =
      propagatorParamsLayout<InlinePropagatorFermParams>("InlinePropagatorFermParams", "StateInfo");
  return l;
}

const MeasurementShape& InlinePropagator::shape() {
  // Both measurements name their output block propagator; the key and the record name tell their
  // messages apart.
  static const MeasurementShape s =
      propMeasShape(InlinePropagatorEnv::name, "propagator", "InlinePropagatorParams", true);
  return s;
}

const MeasurementShape& InlinePropagatorFerm::shape() {
  static const MeasurementShape s = propMeasShape(InlinePropagatorFermEnv::name, "propagator",
                                                  "InlinePropagatorFermParams", true);
  return s;
}

namespace {

typedef MeasurementRun::GaugeField GaugeField;

// The gauge field and the head of the block, up to its plaquettes.
const GaugeField& gaugeFieldAndHead(MeasurementRun& run, const InlinePropagatorParams& params) {
  // The lookup comes before the head, so a missing gauge field stops the run before the head is
  // written.
  const GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << run.key() << ": propagator calculation" << std::endl;
  run.writeHead(1);
  return u;
}

// The source taken from the map in one guarded step: fetch() (the lookup
// of the stored field), its file and record XML opened on the readers,
// parse(kind) (what the kind of its record says to read from them), then
// both documents written to the block. Returns the kind.
template <class Fetch, class Parse>
SourceKind takeSource(MeasurementRun& run, const std::string& id, ZAM::XMLReader& file_xml,
                      ZAM::XMLReader& record_xml, Fetch&& fetch, Parse&& parse) {
  ZARIR::cout << "Snarf the source from a named buffer" << std::endl;
  SourceKind kind = SourceKind::Ordinary;
  // The first text reports a stored object of another type, the second an error thrown as text.
  run.guarded({": caught dynamic cast error", ": error extracting source_header: "}, [&] {
    // Runs first, so a missing or wrongly typed source fails before its XML is touched.
    fetch();
    NamedObjectMap& map = TheNamedObjMap::Instance();
    map.get(id).getFileXML(file_xml);
    map.get(id).getRecordXML(record_xml);
    kind = sourceKind(record_xml);
    // Needs both readers opened and the kind known. The two documents are written only afterwards,
    // so a header that parse refuses leaves neither of them in the block.
    parse(kind);
    ZAM::write(run.xml(), "Source_file_info", file_xml);
    ZAM::write(run.xml(), "Source_record_info", record_xml);
  });
  ZARIR::cout << "Source successfully read and parsed" << std::endl;
  return kind;
}

// The action and its state, made from the stored groups.
struct ActionAndState {
  // Members are destroyed in reverse order, so the state goes before the action that created it.
  Handle<WilsonFermionAction> action;
  WilsonFermionAction::StateHandle state;
};

// Failures leave as exceptions, so both callers call this inside the try block around their solve.
// The action is chosen by fermact.id and reads its parameters at fermact.path, while the state is
// read at the root /StateInfo of its own text.
ActionAndState makeAction(const InlinePropagatorParams& params, const GaugeField& u) {
  ZARIR::cout << "Try the various factories" << std::endl;
  std::istringstream is(params.param.fermact.xml);
  ZAM::XMLReader fermacttop(is);
  std::istringstream ss(params.stateInfo);
  ZAM::XMLReader statetop(ss);
  ActionAndState made;
  made.action = Handle<WilsonFermionAction>(TheFermionActionFactory::Instance().createObject(
      params.param.fermact.id, fermacttop, params.param.fermact.path));
  made.state = WilsonFermionAction::StateHandle(made.action->createState(u, statetop, "/StateInfo"));
  return made;
}

// The solution's file and record XML, announced and handed to
// store(file_xml, record_xml), in one guarded step.
template <class Store>
void storeSolution(MeasurementRun& run, SourceKind kind, const InlinePropagatorParams& params,
                   ZAM::XMLReader& source_record, Store&& store) {
  run.guarded({": caught dynamic cast error", ": error extracting prop_header: "}, [&] {
    ZAM::XMLBufferWriter file_xml, record_xml;
    ZARIR::cout << "Start writing propagator info" << std::endl;
    idFileXML(file_xml, "propagator");
    // The kind selects the record's root: Propagator for an ordinary source, SequentialProp for a
    // sequential one. The source's record is passed along to be built into it.
    writePropagatorRecord(record_xml, kind, params.param, params.stateInfo, source_record);
    store(file_xml, record_xml);
    ZARIR::cout << "Propagator successfully updated" << std::endl;
  });
}

void reportSolveTime(const ZAM::StopWatch& swatch) {
  ZARIR::cout << "Propagator computed: time= " << swatch.getTimeInSeconds() << " secs"
              << std::endl;
}

}  // namespace

// The source is taken and checked first, then prop_id is created, the solve fills it, and its XML
// is attached last. A bad source therefore leaves no new object behind.
void InlinePropagator::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  const std::string& key = run.key();
  NamedObjectMap& map = TheNamedObjMap::Instance();
  const GaugeField& u = gaugeFieldAndHead(run, params);

  ZAM::XMLReader source_file_xml, source_record_xml;
  // Placeholders: both branches of parse set j_decay and t0 before the solve uses them.
  int j_decay = -1;
  int t0 = -1;
  // The returned reference is dropped on purpose; the call serves to make a missing id or a wrong
  // type fail inside the guard.
  const auto fetch = [&] { map.getData<ZAM::LatticePropagator>(params.named_obj.source_id); };
  const auto parse = [&](SourceKind kind) {
    if (kind == SourceKind::Ordinary) {
      PropSourceConst_t source_header;
      read(source_record_xml, "/MakeSource/PropSource", source_header);
      j_decay = checkedDecayDir(source_header.j_decay);
      t0 = source_header.t_source;
    } else {
      // For a sequential source the start slice is the sink time, while the decay direction comes
      // from the original source of the forward propagator. A forward source at slice 0 with
      // t_sink 16 gives t0 = 16. XPath counts from 1, so elem[1] is the first forward propagator;
      // further ones are not consulted.
      SeqSource_t seqsource_header;
      read(source_record_xml, "/SequentialSource/SeqSource", seqsource_header);
      VeltraProp_t forward_header;
      read(source_record_xml, "/SequentialSource/ForwardProps/elem[1]/ForwardProp",
           forward_header);
      PropSourceConst_t source_header;
      read(source_record_xml, "/SequentialSource/ForwardProps/elem[1]/PropSource",
           source_header);
      j_decay = checkedDecayDir(source_header.j_decay);
      t0 = seqsource_header.t_sink;
    }
  };
  const SourceKind kind =
      takeSource(run, params.named_obj.source_id, source_file_xml, source_record_xml, fetch, parse);
  // This second lookup can stand outside the guard because takeSource has already fetched the same
  // id with the same type.
  const ZAM::LatticePropagator& quark_source =
      map.getData<ZAM::LatticePropagator>(params.named_obj.source_id);
  requireFiniteSourceNorm(run.key(), params.named_obj.source_id, quark_source);
  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", quark_source, 3);

  // The solve writes straight into the stored field.
  run.guarded({": caught dynamic cast error", ": error creating prop: "},
              [&] { map.create<ZAM::LatticePropagator>(params.named_obj.prop_id); });
  // Creation refuses an id already in the map, so prop_id cannot equal source_id and the solve
  // never overwrites its own source.
  ZAM::LatticePropagator& quark_propagator =
      map.getData<ZAM::LatticePropagator>(params.named_obj.prop_id);
  int ncg_had = 0;

  ZARIR::cout << "FermAct = " << params.param.fermact.id << std::endl;
  try {
    ZAM::StopWatch swatch;
    swatch.reset();
    // Built before the stopwatch starts, so the reported time covers the solve alone. Action and
    // state live only inside the try block and are released before the correlator is written.
    ActionAndState s = makeAction(params, u);
    ZARIR::cout << "Suitable factory found: compute the quark prop" << std::endl;
    swatch.start();
    // The solver driver writes its own group to xml_out during this call, which places it between
    // Source_correlator and Relaxation_Iterations.
    s.action->quarkProp(quark_propagator, xml_out, quark_source, t0, j_decay, s.state,
                        params.param.invParam, params.param.quarkSpinType, params.param.obsvP,
                        ncg_had);
    swatch.stop();
    reportSolveTime(swatch);
  } catch (const std::string& e) {
    ZARIR::cout << key << ": caught exception around quarkprop: " << e << std::endl;
    // The cause also goes beside the fatal line on the error stream.
    ZARIR::cerr << key << ": caught exception around quarkprop: " << e << std::endl;
    // Ends the job, so the code below runs only after a completed solve. The closing words are the
    // same whichever step failed; the cause is in the lines printed before.
    fatalCaught("Error: no fermact found");
  }

  writeRelaxation(xml_out, ncg_had);
  writeTimeSliceNorms(xml_out, "Prop_correlator", "prop_corr", quark_propagator, 3);

  // The field has been in the map since its creation; only its two documents are still to be
  // attached.
  storeSolution(run, kind, params, source_record_xml,
                [&](ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml) {
                  map.get(params.named_obj.prop_id).setFileXML(file_xml);
                  map.get(params.named_obj.prop_id).setRecordXML(record_xml);
                });
}

// Follows the same course as the propagator run, but works on local fields and checks the solution
// itself, since it calls the action's solver directly.
void InlinePropagatorFerm::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  const std::string& key = run.key();
  NamedObjectMap& map = TheNamedObjMap::Instance();
  const GaugeField& u = gaugeFieldAndHead(run, params);

  ZAM::XMLReader source_file_xml, source_record_xml;
  ZAM::LatticeFermion chi;
  // The solver takes neither a start slice nor a decay direction, so parse has nothing to read and
  // only the kind of the record matters.
  const SourceKind kind = takeSource(
      run, params.named_obj.source_id, source_file_xml, source_record_xml,
      [&] { chi = map.getData<ZAM::LatticeFermion>(params.named_obj.source_id); },
      [](SourceKind) {});
  requireFiniteSourceNorm(run.key(), params.named_obj.source_id, chi);
  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", chi, 3);

  // The solver receives psi and leaves the solution in it, so it starts from a defined value.
  ZAM::LatticeFermion psi = ZAM::zero;
  int ncg_had = 0;

  ZARIR::cout << "FermAct = " << params.param.fermact.id << std::endl;
  try {
    ZAM::StopWatch swatch;
    swatch.reset();
    ActionAndState s = makeAction(params, u);
    // Declared after s, so the solver is destroyed before the action and state it was made from.
    Handle<const SystemSolver<ZAM::LatticeFermion>> solver(
        s.action->qprop(s.state, params.param.invParam));
    ZARIR::cout << "Suitable factory found: compute the quark prop" << std::endl;
    swatch.start();
    const SystemSolverResults_t res = (*solver)(psi, chi);
    ncg_had = res.n_count;
    swatch.stop();
    reportSolveTime(swatch);
    // The solver's residual is absolute; the column check takes it
    // relative to the source.
    const double chi_norm = std::sqrt(toDouble(ZAM::norm2(chi)));
    SystemSolverResults_t relative = res;
    // An absolute residual of 1e-6 with |chi| = 10 becomes 1e-7; for RsdCG = 1e-8 the limit is
    // sqrt(1e-8) = 1e-4, so it passes. A zero source cannot be divided by: its residual stays
    // absolute, and the flag passed to the check says so.
    if (chi_norm > 0) relative.resid = ZAM::Real(toDouble(res.resid) / chi_norm);
    requireSolvedColumn(key.c_str(), PropColumn::fermionSource(), relative, chi_norm > 0,
                        solverRsdCG(params.param.invParam), solvesChiralForm(*solver, chi));
  } catch (const std::string& e) {
    fatalCaught(key, ": caught exception around qprop: ", e);
  }

  writeRelaxation(xml_out, ncg_had);
  writeTimeSliceNorms(xml_out, "Prop_correlator", "prop_corr", psi, 3);

  // Nothing exists under prop_id until this point, so a failed solve leaves no partly filled
  // object in the map.
  storeSolution(run, kind, params, source_record_xml,
                [&](ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml) {
                  createObject<ZAM::LatticeFermion>(params.named_obj.prop_id, psi, file_xml,
                                                    record_xml);
                });
}

}  // namespace Veltra
