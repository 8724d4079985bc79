// Fatal paths of MRES, one per mode, on a 4^3 x 4 lattice: the mode stores
// unit links and a propagator whose record names a domain-wall action and a
// source slice, makes the measurement from its entry and runs it. Each must
// print its message and end the job, so "probe done" on the standard
// output means it did not.
//   mres_probe --MODE
#include <sstream>
#include <string>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "probe_test_util.h"
#include "zam.h"

namespace {

// The propagator record of a point source at slice t_source solved with the
// action group `action`.
std::string record(int t_source, const std::string& action) {
  std::ostringstream os;
  os << "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType>"
     << "<obsvP>true</obsvP>" << action << "<InvertParam><invType>CG_INVERTER</invType>"
     << "<RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG></InvertParam></ForwardProp>"
     << "<PropSource><version>6</version><Source><version>2</version>"
     << "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"
     << "<t_source>" << t_source << "</t_source></Source></PropSource></Propagator>";
  return os.str();
}

const std::string kDwf =
    "<FermionAction><FermAct>DWF</FermAct><OverMass>1.8</OverMass><Mass>0.1</Mass><N5>4</N5>"
    "<boundary>1 1 1 -1</boundary></FermionAction>";
const std::string kWilson =
    "<FermionAction><FermAct>WILSON</FermAct><Mass>0.1</Mass><boundary>1 1 1 -1</boundary>"
    "</FermionAction>";

// MRES of a zero propagator stored with record(t_source, stored), the entry
// holding `entry_action` in its Param.
void mres(int t_source, const std::string& stored, const std::string& entry_action = "") {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  ZAM::XMLBufferWriter gauge_record;
  ZAM::push(gauge_record, "unit");
  ZAM::pop(gauge_record);
  Veltra::storeGaugeField("gauge", u, gauge_record);
  map.create<ZAM::LatticePropagator>("prop");
  map.getData<ZAM::LatticePropagator>("prop") = ZAM::zero;
  ZAM::XMLBufferWriter file_xml, record_xml;
  ZAM::push(file_xml, "propagator");
  ZAM::pop(file_xml);
  record_xml.writeXML(record(t_source, stored));
  map.get("prop").setFileXML(file_xml);
  map.get("prop").setRecordXML(record_xml);

  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is("<elem><Name>MRES</Name><Param><nrow>4 4 4 4</nrow>" + entry_action +
                        "</Param><NamedObject><gauge_id>gauge</gauge_id><prop_id>prop</prop_id>"
                        "</NamedObject></elem>");
  ZAM::XMLReader xml(is);
  Veltra::Handle<Veltra::AbsInlineMeasurement> m(
      Veltra::TheInlineMeasurementFactory::Instance().createObject("MRES", xml, "/elem"));
  ZAM::XMLBufferWriter out;
  (*m)(0, out);
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--t-source-lt", [] { mres(4, kDwf); }},
      {"--t-source-negative", [] { mres(-1, kDwf); }},
      {"--wilson-action", [] { mres(0, kWilson); }},
      {"--wilson-entry-action", [] { mres(0, kDwf, kWilson); }},
      {"--missing-prop-id",
       [] {
         std::istringstream is(
             "<elem><Name>MRES</Name><Param><nrow>4 4 4 4</nrow></Param>"
             "<NamedObject><gauge_id>gauge</gauge_id></NamedObject></elem>");
         ZAM::XMLReader xml(is);
         Veltra::InlineAggregateEnv::registerAll();
         Veltra::TheInlineMeasurementFactory::Instance().createObject("MRES", xml, "/elem");
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4}, [] {}, modes());
}
