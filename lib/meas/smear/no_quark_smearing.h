// NONE: the quark smearing that leaves the field as it is, in the smearing
// factories of propagators, fermions and colour vectors.
//
//  Params  no fields; read from (xml, path) reading nothing; writeXML(xml,
//      path) writes the group path holding wvf_kind "NONE".
//  QuarkSmear<T>  operator()(obj, u) changes nothing.
//  createProp, createFerm, createColorVec  (XMLReader&, path): a new
//      QuarkSmear of the field type; they read nothing.
//  registerAll()  the first call enters "NONE" in the three factories;
//      later calls return true at once.
#ifndef VELTRA_NO_QUARK_SMEARING_H
#define VELTRA_NO_QUARK_SMEARING_H

#include <string>

#include "meas/smear/field_kinds.h"
#include "meas/smear/quark_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace NoQuarkSmearingEnv {

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;
};

VELTRA_FIELD_KIND_DECLARATIONS(QuarkSmearing)

template <class T>
class QuarkSmear : public QuarkSmearing<T> {
 public:
  explicit QuarkSmear(const Params&) {}
  void operator()(T&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) const override {}
};

}  // namespace NoQuarkSmearingEnv

}  // namespace Veltra

#endif
