// The simple gauge boundary condition (see simple_gaugebc.h).
#include "actions/gauge/gaugebcs/simple_gaugebc.h"

#include <ostream>

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace SimpleGaugeBCEnv {

VELTRA_KIND_REGISTRATION(TheGaugeBCFactory, "SIMPLE_GAUGEBC", createGaugeBC)

GaugeBC<LinkFields, LinkFields>* createGaugeBC(ZAM::XMLReader& xml, const std::string& path) {
  // Printed before the parameters are read, so the log shows which kind was being built even when
  // reading ends the job.
  ZARIR::cout << "Factory Callback: Creating SimpleGaugeBC " << std::endl;
  return new SimpleGaugeBC(SimpleGaugeBCParams(xml, path));
}

}  // namespace SimpleGaugeBCEnv

const RecordLayout<SimpleGaugeBCParams>& SimpleGaugeBCParams::layout() {
  using P = SimpleGaugeBCParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("SimpleGaugeBCParams")
          .guardWhole(endOnText("Error reading XML: "))
          // Read at "./boundary", the path the reader's messages name;
          // modify multiplies entries 0..3.
          .step(
              [](ZAM::XMLReader& xml, P& p, int) {
                ZAM::read(xml, "./boundary", p.boundary);
                // The size is settled before the factors are checked, and both checks belong to
                // the reading step, so the printout below shows an array that has passed them.
                checks::require(checks::size<ZAM::Complex>(ZAM::Nd), "SimpleGaugeBCParams",
                                "boundary", p.boundary);
                // A phase: a modulus above 1 grows the links it multiplies
                // without bound (1e300 squared in a plaquette is inf).
                checks::require(boundaryFactorCheck<ZAM::Complex>(), "SimpleGaugeBCParams",
                                "boundary", p.boundary);
              },
              [](ZAM::XMLWriter& xml, const P& p) { ZAM::write(xml, "boundary", p.boundary); })
          .finally([](P& p) {
            ZARIR::cout << "Creating SimpleGaugeBCParams with boundary: ";
            ZARIR::cout << "Boundary.size = " << p.boundary.size() << std::endl;
            for (int i = 0; i < p.boundary.size(); ++i) ZARIR::cout << p.boundary[i] << std::endl;
            ZARIR::cout << std::endl;
          });
  return l;
}

SimpleGaugeBC::SimpleGaugeBC(const SimpleGaugeBCParams& p) : boundary(p.boundary) {
  // Parameters can also be filled in without the reader; a default-constructed set has an empty
  // array and ends here, before modify could index it.
  checks::require(checks::size<ZAM::Complex>(ZAM::Nd), "SimpleGaugeBC", "boundary", boundary);
}

// Changes u in place, so a second call applies the factors again: with a factor of -1 two calls
// give back the original links.
void SimpleGaugeBC::modify(LinkFields& u) const {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  const ZAM::Complex one = ZAM::cmplx(ZAM::Real(1), ZAM::Real(0));
  // The link at L_mu - 1 closes the lattice in direction mu, so a straight line once round picks
  // up the factor exactly once. With L_mu = 8 and a factor of -1, only the links at x_mu = 7
  // change sign.
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    u[mu] *= ZAM::where(ZAM::Layout::latticeCoordinate(mu) == L[mu] - 1, boundary[mu], one);
}

}  // namespace Veltra
