// The twisted fermion boundary condition (see twisted_fermbc.h).
#include "actions/ferm/fermbcs/twisted_fermbc.h"

#include <cmath>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/param_checks.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "util/gauge/subset_sites.h"
#include "veltra_constants.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace WilsonTypeTwistedFermBCEnv {

VELTRA_KIND_REGISTRATION(TheWilsonTypeFermBCFactory, "TWISTED_FERMBC", createFermBC)

WilsonTypeFermBC* createFermBC(ZAM::XMLReader& xml, const std::string& path) {
  const TwistedFermBCParams bc(xml, path);
  return new TwistedFermBC(bc.boundary, bc.phases_by_pi, bc.phases_dir);
}

}  // namespace WilsonTypeTwistedFermBCEnv

namespace {

const char params_name[] = "TwistedFermBCParams";

// The angles and their directions: Nd - 1 of each, every direction in 0..3.
void checkTwist(const ZAM::multi1d<ZAM::Real>& phases_by_pi, const ZAM::multi1d<int>& phases_dir) {
  checkSize(params_name, "phases_by_pi", ZAM::Nd - 1, phases_by_pi.size());
  checkSize(params_name, "phases_dir", ZAM::Nd - 1, phases_dir.size());
  for (int i = 0; i < ZAM::Nd - 1; ++i)
    if (phases_dir[i] < 0 || phases_dir[i] > ZAM::Nd - 1)
      ZAM::fatal("Invalid value in phases_dir, direction ", i, " should be between 0 and ",
                 ZAM::Nd - 1, " but is ", phases_dir[i]);
}

}  // namespace

TwistedFermBCParams::TwistedFermBCParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "boundary", boundary);
  ZAM::read(paramtop, "phases_by_pi", phases_by_pi);
  ZAM::read(paramtop, "phases_dir", phases_dir);
  checkSize(params_name, "boundary", ZAM::Nd, boundary.size());
  checkTwist(phases_by_pi, phases_dir);
}

void read(ZAM::XMLReader& xml, const std::string& path, TwistedFermBCParams& p) {
  p = TwistedFermBCParams(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const TwistedFermBCParams& p) {
  if (path != ".") ZAM::push(xml, path);
  ZAM::write(xml, "FermBC", WilsonTypeTwistedFermBCEnv::name);
  ZAM::write(xml, "boundary", p.boundary);
  ZAM::write(xml, "phases_by_pi", p.phases_by_pi);
  ZAM::write(xml, "phases_dir", p.phases_dir);
  if (path != ".") ZAM::pop(xml);
}

TwistedFermBC::TwistedFermBC(const ZAM::multi1d<int>& boundary,
                             const ZAM::multi1d<ZAM::Real>& phases_by_pi_,
                             const ZAM::multi1d<int>& phases_dir_)
    : phases_by_pi(phases_by_pi_),
      phases_dir(phases_dir_),
      simple(new SimpleFermBC<ZAM::LatticeFermion>(
          Handle<GaugeBC<LinkFields, LinkFields>>(new PeriodicGaugeBC()), boundary)) {
  checkTwist(phases_by_pi, phases_dir);
}

void TwistedFermBC::modify(LinkFields& u) const {
  simple->modify(u);
  const double pi = twopi / 2.0;
  for (int i = 0; i < ZAM::Nd - 1; ++i) {
    const int d = phases_dir[i];
    const double L = double(ZAM::Layout::lattSize()[d]);
    const double arg = toDouble(phases_by_pi[i]) * pi / L;
    u[d] *= ZAM::cmplx(ZAM::Real(std::cos(arg)), ZAM::Real(std::sin(arg)));
  }
}

}  // namespace Veltra
