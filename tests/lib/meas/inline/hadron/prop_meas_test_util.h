// Entries of the propagator measurements for the tests and the probe: the
// source, action, solver and sink groups, the list entries around them,
// the stored objects with records made by hand, and a list of entries run
// in order.
#ifndef VELTRA_TESTS_PROP_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_PROP_MEAS_TEST_UTIL_H

#include <string>

#include <sstream>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace propmeastest {

inline std::string pointSource(const std::string& site, int j_decay = 3) {
  return "<Source><version>2</version><SourceType>POINT_SOURCE</SourceType><j_decay>" +
         std::to_string(j_decay) + "</j_decay><t_srce>" + site + "</t_srce></Source>";
}

inline std::string diluteSource(int t) {
  return "<Source><version>1</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType>"
         "<ran_seed><Seed><elem>17</elem><elem>3</elem><elem>5</elem><elem>1</elem></Seed>"
         "</ran_seed><N>4</N><j_decay>3</j_decay><t_source>" +
         std::to_string(t) +
         "</t_source><spatial_mask_size>1 1 1</spatial_mask_size><spatial_mask><elem>0 0 0"
         "</elem></spatial_mask><color_mask>0 1 2</color_mask><spin_mask>0 1 2 3</spin_mask>"
         "</Source>";
}

inline std::string wilsonAction(const std::string& key = "WILSON",
                                const std::string& boundary = "1 1 1 -1") {
  return "<FermionAction><FermAct>" + key +
         "</FermAct><Kappa>0.115</Kappa><FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>" +
         boundary + "</boundary></FermionBC></FermionAction>";
}

inline std::string cloverAction(const std::string& key, const std::string& coeff) {
  return "<FermionAction><FermAct>" + key + "</FermAct><Kappa>0.115</Kappa><clovCoeff>" + coeff +
         "</clovCoeff><FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1</boundary>"
         "</FermionBC></FermionAction>";
}

inline std::string cg(const std::string& rsd = "1e-10") {
  return "<InvertParam><invType>CG_INVERTER</invType><RsdCG>" + rsd +
         "</RsdCG><MaxCG>1000</MaxCG></InvertParam>";
}

inline std::string propParam(const std::string& action, const std::string& inside = "") {
  return "<Param><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>false</obsvP>" +
         action + cg() + inside + "</Param>";
}

inline std::string makeSource(const std::string& name, const std::string& source,
                              const std::string& gauge_id, const std::string& source_id,
                              const std::string& extra = "") {
  return "<elem><Name>" + name + "</Name>" + extra + "<Param><version>6</version>" + source +
         "</Param><NamedObject><gauge_id>" + gauge_id + "</gauge_id><source_id>" + source_id +
         "</source_id></NamedObject></elem>";
}

inline std::string propagator(const std::string& name, const std::string& param,
                              const std::string& source_id, const std::string& prop_id,
                              const std::string& extra = "") {
  return "<elem><Name>" + name + "</Name>" + param + extra +
         "<NamedObject><gauge_id>gauge</gauge_id><source_id>" + source_id +
         "</source_id><prop_id>" + prop_id + "</prop_id></NamedObject></elem>";
}

inline std::string pointSink(int j_decay = 3) {
  return "<Sink><version>2</version><SinkType>POINT_SINK</SinkType><j_decay>" +
         std::to_string(j_decay) + "</j_decay></Sink>";
}

inline std::string sinkSmear(const std::string& sink, const std::string& prop_id,
                             const std::string& smeared_id) {
  return "<elem><Name>SINK_SMEAR</Name><Param><version>5</version>" + sink +
         "</Param><NamedObject><gauge_id>gauge</gauge_id><prop_id>" + prop_id +
         "</prop_id><smeared_prop_id>" + smeared_id + "</smeared_prop_id></NamedObject></elem>";
}

inline std::string qpropAdd(const std::string& a, const std::string& b, const std::string& sum) {
  return "<elem><Name>QPROPADD</Name><NamedObject><propA>" + a + "</propA><propB>" + b +
         "</propB><propApB>" + sum + "</propApB></NamedObject></elem>";
}

inline std::string qpropVorn(const std::string& in, const std::string& out,
                             const std::string& volfmt, int version = 1) {
  return "<elem><Name>QPROPVORN</Name><Param><version>" + std::to_string(version) +
         "</version><nrow>4 4 4 8</nrow></Param><Prop><prop_in_file>" + in +
         "</prop_in_file><prop_out_file>" + out + "</prop_out_file><prop_out_volfmt>" + volfmt +
         "</prop_out_volfmt></Prop></elem>";
}

inline std::string applyFermState(const std::string& state, const std::string& output_id,
                                  int version = 1) {
  return "<elem><Name>APPLY_FERM_STATE</Name><Param><version>" + std::to_string(version) +
         "</version>" + state + "</Param><NamedObject><gauge_id>gauge</gauge_id><output_id>" +
         output_id + "</output_id></NamedObject></elem>";
}

// A source header whose Source group names its time slice, so that the
// header reader takes j_decay as it stands.
inline std::string propSourceHeader(int j_decay, int t_source = 0) {
  const std::string j = "<j_decay>" + std::to_string(j_decay) + "</j_decay>";
  const std::string t = "<t_source>" + std::to_string(t_source) + "</t_source>";
  return "<PropSource><version>6</version><Source><version>2</version><SourceType>POINT_SOURCE"
         "</SourceType>" +
         j + t + "<t_srce>0 0 0 0</t_srce></Source>" + j + t + "</PropSource>";
}

// The record of a source made by MAKE_SOURCE, with the given j_decay.
inline std::string makeSourceRecord(int j_decay, int t_source = 0) {
  return "<MakeSource>" + propSourceHeader(j_decay, t_source) +
         "<RNG><Seed><elem>1</elem><elem>0</elem><elem>0</elem>"
         "<elem>0</elem></Seed></RNG><Config_info><hand/></Config_info></MakeSource>";
}

// Stores value under id with the file and record XML given as text.
template <class T>
void storeWith(const std::string& id, const T& value, const std::string& file,
               const std::string& record) {
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  map.create<T>(id);
  map.getData<T>(id) = value;
  ZAM::XMLBufferWriter f, r;
  f.writeXML(file);
  r.writeXML(record);
  map.get(id).setFileXML(f);
  map.get(id).setRecordXML(r);
}

// The setup of the probes: the registrations of the main program and a
// unit gauge field stored as "gauge".
inline void registerWithUnitGauge() {
  Veltra::InlineAggregateEnv::registerAll();
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  storeWith("gauge", u, "<gauge><id>0</id></gauge>", "<unit/>");
}

// Makes the measurements of the entries as the main program does (after
// the aggregate registration) and runs them in order, each inside an elem
// of out.
inline void runEntries(const std::string& entries, ZAM::XMLWriter& out) {
  Veltra::InlineAggregateEnv::registerAll();
  std::istringstream is("<InlineMeasurements>" + entries + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  for (int k = 0; k < list.size(); ++k) {
    ZAM::push(out, "elem");
    (*list[k])(0, out);
    ZAM::pop(out);
  }
}

}  // namespace propmeastest

#endif
