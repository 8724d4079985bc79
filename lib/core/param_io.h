// Version records of parameter groups and the mass/kappa conversions of
// Wilson-type fermions.
//
//  IO_version_t                     the one-integer group with which a
//                                   parameter group declares its layout
//                                   (a declared record, core/param_record.h).
//  read(xml, path, IO_version_t&)   collective: the integer `version`
//                                   below the element at path; reader
//                                   failures pass through as text
//                                   exceptions.
//  write(xml, name, v)              the group name holding version.
//  kappaToMass(kappa)               mass = 1 / (2 kappa) - 4, evaluated in
//                                   that order (2 kappa, its inverse, minus
//                                   Nd = 4).
//  massToKappa(mass)                kappa = 0.5 / (4 + mass), evaluated in
//                                   that order.
//  Both take a double-precision one-value (Real, or a plain double) or a
//  multi1d of them; the array forms return a new array of the argument's
//  length, converted element by element. Arguments are not checked: kappa
//  0 or mass -4 gives the infinity of the division.
#ifndef VELTRA_PARAM_IO_H
#define VELTRA_PARAM_IO_H

#include <string>
#include <type_traits>

#include "core/param_record.h"
#include "zam_multi.h"
#include "zam_params.h"
#include "zam_xml_reader.h"

namespace Veltra {

struct IO_version_t {
  int version = 0;
  static const RecordLayout<IO_version_t>& layout();
};
VELTRA_RECORD_IO(IO_version_t)

template <typename R>
R kappaToMass(const R& kappa) {
  static_assert(!std::is_integral<R>::value, "kappaToMass needs a floating-point value");
  const R two_kappa(R(2) * kappa);
  const R inverse(R(1) / two_kappa);
  return R(inverse - R(ZAM::Nd));
}

template <typename R>
ZAM::multi1d<R> kappaToMass(const ZAM::multi1d<R>& kappa) {
  ZAM::multi1d<R> mass(kappa.size());
  for (int i = 0; i < kappa.size(); ++i) mass[i] = kappaToMass(kappa[i]);
  return mass;
}

template <typename R>
R massToKappa(const R& mass) {
  static_assert(!std::is_integral<R>::value, "massToKappa needs a floating-point value");
  const R denominator(R(ZAM::Nd) + mass);
  return R(R(0.5) / denominator);
}

template <typename R>
ZAM::multi1d<R> massToKappa(const ZAM::multi1d<R>& mass) {
  ZAM::multi1d<R> kappa(mass.size());
  for (int i = 0; i < mass.size(); ++i) kappa[i] = massToKappa(mass[i]);
  return kappa;
}

}  // namespace Veltra

#endif
