// The periodic fermion boundary condition: nothing changes, neither links
// nor fermion fields; nontrivialP() is false.
//
// WilsonTypePeriodicFermBCEnv::name "PERIODIC_FERMBC"; createFermBC(xml,
//  path) reads nothing and returns a new PeriodicFermBC; registerAll()
//  registers it in the fermion-BC factory once.
#ifndef VELTRA_PERIODIC_FERMBC_H
#define VELTRA_PERIODIC_FERMBC_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "zam_xml_reader.h"

namespace Veltra {

VELTRA_FERMBC_ENV(WilsonTypePeriodicFermBCEnv)

template <class T>
class PeriodicFermBC : public LinkOnlyFermBC<T> {
 public:
  ~PeriodicFermBC() override {}
  void modify(LinkFields&) const override {}
  bool nontrivialP() const override { return false; }
};

}  // namespace Veltra

#endif
