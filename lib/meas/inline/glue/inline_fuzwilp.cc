// The FUZZED_WILSON_LOOP measurement (see inline_fuzwilp.h).
#include "meas/inline/glue/inline_fuzwilp.h"

#include <ostream>

#include "meas/glue/fuzwilp.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineFuzzedWilsonLoopEnv {

namespace {
bool registered = false;
}

const std::string name = "FUZZED_WILSON_LOOP";

bool registerAll() {
  return registerMeasurement<InlineFuzzedWilsonLoop, InlineFuzzedWilsonLoopParams>(registered,
                                                                                   name);
}

}  // namespace InlineFuzzedWilsonLoopEnv

InlineFuzzedWilsonLoopParams::InlineFuzzedWilsonLoopParams() : frequency(0) {
  param.j_decay = 3;
  param.tmax = 0;
  param.n_smear = 0;
  param.BlkMax = 0;
  param.sm_fact = 0.0;
  param.BlkAccu = 0.0;
}

InlineFuzzedWilsonLoopParams::InlineFuzzedWilsonLoopParams(ZAM::XMLReader& xml_in,
                                                           const std::string& path) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    param.j_decay = readDirection(top, "j_decay", InlineFuzzedWilsonLoopEnv::name);
    ZAM::read(top, "tmax", param.tmax);
    // The time extents of the tables: a negative count sizes nothing.
    if (param.tmax < 0)
      ZAM::fatal(InlineFuzzedWilsonLoopEnv::name, ": tmax = ", param.tmax, " is negative");
    ZAM::read(top, "n_smear", param.n_smear);
    ZAM::read(top, "sm_fact", param.sm_fact);
    ZAM::read(top, "BlkMax", param.BlkMax);
    ZAM::read(top, "BlkAccu", param.BlkAccu);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  });
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineFuzzedWilsonLoopParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "j_decay", param.j_decay);
  ZAM::write(xml, "tmax", param.tmax);
  ZAM::write(xml, "n_smear", param.n_smear);
  ZAM::write(xml, "sm_fact", param.sm_fact);
  ZAM::write(xml, "BlkMax", param.BlkMax);
  ZAM::write(xml, "BlkAccu", param.BlkAccu);
  ZAM::pop(xml);
}

void InlineFuzzedWilsonLoop::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  MeasurementTimer timer;

  // Unguarded: map failures reach the main program's handler.
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  ZAM::XMLBufferWriter record_xml;
  fetchGaugeField(params.named_obj.gauge_id, u, record_xml);

  ZAM::push(xml_out, "APE_Smeared_Wilsonloop");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << "APE_Smeared_Wilsonloop" << std::endl;
  fuzwilp(u, params.param.j_decay, params.param.tmax, params.param.n_smear, params.param.sm_fact,
          params.param.BlkAccu, params.param.BlkMax, xml_out);
  ZAM::pop(xml_out);

  timer.finish(InlineFuzzedWilsonLoopEnv::name, xml_out);
}

}  // namespace Veltra
