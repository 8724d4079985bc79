// GAMMA_INSERTION: the "displacement" that multiplies a fermion or
// propagator by one of the sixteen gamma-matrix products Gamma(n) from the
// left (for a propagator: the sink spin index); it moves nothing, and the
// gauge field and the sign are not used.
//
//  Params  gamma (n, 0..15), read from the group at path (required, no
//      version); an index outside 0..15 prints "GAMMA_INSERTION: Invalid
//      value for gamma. Should be between 0 and 15  but is N" and ends the
//      job through ZAM::fatal; reader failures pass through. writeXML(xml,
//      path): the group path holding gamma.
//  QuarkDisplace<T>  operator()(obj, u, isign): obj = Gamma(n) obj.
//  createProp, createFerm (xml, path)  the creation functions.
//  registerAll()  the first call enters "GAMMA_INSERTION" in the propagator
//      and the fermion displacement factories; later calls return true.
#ifndef VELTRA_GAMMA_DISPLACEMENT_H
#define VELTRA_GAMMA_DISPLACEMENT_H

#include <string>

#include "meas/smear/quark_displacement.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace GammaDisplacementEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  int gamma = 0;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

template <class T>
class QuarkDisplace : public QuarkDisplacement<T> {
 public:
  explicit QuarkDisplace(const Params& p) : params(p) {}
  void operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  PlusMinus isign) const override;

 private:
  Params params;
};

QuarkDisplacement<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml, const std::string& path);
QuarkDisplacement<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path);

}  // namespace GammaDisplacementEnv

}  // namespace Veltra

#endif
