// The MULTI_PROPAGATOR measurement (see inline_multi_propagator_w.h).
#include "meas/inline/hadron/inline_multi_propagator_w.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/overlap_fermact_base_w.h"
#include "core/caught_error.h"
#include "core/indexed_name.h"
#include "core/named_objmap.h"
#include "io/seqprop_io.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace InlineMultiPropagatorEnv {
// Solves for quark propagators at several masses with one overlap action and one source, then
// stores each result under its own id. The layout turns away masses that would make the solve
// divide by zero, so compute() can hand the list straight to the action. A single solve fills an
// array of propagators, which is then walked twice, once for correlators and once for storage. The
// position in the mass list selects the mass, the solution, the Number in the output and the
// suffix of the stored id.
const std::string name = "MULTI_PROPAGATOR";
bool registerAll() {
  return registerMeasurement<InlineMultiPropagator>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlineMultiPropagatorEnv

// ---- Parameters ------------------------------------------------------------------------------
namespace {

// The words of the source's lookups.
const GuardWords kSourceWords = {": caught dynamic cast error", ": error message: "};

// The refusal of the first mass the solve cannot take: it divides by 1 - m
// and 1 + m.
std::string refusedMass(const std::string& record, const std::string& tag,
                        const VeltraMultiProp_t& param) {
  // The finiteness test is needed beside the two comparisons, since NaN compares unequal to both 1
  // and -1 and would pass them. For masses 0.1, 1, -1 the loop stops at entry 1 and does not
  // report entry 2.
  for (int i = 0; i < param.MultiMasses.size(); ++i) {
    const double m = toDouble(param.MultiMasses[i]);
    if (!std::isfinite(m) || m == 1 || m == -1)
      return ZAM::fatal_detail::text(record, ": ", tag, "/MultiMasses entry ", i, " = ", m,
                                     " is refused: the solve divides by 1 - m and 1 + m");
  }
  return std::string();
}

}  // namespace

// The mass check stands directly after Param because it works on the header just read. StateInfo
// is read from inside Param but kept in a field beside it, so it has its own read and write step.
const RecordLayout<InlineMultiPropagatorParams>& InlineMultiPropagatorParams::layout() {
  using P = InlineMultiPropagatorParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineMultiPropagatorParams")
          .member("Param", &P::param)
          .check(checks::Check<VeltraMultiProp_t>(refusedMass))
          .step(readStateInfo("Param/StateInfo", &P::stateInfo), writeStateInfo(&P::stateInfo))
          .member("NamedObject", &P::named_obj)
          .optional("xml_file", &P::xml_file)
          .readOnly();
  return l;
}

const MeasurementShape& InlineMultiPropagator::shape() {
  static const MeasurementShape s = propMeasShape(
      InlineMultiPropagatorEnv::name, "multi_propagator", "InlineMultiPropagatorParams", true);
  return s;
}

// Tries 6 digits first and adds one until strtod gives x back; 17 significant digits are enough
// for any finite IEEE double, so the loop need not go further. 0.1 comes out as 0.1 at once
// because %g drops trailing zeros, while 0.1234567 turns into 0.123457 at 6 digits and is accepted
// at 7.
std::string roundTripText(double x) {
  char text[64];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    if (std::strtod(text, nullptr) == x) break;
  }
  return text;
}

