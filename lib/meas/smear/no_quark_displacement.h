// NONE: the quark displacement that leaves the field as it is, in the
// displacement factories of propagators, fermions and colour vectors.
//
//  Params  no fields; read from (xml, path) reading nothing; writeXML(xml,
//      path) writes the group path holding DisplacementType "NONE".
//  QuarkDisplace<T>  operator()(obj, u, isign) changes nothing, for either
//      sign.
//  createProp, createFerm, createColorVec  (XMLReader&, path): a new
//      QuarkDisplace of the field type; they read nothing.
//  registerAll()  the first call enters "NONE" in the three factories
//      (propagator, fermion, colour vector); later calls return true at once.
#ifndef VELTRA_NO_QUARK_DISPLACEMENT_H
#define VELTRA_NO_QUARK_DISPLACEMENT_H

#include <string>

#include "meas/smear/field_kinds.h"
#include "meas/smear/quark_displacement.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace NoQuarkDisplacementEnv {

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;
};

VELTRA_FIELD_KIND_DECLARATIONS(QuarkDisplacement)

template <class T>
class QuarkDisplace : public QuarkDisplacement<T> {
 public:
  explicit QuarkDisplace(const Params&) {}
  void operator()(T&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus) const override {}
};

}  // namespace NoQuarkDisplacementEnv

}  // namespace Veltra

#endif
