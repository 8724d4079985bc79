// The MULTI_PROPAGATOR measurement (see inline_multi_propagator_w.h).
#include "meas/inline/hadron/inline_multi_propagator_w.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/ferm/fermacts/overlap_fermact_base_w.h"
#include "io/indexed_name.h"
#include "io/seqprop_io.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/io/named_obj_values.h"
#include "named_objmap.h"
#include "util/gauge/subset_sites.h"
#include "util/info/proginfo.h"

namespace Veltra {

namespace InlineMultiPropagatorEnv {
namespace {
bool registered = false;
}
const std::string name = "MULTI_PROPAGATOR";
bool registerAll() {
  return registerMeasurement<InlineMultiPropagator, InlineMultiPropagatorParams>(
      registered, name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlineMultiPropagatorEnv

// ---- Parameters ------------------------------------------------------------------------------
void read(ZAM::XMLReader& xml, const std::string& path,
          InlineMultiPropagatorParams::NamedObject_t& input) {
  ZAM::XMLReader inputtop(xml, path);
  ZAM::read(inputtop, "gauge_id", input.gauge_id);
  ZAM::read(inputtop, "source_id", input.source_id);
  ZAM::read(inputtop, "prop_id", input.prop_id);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineMultiPropagatorParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::write(xml, "source_id", input.source_id);
  ZAM::write(xml, "prop_id", input.prop_id);
  ZAM::pop(xml);
}

InlineMultiPropagatorParams::InlineMultiPropagatorParams(ZAM::XMLReader& xml_in,
                                                         const std::string& path) {
  readEntry("InlineMultiPropagatorParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    stateInfo = stateInfoText(paramtop, "Param/StateInfo");
    read(paramtop, "NamedObject", named_obj);
    if (paramtop.count("xml_file") != 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
  // The solutions divide by 1 - m and 1 + m.
  for (int i = 0; i < param.MultiMasses.size(); ++i) {
    const double m = toDouble(param.MultiMasses[i]);
    if (!std::isfinite(m) || m == 1 || m == -1)
      ZAM::fatal("InlineMultiPropagatorParams: Param/MultiMasses entry ", i, " = ", m,
                 " is refused: the solve divides by 1 - m and 1 + m");
  }
}

void InlineMultiPropagatorParams::write(ZAM::XMLWriter& xml_out, const std::string& path) const {
  ZAM::push(xml_out, path);
  Veltra::write(xml_out, "Param", param);
  xml_out.writeXML(stateInfo);
  Veltra::write(xml_out, "NamedObject", named_obj);
  ZAM::pop(xml_out);
}

std::string roundTripText(double x) {
  char text[64];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    if (std::strtod(text, nullptr) == x) break;
  }
  return text;
}

// ---- The measurement ---------------------------------------------------------------------------
void InlineMultiPropagator::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("multi_propagator", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { func(update_no, xml); });
}

void InlineMultiPropagator::func(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& key = InlineMultiPropagatorEnv::name;
  MeasurementTimer timer;
  NamedObjectMap& map = TheNamedObjMap::Instance();

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(key, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml_out, "multi_propagator");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << key << ": multimass propagator calculation" << std::endl;
  params.write(xml_out, "Input");
  ZAM::write(xml_out, "Config_info", gauge_xml);
  writeOutputVersion(xml_out, 1);
  MesPlq(xml_out, "Observables", u);

  // The source's headers; the children of MakeSource go into every record.
  ZAM::XMLBufferWriter source_file_xml, source_record_xml;
  std::string make_source_children;
  bool sequential = false;
  guardedStep(key, ": caught dynamic cast error", ": error message: ", [&] {
    map.get(params.named_obj.source_id).getFileXML(source_file_xml);
    map.get(params.named_obj.source_id).getRecordXML(source_record_xml);
    ZAM::XMLReader record(source_record_xml);
    if (sourceKind(record) == SourceKind::Ordinary) {
      PropSourceConst_t source_header;
      read(record, "/MakeSource/PropSource", source_header);
      ZAM::XMLReader make_source(record, "/MakeSource");
      std::ostringstream os;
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
  proginfo(xml_out);

  const ZAM::LatticePropagator& source = map.getData<ZAM::LatticePropagator>(params.named_obj.source_id);
  writeTimeSliceNorms(xml_out, "Source_correlator", "source_corr", source, 3);

  const ZAM::multi1d<ZAM::Real>& masses = params.param.MultiMasses;
  const int n = masses.size();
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
    const OverlapFermActBase* S_f = dynamic_cast<const OverlapFermActBase*>(made.operator->());
    if (S_f == nullptr) ZAM::fatal("Fermion action created cannot be used for multi mass qprop");
    Handle<WilsonTypeFermState> state(S_f->createState(u, state_info_xml, state_info_path));
    ZARIR::cout << "Suitable factory found: compute the quark prop" << std::endl;
    S_f->multiQuarkProp(Q, xml_out, source, state, masses, params.param.invParam, 1, ncg_had);
  } catch (const std::string& e) {
    ZARIR::cout << "4D: " << e << std::endl;
    ZAM::fatal("Error: no fermact found");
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
    guardedStep(key, ": caught dynamic cast error", ": error extracting prop_header: ", [&] {
      idFileXML(file_xml, "propagator");

      ZAM::push(record_xml, "Propagator");
      VeltraProp_t prop_header;
      prop_header.obsvP = true;
      prop_header.quarkSpinType = params.param.quarkSpinType;
      prop_header.invParam = params.param.invParam;
      // The action at this mass: the Mass element of its group replaced.
      std::istringstream action_text(params.param.fermact.xml);
      ZAM::XMLReader action_doc(action_text);
      if (action_doc.count("/FermionAction/Mass") != 1)
        ZAM::fatal("Caught exception processing XML: the action group needs exactly one "
                   "FermionAction/Mass");
      try {
        if (ZAM::Layout::primaryNode())
          action_doc.setPrimitiveString("/FermionAction/Mass",
                                        roundTripText(toDouble(masses[m])));
      } catch (const std::string& e) {
        ZAM::fatal("Caught exception processing XML: ", e);
      }
      ZAM::XMLReader doc_top(action_doc, "/");
      prop_header.fermact = readXMLGroup(doc_top, "FermionAction", "FermAct");
      ZARIR::cout << "Modified fermact is: " << prop_header.fermact.xml << std::endl;
      write(record_xml, "ForwardProp", prop_header);
      record_xml.writeXML(make_source_children);
      ZAM::pop(record_xml);

      id = indexedName(params.named_obj.prop_id, m);
      ZARIR::cout << "Attempt to save " << id << std::endl;
      createObject<ZAM::LatticePropagator>(id, Q[m], file_xml, record_xml);
    });
  }

  ZAM::pop(xml_out);
  timer.finish(key, xml_out);
}

}  // namespace Veltra
