// The boundary condition of a fermion action: a BoundCond on the links that
// can also change fermion fields.
//
// T is the fermion field (LatticeFermion or LatticeStaggeredFermion); P and
// Q are LinkFields (see gaugebc.h).
//
//  modifyF(psi)           applies the condition to the fermion field in
//                         place, on every site;
//  modifyF(psi, s)        the same on the sites of the subset s (a kind may
//                         say that it changes more);
//  modifyF(psis), modifyF(psis, s)  the same for each field of an array.
// The periodic, simple and twisted kinds leave fermion fields alone; the
// Schroedinger-functional kinds set them to zero on their boundary sites.
//
// LinkOnlyFermBC<T>  the base of the kinds that live entirely on the links
//                    and fix none of them: zero and the four modifyF do
//                    nothing.
// VELTRA_FERMBC_ENV(NS) declares the namespace NS of a Wilson-type kind:
// its key `name`, createFermBC(xml, path) and registerAll().
#ifndef VELTRA_FERMBC_H
#define VELTRA_FERMBC_H

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "zam_subset.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T, class P, class Q>
class FermBC : public BoundCond<P, Q> {
 public:
  ~FermBC() override {}
  virtual void modifyF(T& psi) const = 0;
  virtual void modifyF(T& psi, const ZAM::OrderedSubset& s) const = 0;
  virtual void modifyF(ZAM::multi1d<T>& psi) const = 0;
  virtual void modifyF(ZAM::multi1d<T>& psi, const ZAM::OrderedSubset& s) const = 0;
};

template <class T>
class LinkOnlyFermBC : public FermBC<T, LinkFields, LinkFields> {
 public:
  ~LinkOnlyFermBC() override {}
  void zero(LinkFields&) const override {}
  void modifyF(T&) const override {}
  void modifyF(T&, const ZAM::OrderedSubset&) const override {}
  void modifyF(ZAM::multi1d<T>&) const override {}
  void modifyF(ZAM::multi1d<T>&, const ZAM::OrderedSubset&) const override {}
};

// The fermion BC of the Wilson-type actions, the product of the fermion-BC
// factory.
typedef FermBC<ZAM::LatticeFermion, LinkFields, LinkFields> WilsonTypeFermBC;

}  // namespace Veltra

#define VELTRA_FERMBC_ENV(NS)                                                   \
  namespace NS {                                                                \
  extern const std::string name;                                                \
  WilsonTypeFermBC* createFermBC(ZAM::XMLReader& xml, const std::string& path); \
  bool registerAll();                                                           \
  }

#endif
