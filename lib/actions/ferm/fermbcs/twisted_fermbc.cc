// The twisted fermion boundary condition (see twisted_fermbc.h).
#include "actions/ferm/fermbcs/twisted_fermbc.h"

#include <cmath>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "core/veltra_constants.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace WilsonTypeTwistedFermBCEnv {

VELTRA_KIND_REGISTRATION(TheWilsonTypeFermBCFactory, "TWISTED_FERMBC", createFermBC)

WilsonTypeFermBC* createFermBC(ZAM::XMLReader& xml, const std::string& path) {
  // The record checks the values as it reads them, and the constructor then copies all three
  // arrays, so the local bc can go out of scope.
  const TwistedFermBCParams bc(xml, path);
  return new TwistedFermBC(bc.boundary, bc.phases_by_pi, bc.phases_dir);
}

}  // namespace WilsonTypeTwistedFermBCEnv

namespace {

const char params_name[] = "TwistedFermBCParams";

// Every direction of the angles in 0..3, with its own message.
checks::Check<ZAM::multi1d<int>> twistDirections() {
  return [](const std::string&, const std::string&, const ZAM::multi1d<int>& dirs) {
    // The first bad entry decides the message, and the direction it names is the index i in the
    // array, not a lattice direction. For entries 0, 1, 4 it reports direction 2 with the value 4.
    for (int i = 0; i < dirs.size(); ++i)
      if (dirs[i] < 0 || dirs[i] > ZAM::Nd - 1)
        return "Invalid value in phases_dir, direction " + std::to_string(i) +
               " should be between 0 and " + std::to_string(ZAM::Nd - 1) + " but is " +
               std::to_string(dirs[i]);
    return std::string();
  };
}

}  // namespace

const RecordLayout<TwistedFermBCParams>& TwistedFermBCParams::layout() {
  using P = TwistedFermBCParams;
  // Both size checks demand exactly Nd - 1 entries, because modify walks phases_by_pi and
  // phases_dir in step with one index.
  static const RecordLayout<P> l =
      RecordLayout<P>(params_name)
          .constant("FermBC", WilsonTypeTwistedFermBCEnv::name)
          .member("boundary", &P::boundary)
          .check(checks::size(ZAM::Nd))
          .check(boundaryFactorCheck<int>())
          // Nd - 1 angles and their directions.
          .member("phases_by_pi", &P::phases_by_pi)
          .check(checks::size<ZAM::Real>(ZAM::Nd - 1))
          .check(checks::each(checks::finite<ZAM::Real>()))
          .member("phases_dir", &P::phases_dir)
          .check(checks::size(ZAM::Nd - 1))
          .check(twistDirections());
  return l;
}

// The simple kind is built in the initialiser list, so a wrong boundary ends the job under the
// name SimpleFermBC before the angles and directions are checked in the body.
TwistedFermBC::TwistedFermBC(const ZAM::multi1d<int>& boundary,
                             const ZAM::multi1d<ZAM::Real>& phases_by_pi_,
                             const ZAM::multi1d<int>& phases_dir_)
    : phases_by_pi(phases_by_pi_),
      phases_dir(phases_dir_),
      simple(new SimpleFermBC<ZAM::LatticeFermion>(
          Handle<GaugeBC<LinkFields, LinkFields>>(new PeriodicGaugeBC()), boundary)) {
  // These checks also cover objects built directly, without the parameter record. modify relies on
  // them: it reads Nd - 1 entries of both arrays and uses each direction unchecked as an index
  // into the links and the lattice extents.
  checks::require(checks::size<ZAM::Real>(ZAM::Nd - 1), params_name, "phases_by_pi", phases_by_pi);
  checks::require(checks::size(ZAM::Nd - 1), params_name, "phases_dir", phases_dir);
  checks::require(twistDirections(), params_name, "phases_dir", phases_dir);
}

// Works in place and is not idempotent: a second call on the same links doubles the twist angle
// and applies the boundary factors again.
void TwistedFermBC::modify(LinkFields& u) const {
  simple->modify(u);
  const double pi = twopi / 2.0;
  for (int i = 0; i < ZAM::Nd - 1; ++i) {
    const int d = phases_dir[i];
    const double L = double(ZAM::Layout::lattSize()[d]);
    // With phases_by_pi 0.5 and extent 16 each link turns by pi/32, so the sixteen links of a loop
    // around the lattice add up to pi/2.
    const double arg = toDouble(phases_by_pi[i]) * pi / L;
    // Multiplying, rather than assigning, is what lets a direction listed twice collect both
    // angles. An entry whose angle is 0 multiplies by one and leaves its direction untwisted.
    u[d] *= ZAM::cmplx(ZAM::Real(std::cos(arg)), ZAM::Real(std::sin(arg)));
  }
}

}  // namespace Veltra
