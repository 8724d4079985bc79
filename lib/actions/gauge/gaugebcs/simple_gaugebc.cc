// The simple gauge boundary condition (see simple_gaugebc.h).
#include "actions/gauge/gaugebcs/simple_gaugebc.h"

#include <ostream>

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/param_checks.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace SimpleGaugeBCEnv {

VELTRA_KIND_REGISTRATION(TheGaugeBCFactory, "SIMPLE_GAUGEBC", createGaugeBC)

GaugeBC<LinkFields, LinkFields>* createGaugeBC(ZAM::XMLReader& xml, const std::string& path) {
  ZARIR::cout << "Factory Callback: Creating SimpleGaugeBC " << std::endl;
  return new SimpleGaugeBC(SimpleGaugeBCParams(xml, path));
}

}  // namespace SimpleGaugeBCEnv

SimpleGaugeBCParams::SimpleGaugeBCParams(ZAM::XMLReader& xml, const std::string& path) {
  try {
    ZAM::XMLReader paramtop(xml, path);
    ZAM::read(paramtop, "./boundary", boundary);
  } catch (const std::string& e) {
    ZAM::fatal("Error reading XML: ", e);
  }
  // modify multiplies the four directions by entries 0..3.
  checkSize("SimpleGaugeBCParams", "boundary", ZAM::Nd, boundary.size());

  ZARIR::cout << "Creating SimpleGaugeBCParams with boundary: ";
  ZARIR::cout << "Boundary.size = " << boundary.size() << std::endl;
  for (int i = 0; i < boundary.size(); ++i) ZARIR::cout << boundary[i] << std::endl;
  ZARIR::cout << std::endl;
}

SimpleGaugeBC::SimpleGaugeBC(const SimpleGaugeBCParams& p) : boundary(p.boundary) {
  checkSize("SimpleGaugeBC", "boundary", ZAM::Nd, boundary.size());
}

void SimpleGaugeBC::modify(LinkFields& u) const {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  const ZAM::Complex one = ZAM::cmplx(ZAM::Real(1), ZAM::Real(0));
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    u[mu] *= ZAM::where(ZAM::Layout::latticeCoordinate(mu) == L[mu] - 1, boundary[mu], one);
}

}  // namespace Veltra
