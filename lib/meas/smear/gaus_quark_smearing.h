// GAUGE_INV_GAUSSIAN: gauge-invariant gaussian smearing (gaus_smear.h) as a
// quark smearing of propagators, fermions and colour vectors.
//
//  Params  wvf_param (the width), wvfIntPar (the iteration count),
//      no_smear_dir (the direction left out; Nd or more smears all four);
//      read from the group at path in this order, all required, no version.
//      A negative no_smear_dir prints "GAUGE_INV_GAUSSIAN: Invalid value for
//      no_smear_dir. Should be at least 0  but is N" and ends the job through
//      ZAM::fatal; reader failures pass through. writeXML(xml, path): the
//      group path holding wvf_kind "GAUGE_INV_GAUSSIAN", wvf_param, wvfIntPar
//      and no_smear_dir.
//  QuarkSmear<T>  operator()(quark, u) = gausSmear(u, quark, wvf_param,
//      wvfIntPar, no_smear_dir).
//  createProp, createFerm, createColorVec  (XMLReader&, path): Params read
//      at path, a new QuarkSmear of the field type holding them.
//  registerAll()  the first call enters "GAUGE_INV_GAUSSIAN" in the three
//      factories; later calls return true at once.
#ifndef VELTRA_GAUS_QUARK_SMEARING_H
#define VELTRA_GAUS_QUARK_SMEARING_H

#include <string>

#include "meas/smear/field_kinds.h"
#include "meas/smear/quark_smearing.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace GausQuarkSmearingEnv {

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  ZAM::Real wvf_param = 0.0;
  int wvfIntPar = 0;
  int no_smear_dir = 3;
};

VELTRA_FIELD_KIND_DECLARATIONS(QuarkSmearing)

template <class T>
class QuarkSmear : public QuarkSmearing<T> {
 public:
  explicit QuarkSmear(const Params& p) : params(p) {}
  void operator()(T& quark, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;

 private:
  Params params;
};

}  // namespace GausQuarkSmearingEnv

}  // namespace Veltra

#endif
