// Fatal paths of the quark sources, sinks, smearings and displacements, one
// per mode, on a 4^3 x 8 lattice; each mode that must end the job prints
// its message and aborts, so "probe done" on the standard output means it
// did not. The --list-* modes ask a factory for an unknown key, so that it
// prints its listing of the registered keys on the error stream; the probe
// then prints the text it threw and "probe done".
//   quark_source_probe --MODE
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "actions/boson/operator/klein_gord.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "probe_test_util.h"
#include "zam.h"

namespace {

using namespace Veltra;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

Gauge unitLinks() {
  Gauge u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  return u;
}

GroupXML_t groupOf(const std::string& text, const std::string& tag, const std::string& key) {
  std::istringstream is(text);
  ZAM::XMLReader top(is);
  return readXMLGroup(top, "/" + tag, key);
}

template <class T>
Handle<QuarkDisplacement<T>> displacementOf(const std::string& text) {
  return createFromGroup<TheQuarkDisplacementFactory<T>>(
      groupOf(text, "Displacement", "DisplacementType"), "/Displacement");
}
template <class T>
Handle<QuarkSmearing<T>> smearingOf(const std::string& text) {
  return createFromGroup<TheQuarkSmearingFactory<T>>(groupOf(text, "SmearingParam", "wvf_kind"),
                                                     "/SmearingParam");
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--klein-gord-j-decay",
       [] {
         ZAM::LatticeFermion psi = ZAM::zero, chi;
         klein_gord(unitLinks(), psi, chi, ZAM::Real(0.0), -1);
       }},
      {"--gaussian-no-smear-dir",
       [] {
         smearingOf<ZAM::LatticeFermion>(
             "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2</wvf_param>"
             "<wvfIntPar>3</wvfIntPar><no_smear_dir>-1</no_smear_dir></SmearingParam>");
       }},
      {"--simple-disp-dir",
       [] {
         displacementOf<ZAM::LatticeFermion>(
             "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
             "<disp_length>1</disp_length><disp_dir>4</disp_dir></Displacement>");
       }},
      {"--simple-isign",
       [] {
         ZAM::LatticeColorVector v = ZAM::zero;
         (*displacementOf<ZAM::LatticeColorVector>(
             "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
             "<disp_length>1</disp_length><disp_dir>0</disp_dir></Displacement>"))(
             v, unitLinks(), static_cast<PlusMinus>(0));
       }},
      {"--list-prop-displacement",
       [] {
         displacementOf<ZAM::LatticePropagator>(
             "<Displacement><DisplacementType>NO_SUCH_KEY</DisplacementType></Displacement>");
       }},
      {"--list-colorvec-smearing",
       [] {
         smearingOf<ZAM::LatticeColorVector>(
             "<SmearingParam><wvf_kind>NO_SUCH_KEY</wvf_kind></SmearingParam>");
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {
    QuarkDisplacementEnv::registerAll();
    QuarkSmearingEnv::registerAll();
  }, modes());
}
