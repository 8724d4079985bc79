// The spin-insertion interface and its factories, one per field type.
//
// SpinInsertion<T>, T = LatticePropagator or LatticeFermion: operator()(obj)
//     const returns a new field, obj with a gamma-matrix product applied to
//     its spin index (or unchanged); obj itself is never modified. Products
//     hold their parameters and nothing else; no communication.
// TheSpinInsertionFactory<T>  key (the SpinInsertionType of an insertion
//     group) -> creation function (XMLReader&, path) returning a new
//     SpinInsertion<T> that reads its parameters at path; the caller owns
//     it. An unknown key lists the registered keys on ZARIR::cerr and
//     throws "Factory error: unknown identifier: id = KEY\n".
//     ThePropSpinInsertionFactory and TheFermSpinInsertionFactory name the
//     two.
#ifndef VELTRA_SPIN_INSERTION_H
#define VELTRA_SPIN_INSERTION_H

#include <string>

#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class SpinInsertion {
 public:
  virtual ~SpinInsertion() {}
  virtual T operator()(const T& obj) const = 0;
};

template <class T>
using TheSpinInsertionFactory = XMLFactory<SpinInsertion<T>>;

typedef TheSpinInsertionFactory<ZAM::LatticePropagator> ThePropSpinInsertionFactory;
typedef TheSpinInsertionFactory<ZAM::LatticeFermion> TheFermSpinInsertionFactory;

}  // namespace Veltra

#endif
