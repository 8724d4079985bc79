// The simple fermion boundary condition's parameters and registration (see
// simple_fermbc.h).
#include "actions/ferm/fermbcs/simple_fermbc.h"

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace WilsonTypeSimpleFermBCEnv {

VELTRA_KIND_REGISTRATION(TheWilsonTypeFermBCFactory, "SIMPLE_FERMBC", createFermBC)

WilsonTypeFermBC* createFermBC(ZAM::XMLReader& xml, const std::string& path) {
  const SimpleFermBCParams bc(xml, path);
  // The Handle is shared with the new object, which keeps the gauge BC alive after this function
  // returns.
  const Handle<GaugeBC<LinkFields, LinkFields>> gbc(new PeriodicGaugeBC());
  return new SimpleFermBC<ZAM::LatticeFermion>(gbc, bc.boundary);
}

}  // namespace WilsonTypeSimpleFermBCEnv

const RecordLayout<SimpleFermBCParams>& SimpleFermBCParams::layout() {
  using P = SimpleFermBCParams;
  // The same two rules on boundary are repeated in the SimpleFermBC constructor, so a change to
  // one belongs in both.
  static const RecordLayout<P> l = RecordLayout<P>("SimpleFermBCParams")
                                       .constant("FermBC", WilsonTypeSimpleFermBCEnv::name)
                                       .member("boundary", &P::boundary)
                                       .check(checks::size(ZAM::Nd))  // modify uses entries 0..3
                                       .check(boundaryFactorCheck<int>());
  return l;
}

// Needs Nd entries in boundary, as the constructor of SimpleFermBC checks. The factors multiply
// the links in place, so a second call applies them again: a factor of -1 would cancel itself.
void boundaryFactors(LinkFields& u, const ZAM::multi1d<int>& boundary) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (boundary[mu] == 1) continue;
    // With extent 8 and factor -1 only the links at coordinate 7 change sign. A straight loop
    // around the lattice crosses that slice once and so picks up the factor once.
    u[mu] *= ZAM::where(ZAM::Layout::latticeCoordinate(mu) == L[mu] - 1, ZAM::Integer(boundary[mu]),
                        ZAM::Integer(1));
  }
}

}  // namespace Veltra
