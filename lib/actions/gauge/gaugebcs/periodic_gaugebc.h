// The periodic gauge boundary condition: the links as they are.
//
//  PeriodicGaugeBC  modify and zero leave the field untouched; nontrivialP
//                   is false.
//  PeriodicGaugeBCEnv::name          "PERIODIC_GAUGEBC"
//  PeriodicGaugeBCEnv::createGaugeBC(xml, path)  prints "GaugeBC Callback:
//      Creating PeriodicGaugeBC " on ZARIR::cout, reads nothing and returns
//      a new PeriodicGaugeBC.
//  PeriodicGaugeBCEnv::registerAll() registers the key in the gauge-BC
//      factory once; later calls return true.
#ifndef VELTRA_PERIODIC_GAUGEBC_H
#define VELTRA_PERIODIC_GAUGEBC_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "zam_xml_reader.h"

namespace Veltra {

VELTRA_GAUGEBC_ENV(PeriodicGaugeBCEnv)

class PeriodicGaugeBC : public GaugeBC<LinkFields, LinkFields> {
 public:
  ~PeriodicGaugeBC() override {}
  void modify(LinkFields&) const override {}
  void zero(LinkFields&) const override {}
  bool nontrivialP() const override { return false; }
};

}  // namespace Veltra

#endif
