// The MRES measurement (see inline_mres_w.h).
#include "meas/inline/hadron/inline_mres_w.h"

#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/fermact_array.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/overlap_fermact_base_w.h"
#include "core/named_objmap.h"
#include "io/qprop_io.h"
#include "meas/hadron/mres_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineMresEnv {
const std::string name = "MRES";
bool registerAll() {
  return registerMeasurement<InlineMres>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlineMresEnv

const RecordLayout<InlineMresParams::Param_t>& InlineMresParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineMresParams::Param_t")
          .member("nrow", &P::nrow)
          .check(checks::lattice())
          .step(nullptr,
                [](ZAM::XMLWriter&, const P& p) {
                  ZARIR::cout << "write mresparams: fermact=XX" << p.fermact.xml << "XX"
                              << std::endl;
                })
          .optionalGroup("FermionAction", &P::fermact, "FermAct", [] { return GroupXML_t(); });
  return l;
}

const RecordLayout<InlineMresParams::NamedObject_t>& InlineMresParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineMresParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_id", &N::prop_id);
  return l;
}

const RecordLayout<InlineMresParams>& InlineMresParams::layout() {
  using P = InlineMresParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineMresParams")
          .member("Param", &P::param)
          .step(readStateInfo("StateInfo", &P::stateInfo), writeStateInfo(&P::stateInfo))
          .member("NamedObject", &P::named_obj)
          .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineMres::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineMresEnv::name, "mres").ownFile().readWords("Error reading data: ");
  return s;
}

namespace {

typedef ZAM::LatticeFermion T;

// The key of the action group's text; a group without one prints the
// reader's text and passes it on.
std::string actionKey(ZAM::XMLReader& fermacttop) {
  std::string key;
  try {
    ZAM::read(fermacttop, "/FermionAction/FermAct", key);
  } catch (const std::string& e) {
    ZARIR::cerr << "Error reading fermact: " << e << std::endl;
    throw;
  }
  return key;
}

// The action made from the key and its group, when it gives the
// chiral-symmetry-breaking operator that MRES measures: a five-dimensional
// action that provides DeltaLs, or an overlap action. Any other is refused
// with a text exception before any work is done with it (the continued-
// fraction and Ovext actions would end the job at their DeltaLs).
Handle<WilsonFermionAction> actionWithDelta(const std::string& key, ZAM::XMLReader& fermacttop) {
  ZARIR::cout << "Try generic WilsonTypeFermAct actions" << std::endl;
  Handle<WilsonFermionAction> S(
      TheFermionActionFactory::Instance().createObject(key, fermacttop, "/FermionAction"));
  if (const auto* S5 = dynamic_cast<const WilsonTypeFermAct5D*>(&*S)) {
    if (!S5->providesDeltaLs())
      throw std::string("the action " + key +
                        " provides no DeltaLs, the chiral-symmetry-breaking operator that " +
                        InlineMresEnv::name + " measures");
    return S;
  }
  if (dynamic_cast<const OverlapFermActBase*>(&*S) != nullptr) return S;
  throw std::string("No suitable cast found");
}

// The chiral-symmetry-breaking operator of an action that actionWithDelta
// gave, on the state of u; the header's solver group serves the
// five-dimensional actions' inner solves.
LinearOperator<T>* deltaOf(const WilsonFermionAction& S, ZAM::XMLReader& statetop,
                           const MeasurementRun::GaugeField& u, const GroupXML_t& invParam) {
  WilsonFermionAction::StateHandle state(S.createState(u, statetop, "/StateInfo"));
  if (const auto* S5 = dynamic_cast<const WilsonTypeFermAct5D*>(&S))
    return S5->DeltaLs(state, invParam);
  return dynamic_cast<const OverlapFermActBase&>(S).DeltaLs(state);
}

}  // namespace

void InlineMres::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  const std::string& key = run.key();
  NamedObjectMap& map = TheNamedObjMap::Instance();

  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " MRES" << std::endl;

  ZAM::LatticePropagator S;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  ZAM::XMLReader prop_file_xml, prop_record_xml;
  std::string state_info = params.stateInfo;
  int j_decay = -1;
  run.guarded(kMapCallWords, [&] {
    S = map.getData<ZAM::LatticePropagator>(params.named_obj.prop_id);
    map.get(params.named_obj.prop_id).getFileXML(prop_file_xml);
    map.get(params.named_obj.prop_id).getRecordXML(prop_record_xml);
    read(prop_record_xml, "/Propagator/ForwardProp", prop_header);
    read(prop_record_xml, "/Propagator/PropSource", source_header);
    // The decay direction chooses the time slices: it must be a direction.
    j_decay = checkedDecayDir(source_header.j_decay);
    // The state info stored with the propagator wins over the entry's.
    if (prop_record_xml.count("/Propagator/StateInfo") == 1)
      state_info = stateInfoText(prop_record_xml, "/Propagator/StateInfo");
  });

  // The action is made, and asked for its DeltaLs, before any output.
  const std::string& action_xml =
      params.param.fermact.xml.empty() ? prop_header.fermact.xml : params.param.fermact.xml;
  std::istringstream fs(action_xml);
  ZAM::XMLReader fermacttop(fs);
  const std::string fermact_key = actionKey(fermacttop);
  ZARIR::cout << "FermAct = " << fermact_key << std::endl;
  const GuardWords action_words = {": Action entered is not suitable to be cast to DWF ",
                                   ": Error:"};
  const Handle<WilsonFermionAction> action =
      run.guarded(action_words, [&] { return actionWithDelta(fermact_key, fermacttop); });

  run.writeProgramInfo();
  run.writeInput();
  run.writeConfigInfo();
  ZAM::write(xml_out, "Propagator_file_info", prop_file_xml);
  ZAM::write(xml_out, "Propagator_record_info", prop_record_xml);
  run.writeOutputVersion(1);
  run.writeObservables();

  const SftMom phases(0, true, j_decay);
  const int L = phases.numTimeSlices();
  const int t0 = source_header.t_source;
  // The correlators are indexed from the source slice.
  if (t0 < 0 || t0 >= L)
    ZAM::fatal(key, ": t_source = ", t0,
               " of the propagator's source is outside the time slices 0..", L - 1,
               " along direction ", j_decay);

  writeTimeSliceNorms(xml_out, "Forward_prop_correlator", "forward_prop_corr", S, j_decay);

  std::istringstream ss(state_info);
  ZAM::XMLReader statetop(ss);

  ZAM::LatticePropagator DS;
  run.guarded(action_words, [&] {
    Handle<const LinearOperator<T>> Delta(deltaOf(*action, statetop, u, prop_header.invParam));
    applyToColumns(*Delta, S, DS);
  });

  const MresCorrelators c = mresCorrelators(S, DS, phases, t0);
  const auto group = [&](const char* name, const char* element,
                         const ZAM::multi1d<ZAM::Real>& values) {
    ZAM::push(xml_out, name);
    ZAM::write(xml_out, element, values);
    ZAM::pop(xml_out);
  };
  group("DeltaProp_correlator", "delta_prop_corr", c.delta);
  group("DeltaSqProp_correlator", "delta_sq_prop_corr", c.delta_sq);
  group("PsuedoPseudo_correlator", "pseudo_prop_corr", c.pseudo);
}

}  // namespace Veltra
