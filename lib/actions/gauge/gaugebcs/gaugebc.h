// Boundary conditions of the links: the interface every boundary condition
// shares, and the gauge kind of it.
//
// A boundary condition changes a copy of the links in place. P is the force
// type, Q the gauge-field type; both are instantiated as LinkFields, Nd = 4
// colour-matrix fields, entry mu the links of direction mu.
//
//  BoundCond<P,Q>::modify(u)    applies the condition to the links u in place
//                               (phases, signs, fixed boundary links).
//  BoundCond<P,Q>::zero(f)      sets to zero the force entries of the links
//                               the condition holds fixed; kinds without
//                               fixed links leave f alone.
//  BoundCond<P,Q>::nontrivialP() true when links computed from modified
//                               links (a smearing step) must be modified
//                               again; the stout states re-apply modify to
//                               every level they smear when it is true.
//  GaugeBC<P,Q>                 the boundary condition of gauge fields; it
//                               adds nothing to BoundCond.
// Every operation is node-local; none communicates.
//
// VELTRA_GAUGEBC_ENV(NS) declares the namespace NS of a kind: its key
// `name`, createGaugeBC(xml, path) and registerAll().
#ifndef VELTRA_GAUGEBC_H
#define VELTRA_GAUGEBC_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

// Gauge fields and forces on the links: one colour-matrix field per
// direction.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> LinkFields;

template <class P, class Q>
class BoundCond {
 public:
  virtual ~BoundCond() {}
  virtual void modify(Q& u) const = 0;
  virtual void zero(P& ds_u) const = 0;
  virtual bool nontrivialP() const = 0;
};

template <class P, class Q>
class GaugeBC : public BoundCond<P, Q> {
 public:
  ~GaugeBC() override {}
};

}  // namespace Veltra

#define VELTRA_GAUGEBC_ENV(NS)                                                                  \
  namespace NS {                                                                                \
  extern const std::string name;                                                                \
  GaugeBC<LinkFields, LinkFields>* createGaugeBC(ZAM::XMLReader& xml, const std::string& path); \
  bool registerAll();                                                                           \
  }

#endif
