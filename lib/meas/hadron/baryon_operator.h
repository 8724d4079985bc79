// The baryon-operator interface and its factory.
//
// BaryonOperator<T> (T = LatticeFermion)  operator()(q1, q2, q3, isign)
//     const: the components of a three-quark interpolating field at every
//     site, one LatticeComplex per component. isign PLUS (+1) applies the
//     operator's sink quark smearing first, MINUS (-1) its source quark
//     smearing; nothing is conjugated. Collective.
// TheBaryonOperatorFactory  key (the BaryonOperatorType) -> creation
//     function (XMLReader& xml, path, gauge field u) returning a new
//     operator that reads its parameters at path and keeps what it needs of
//     u; the caller owns it (through a Handle). An unknown key lists the
//     registered keys on ZARIR::cerr and throws "Factory error: unknown
//     identifier: id = KEY\n".
#ifndef VELTRA_BARYON_OPERATOR_H
#define VELTRA_BARYON_OPERATOR_H

#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class BaryonOperator {
 public:
  virtual ~BaryonOperator() {}
  virtual ZAM::multi1d<ZAM::LatticeComplex> operator()(const T& q1, const T& q2, const T& q3,
                                                       int isign) const = 0;
};

typedef XMLFactory<BaryonOperator<ZAM::LatticeFermion>,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>&>
    TheBaryonOperatorFactory;

}  // namespace Veltra

#endif
