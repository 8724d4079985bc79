// SIMPLE_DISPLACEMENT: a straight displacement of fixed length along one
// direction, in the displacement factories of propagators, fermions and
// colour vectors.
//
//  Params  disp_length (link steps, may be negative), disp_dir (0..3); read
//      from the group at path, both required, no version; a disp_dir
//      outside 0..3 prints "SIMPLE_DISPLACEMENT: Invalid value for
//      disp_dir. Should be between 0 and 3  but is N" and ends the job
//      through ZAM::fatal (checkDirection); reader failures pass through. writeXML(xml, path): the group path holding
//      disp_length and disp_dir.
//  QuarkDisplace<T>  operator()(obj, u, isign): displacement (see
//      displacement.h) by +disp_length for PLUS and -disp_length for MINUS;
//      any other sign ends the job through ZAM_error_exit with "illegal
//      isign in QuarkDisplace".
//  createProp, createFerm, createColorVec  (XMLReader&, path): Params read
//      at path, a new QuarkDisplace of the field type holding them.
//  registerAll()  the first call enters "SIMPLE_DISPLACEMENT" in the three
//      factories; later calls return true at once.
#ifndef VELTRA_SIMPLE_QUARK_DISPLACEMENT_H
#define VELTRA_SIMPLE_QUARK_DISPLACEMENT_H

#include <string>

#include "meas/smear/field_kinds.h"
#include "meas/smear/quark_displacement.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace SimpleQuarkDisplacementEnv {

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  int disp_length = 0;
  int disp_dir = 0;
};

VELTRA_FIELD_KIND_DECLARATIONS(QuarkDisplacement)

template <class T>
class QuarkDisplace : public QuarkDisplacement<T> {
 public:
  explicit QuarkDisplace(const Params& p) : params(p) {}
  void operator()(T& tmp, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  PlusMinus isign) const override;

 private:
  Params params;
};

}  // namespace SimpleQuarkDisplacementEnv

}  // namespace Veltra

#endif