// ---- The measurement ---------------------------------------------------------------------------
void InlineMultiPropagator::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  const std::string& key = run.key();
  NamedObjectMap& map = TheNamedObjMap::Instance();

  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << key << ": multimass propagator calculation" << std::endl;
  run.writeInput();
  run.writeConfigInfo();
  run.writeOutputVersion(1);
  run.writeObservables();

  // The source's headers; the children of MakeSource go into every record.
  ZAM::XMLBufferWriter source_file_xml, source_record_xml;
  // Declared outside the guarded block because the storing loop at the end writes this text into
  // each record.
  std::string make_source_children;
  bool sequential = false;
  run.guarded(kSourceWords, [&] {
    map.get(params.named_obj.source_id).getFileXML(source_file_xml);
    map.get(params.named_obj.source_id).getRecordXML(source_record_xml);
    ZAM::XMLReader record(source_record_xml);
    if (sourceKind(record) == SourceKind::Ordinary) {
      PropSourceConst_t source_header;
      // The header is not used again; reading it makes a record without a readable PropSource fail
      // here under the guard, before the solve.
      read(record, "/MakeSource/PropSource", source_header);
      ZAM::XMLReader make_source(record, "/MakeSource");
      std::ostringstream os;
      // Only the children are printed, without the MakeSource element itself, so they can later
      // sit directly under Propagator beside ForwardProp.
      make_source.printChildren(os);
      make_source_children = os.str();
    } else {
      SeqSource_t seqsource_header;
      read(record, "/SequentialSource/SeqSource", seqsource_header);
      sequential = true;
    }
  });
  ZAM::write(xml_out, "Source_file_info", source_file_xml);
  ZAM::write(xml_out, "Source_record_info", source_record_xml);
  if (sequential)
    ZAM::fatal("Sequential propagator not supportd under multi-mass \n",
               "since source is not mass independent ");
  run.writeProgramInfo();

  // A source of another kind ends the job as the other lookups do.
  const ZAM::LatticePropagator& source =
      run.guarded(kSourceWords, [&]() -> const ZAM::LatticePropagator& {
        return map.getData<ZAM::LatticePropagator>(params.named_obj.source_id);
      });
  requireFiniteSourceNorm(run.key(), params.named_obj.source_id, source);
  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", source, 3);

  const ZAM::multi1d<ZAM::Real>& masses = params.param.MultiMasses;
  const int n = masses.size();
  // Sized before the solve, one entry per mass; Q[m] is taken below as the solution for masses[m].
  ZAM::multi1d<ZAM::LatticePropagator> Q(n);
  int ncg_had = 0;

  std::istringstream fermact_text(params.param.fermact.xml);
  ZAM::XMLReader fermacttop(fermact_text);
  ZARIR::cout << "FermAct = " << params.param.fermact.id << std::endl;
  ZARIR::cout << "State info is " << params.stateInfo << std::endl;
  std::istringstream state_info_text(params.stateInfo);
  ZAM::XMLReader state_info_xml(state_info_text);
  const std::string state_info_path = "/StateInfo";

  try {
    ZARIR::cout << "Try the various factories" << std::endl;
    Handle<WilsonFermionAction> made(TheFermionActionFactory::Instance().createObject(
        params.param.fermact.id, fermacttop, params.param.fermact.path));
    // The pointer cast gives null for an action of another class, which the next line tests. S_f
    // only borrows the object, so made must stay alive through the solve.
    const OverlapFermActBase* S_f = dynamic_cast<const OverlapFermActBase*>(made.operator->());
    if (S_f == nullptr) ZAM::fatal("Fermion action created cannot be used for multi mass qprop");
    Handle<WilsonTypeFermState> state(S_f->createState(u, state_info_xml, state_info_path));
    ZARIR::cout << "Suitable factory found: compute the quark prop" << std::endl;
    S_f->multiQuarkProp(Q, xml_out, source, state, masses, params.param.invParam, 1, ncg_had);
  } catch (const std::string& e) {
    ZARIR::cout << "4D: " << e << std::endl;
    ZARIR::cerr << "4D: " << e << std::endl;
    fatalCaught("Error: no fermact found");
  }

  writeRelaxation(xml_out, ncg_had);

  for (int m = 0; m < n; ++m) {
    ZAM::push(xml_out, "Prop_correlator");
    ZAM::write(xml_out, "Number", m);
    ZAM::write(xml_out, "Mass", masses[m]);
    ZAM::write(xml_out, "prop_corr", timeSliceNorms(Q[m], 3));
    ZAM::pop(xml_out);
  }

  for (int m = 0; m < n; ++m) {
    ZAM::XMLBufferWriter file_xml, record_xml;
    std::string id;
    run.guarded({": caught dynamic cast error", ": error extracting prop_header: "}, [&] {
      idFileXML(file_xml, "propagator");

      ZAM::push(record_xml, "Propagator");
      VeltraProp_t prop_header;
      prop_header.obsvP = true;
      prop_header.quarkSpinType = params.param.quarkSpinType;
      prop_header.invParam = params.param.invParam;
      // The action at this mass: the Mass element of its group replaced.
      std::istringstream action_text(params.param.fermact.xml);
      // The group is parsed afresh from the entry's text for each mass, so the edit for one mass
      // does not carry over to the next.
      ZAM::XMLReader action_doc(action_text);
      if (action_doc.count("/FermionAction/Mass") != 1)
        ZAM::fatal("Caught exception processing XML: the action group needs exactly one "
                   "FermionAction/Mass");
      try {
        // Only the primary node edits the document, but readXMLGroup below is called on every node
        // and must stay outside this branch.
        if (ZAM::Layout::primaryNode())
          action_doc.setPrimitiveString("/FermionAction/Mass",
                                        roundTripText(toDouble(masses[m])));
      } catch (const std::string& e) {
        fatalCaught("Caught exception processing XML: ", e);
      }
      ZAM::XMLReader doc_top(action_doc, "/");
      prop_header.fermact = readXMLGroup(doc_top, "FermionAction", "FermAct");
      ZARIR::cout << "Modified fermact is: " << prop_header.fermact.xml << std::endl;
      write(record_xml, "ForwardProp", prop_header);
      // The source's children go in as raw text, after ForwardProp and before the Propagator
      // element is closed.
      record_xml.writeXML(make_source_children);
      ZAM::pop(record_xml);

      // With prop_id P the second mass, m = 1, is stored as P_001.
      id = indexedName(params.named_obj.prop_id, m);
      ZARIR::cout << "Attempt to save " << id << std::endl;
      createObject<ZAM::LatticePropagator>(id, Q[m], file_xml, record_xml);
    });
  }
}

}  // namespace Veltra
