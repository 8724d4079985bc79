// Helpers of the SPECTRUM_QLL tests and probe: propagators stored with the
// record XML a propagator measurement writes, entries of the measurement
// as text, and a run of one entry into a buffer.
#ifndef VELTRA_TESTS_STATIC_LIGHT_TEST_UTIL_H
#define VELTRA_TESTS_STATIC_LIGHT_TEST_UTIL_H

#include <sstream>
#include <string>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace qlltest {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// The fermion-action body (inside FermionAction) of a Wilson action with
// the given mass element, and the record of a propagator from a source.
inline std::string fermAct(const std::string& mass_element) {
  return "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct>" + mass_element +
         "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1</boundary></FermionBC>"
         "</FermionAction>";
}
inline std::string propRecord(const std::string& source_type, const std::string& t_srce,
                              int j_decay = 3,
                              const std::string& fermact = fermAct("<Mass>0.1</Mass>")) {
  return "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType>"
         "<obsvP>true</obsvP>" +
         fermact +
         "<InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-08</RsdCG><MaxCG>100</MaxCG>"
         "</InvertParam></ForwardProp><PropSource><version>6</version><Source><version>2"
         "</version><SourceType>" +
         source_type + "</SourceType><j_decay>" + std::to_string(j_decay) +
         "</j_decay><t_srce>" + t_srce + "</t_srce></Source></PropSource></Propagator>";
}

// Stores S under id with that record XML.
inline void storeProp(const std::string& id, const ZAM::LatticePropagator& S,
                      const std::string& record) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  map.create<ZAM::LatticePropagator>(id);
  map.getData<ZAM::LatticePropagator>(id) = S;
  ZAM::XMLBufferWriter rec;
  rec.writeXML(record);
  map.get(id).setRecordXML(rec);
  ZAM::XMLBufferWriter file;
  ZAM::push(file, "propagator");
  ZAM::pop(file);
  map.get(id).setFileXML(file);
}
inline void storeGauge(const std::string& id, const Gauge& u) {
  ZAM::XMLBufferWriter rec;
  rec.writeXML("<disordered/>");
  Veltra::storeGaugeField(id, u, rec);
}
inline void erase(const std::string& id) {
  if (Veltra::TheNamedObjMap::Instance().check(id)) Veltra::TheNamedObjMap::Instance().erase(id);
}

// An entry; param is the body of Param after its version.
inline std::string entry(int version, const std::string& param, const std::string& gauge_id,
                         const std::string& prop_ids, const std::string& extra = "") {
  return "<elem><Name>SPECTRUM_QLL</Name><Frequency>1</Frequency><Param><version>" +
         std::to_string(version) + "</version>" + param + "</Param><NamedObject><gauge_id>" +
         gauge_id + "</gauge_id><prop_ids>" + prop_ids + "</prop_ids></NamedObject>" + extra +
         "</elem>";
}
inline std::string param3(bool pt, bool sl, bool wl, const std::string& wvf_param,
                          const std::string& wvf_int, const std::string& qsrc,
                          int link_smear_num = 0, const std::string& kind = "GAUGE_INV_GAUSSIAN") {
  const auto b = [](bool x) { return std::string(x ? "true" : "false"); };
  return "<Wl_snk>" + b(wl) + "</Wl_snk><link_smear_fact>2.5</link_smear_fact><link_smear_num>" +
         std::to_string(link_smear_num) + "</link_smear_num><Pt_snk>" + b(pt) +
         "</Pt_snk><Sl_snk>" + b(sl) + "</Sl_snk><wvf_kind>" + kind + "</wvf_kind><wvf_param>" +
         wvf_param + "</wvf_param><wvfIntPar>" + wvf_int + "</wvfIntPar><Qsrc_coord>" + qsrc +
         "</Qsrc_coord>";
}
inline std::string ids(std::initializer_list<const char*> list) {
  std::string s;
  for (const char* id : list) s += std::string("<elem>") + id + "</elem>";
  return s;
}

// The measurement of one entry, made as the main program makes it.
inline Veltra::Handle<Veltra::AbsInlineMeasurement> made(const std::string& entry_text) {
  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is("<InlineMeasurements>" + entry_text + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  return list[0];
}

// What the measurement writes into a buffer (the primary node's text).
inline std::string runInBuffer(const std::string& entry_text) {
  Veltra::Handle<Veltra::AbsInlineMeasurement> m = made(entry_text);
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "out");
  (*m)(0, xml);
  ZAM::pop(xml);
  return xml.printCurrentContext();
}

}  // namespace qlltest

#endif
