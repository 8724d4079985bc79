// Fatal paths of the boundary conditions and states, one per mode, on a
// 4^4 lattice; each mode that must end the job prints its message and
// aborts, so "probe done" on the standard output means it did not.
//   states_probe MODE
// The --list-* modes ask a factory for an unknown key, so that it prints
// its listing of the registered keys on the error stream; the probe then
// prints the text it threw and "probe done".
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/schroedinger_fermbc.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/fermstates/stout_fermstate.h"
#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "probe_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

// Builds a SIMPLE_GAUGEBC document whose boundary list has n entries, each 1 + 0i. The entries are
// valid in themselves, so with n = 3 or n = 5 the length is what differs from the lattice's four
// directions.
std::string simpleGauge(int n) {
  std::string elems;
  for (int i = 0; i < n; ++i) elems += "<elem><re>1</re><im>0</im></elem>";
  return "<Param><GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary>" + elems +
         "</boundary></GaugeBC></Param>";
}

// The numbers come in as text so that a mode can pass values a typed argument would hide, such as
// a decay_dir of "-1" or a theta list of two entries, "0 0". The group sits at /Param/FermionBC,
// the path one mode reads directly.
std::string schrGroup(const std::string& key, const std::string& dir, const std::string& extent,
                      const std::string& theta) {
  return "<Param><FermionBC><FermBC>" + key + "</FermBC><SchrPhiMult>1</SchrPhiMult><decay_dir>" +
         dir + "</decay_dir><loop_extent>" + extent + "</loop_extent><theta>" + theta +
         "</theta></FermionBC></Param>";
}

// Reads the gauge BC (paramtop /Param) of a document.
void gaugeBC(const std::string& text) {
  // The BC the reader returns is dropped at once, since these modes are about what happens while
  // it is read and made.
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  Veltra::GaugeTypeGaugeBCEnv::reader(xml, "/Param");
}
// Reads the fermion BC of the element /Param of a document.
Veltra::Handle<Veltra::WilsonTypeFermBC> fermBC(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::WilsonTypeFermBCEnv::reader(xml, "/Param");
}
// The reference points into the object the handle holds, so it must not outlive the last handle.
// The callers pass a temporary, which lives to the end of the full expression and so covers a
// member call chained onto the result. A BC of another type makes the cast throw std::bad_cast.
const Veltra::SchrFermBC& schr(const Veltra::Handle<Veltra::WilsonTypeFermBC>& bc) {
  return dynamic_cast<const Veltra::SchrFermBC&>(*bc);
}

// The three lists are separate arguments so that a mode can spoil one and keep the others well
// formed: "0 1 4" as dirs has the right length but names a direction past 3, while "0 1 2 3" has
// one entry too many.
std::string twisted(const std::string& boundary, const std::string& phases,
                    const std::string& dirs) {
  return "<Param><FermionBC><FermBC>TWISTED_FERMBC</FermBC><boundary>" + boundary +
         "</boundary><phases_by_pi>" + phases + "</phases_by_pi><phases_dir>" + dirs +
         "</phases_dir></FermionBC></Param>";
}

// The fermion-state creator of the action element /Param of a document.
Veltra::Handle<Veltra::CreateWilsonTypeFermState> fermState(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::CreateFermStateEnv::reader(xml, "/Param");
}
// The gauge-state creator of the element /Param of a document.
Veltra::Handle<Veltra::CreateGaugeStateLinks> gaugeState(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  return Veltra::CreateGaugeStateEnv::reader(xml, "/Param");
}
// The boundary is fixed and valid, which leaves params as the part a mode varies. Leaving rho out
// of params gives the document for the read-error mode.
std::string stoutState(const std::string& kind, const std::string& params) {
  return "<Param><FermState><Name>" + kind + "</Name><boundary>1 1 1 -1</boundary>" + params +
         "</FermState></Param>";
}
// Unit matrices in n directions. It serves both as the four-link field a state is made from and as
// a force of the wrong length. Assigning the scalar 1 to a colour-matrix field sets the unit
// matrix at each site.
ZAM::multi1d<ZAM::LatticeColorMatrix> unitLinks(int n) {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(n);
  for (int mu = 0; mu < n; ++mu) u[mu] = ZAM::Real(1);
  return u;
}
// deriv of a state made from the unit field, on a force of n entries.
template <class C>
void derivOf(const C& creator, int n) {
  // Only the force takes n; the state below is made from four links, so a size mismatch first
  // shows up in deriv and not while the state is created.
  auto F = unitLinks(n);
  // Holding the state through this base lets one template serve both the fermion-state and the
  // gauge-state creators. The handle owns the state the creator returns.
  Veltra::Handle<Veltra::ConnectState<Veltra::LinkFields, Veltra::LinkFields>> s(
      (*creator)(unitLinks(4)));
  s->deriv(F);
}

const std::map<std::string, std::function<void()>>& modes() {
  // Built once, on the first call. The lambdas only store the work, so filling the table reads no
  // XML and makes no lattice field; that matters because main evaluates modes() before
  // runProbeModes starts.
  static const std::map<std::string, std::function<void()>> m = {
      {"--simple-gaugebc-short", [] { gaugeBC(simpleGauge(3)); }},
      {"--simple-gaugebc-long", [] { gaugeBC(simpleGauge(5)); }},
      {"--simple-gaugebc-unreadable",
       [] {
         gaugeBC(
             "<Param><GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary><elem><re>x</re><im>0</im>"
             "</elem></boundary></GaugeBC></Param>");
       }},
      {"--gaugebc-missing", [] { gaugeBC("<Param><Name>SIMPLE_GAUGE_STATE</Name></Param>"); }},
      {"--simple-fermbc-short", [] { fermBC("<Param><boundary>1 1 -1</boundary></Param>"); }},
      {"--simple-fermbc-long",
       [] {
         // Five entries inside a FermionBC group, whereas the short mode puts its boundary
         // directly under /Param, so the two modes also cover the two forms of the element.
         fermBC(
             "<Param><FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1 1</boundary>"
             "</FermionBC></Param>");
       }},
      {"--fermbc-missing", [] { fermBC("<Param><Kappa>0.1</Kappa></Param>"); }},
      {"--twisted-boundary", [] { fermBC(twisted("1 1 1", "0 0 0", "0 1 2")); }},
      {"--twisted-phases", [] { fermBC(twisted("1 1 1 1", "0.5 0", "0 1 2")); }},
      {"--twisted-dirs-size", [] { fermBC(twisted("1 1 1 1", "0.5 0 0", "0 1 2 3")); }},
      {"--twisted-dir-range", [] { fermBC(twisted("1 1 1 1", "0.5 0 0", "0 1 4")); }},
      {"--schr-gauge-decay-dir",
       [] {
         // Directions count from 0, so on four dimensions 4 is the first value out of range.
         gaugeBC(
             "<Param><GaugeBC><Name>SCHROEDINGER_NONPERT_GAUGEBC</Name><SchrPhiMult>1</SchrPhiMult>"
             "<decay_dir>4</decay_dir><loop_extent>1</loop_extent></GaugeBC></Param>");
       }},
      {"--schr-ferm-decay-dir",
       [] { fermBC(schrGroup("SCHROEDINGER_DIRICHLET_FERMBC", "-1", "1", "0 0 0")); }},
      {"--schr-ferm-params-decay-dir",
       [] {
         // The parameter record is built straight from the group, without the factory reader, so
         // the key X is not looked up in the registry and decay_dir 7 meets the record's own
         // constructor.
         std::istringstream is(schrGroup("X", "7", "1", "0 0 0"));
         ZAM::XMLReader xml(is);
         Veltra::SchrFermBCParams p(xml, "/Param/FermionBC");
       }},
      {"--schr-theta-short",
       [] { fermBC(schrGroup("SCHROEDINGER_TRIVIAL_FERMBC", "3", "1", "0 0")); }},
      {"--schr-loop-extent",
       [] { fermBC(schrGroup("SCHROEDINGER_NONPERT_FERMBC", "3", "3", "0 0 0")); }},
      {"--schr-chromomag-loop-extent",
       [] {
         // No XML here: a default record with only loop_extent changed goes directly to the
         // constructor.
         Veltra::SchrGaugeBCParams p;
         p.loop_extent = 0;
         Veltra::SchrChromoMagGaugeBC bc(p);
       }},
      {"--dirichlet-extent3-min",
       [] {
         // The BC is made first and then queried, so the mode reaches getDecayMin only if extent 3
         // gets through creation.
         schr(fermBC(schrGroup("SCHROEDINGER_DIRICHLET_FERMBC", "3", "3", "0 0 0"))).getDecayMin();
       }},
      {"--dirichlet-extent3-max",
       [] {
         schr(fermBC(schrGroup("SCHROEDINGER_DIRICHLET_FERMBC", "3", "3", "0 0 0"))).getDecayMax();
       }},
      {"--schr-array-modifyf",
       [] {
         // An array of two fermions selects the modifyF overload for array fields, here on the
         // even sites.
         ZAM::multi1d<ZAM::LatticeFermion> psi(2);
         fermBC(schrGroup("SCHROEDINGER_TRIVIAL_FERMBC", "3", "1", "0 0 0"))
             ->modifyF(psi, ZAM::even);
       }},
      {"--stout-nsmear-negative",
       [] { fermState(stoutState("STOUT_FERM_STATE", "<rho>0.1</rho><n_smear>-1</n_smear>")); }},
      {"--stout-rho-huge",
       [] { fermState(stoutState("STOUT_FERM_STATE", "<rho>1e300</rho><n_smear>1</n_smear>")); }},
      {"--stout-read-error",
       [] { fermState(stoutState("SLIC_FERM_STATE", "<n_smear>1</n_smear>")); }},
      {"--stout-force-size",
       [] {
         derivOf(fermState(stoutState("STOUT_FERM_STATE", "<rho>0.1</rho><n_smear>1</n_smear>")),
                 3);
       }},
      {"--slic-force-size",
       [] {
         derivOf(fermState(stoutState("SLIC_FERM_STATE", "<rho>0.1</rho><n_smear>1</n_smear>")), 5);
       }},
      {"--fat-force-size",
       [] {
         // fatForceToThin is called on the concrete state type, hence the cast from the base. The
         // state has four links while the force passed in has two; thin starts empty as the output
         // argument.
         auto c = fermState(stoutState("STOUT_FERM_STATE", "<rho>0.1</rho><n_smear>1</n_smear>"));
         Veltra::Handle<Veltra::WilsonTypeFermState> s((*c)(unitLinks(4)));
         ZAM::multi1d<ZAM::LatticeColorMatrix> thin;
         dynamic_cast<const Veltra::StoutFermState&>(*s).fatForceToThin(unitLinks(2), thin);
       }},
      {"--stout-gauge-force-size",
       [] {
         derivOf(gaugeState("<Param><GaugeState><Name>STOUT_GAUGE_STATE</Name><GaugeBC><Name>"
                            "PERIODIC_GAUGEBC</Name></GaugeBC><rho>0.1</rho><n_smear>1</n_smear>"
                            "</GaugeState></Param>"),
                 3);
       }},
      {"--default-force-size",
       [] {
         derivOf(gaugeState(
                     "<Param><GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState></Param>"),
                 3);
       }},
      {"--fermstate-no-bc", [] { fermState("<Param><Kappa>0.1</Kappa></Param>"); }},
      {"--gaugestate-no-bc",
       [] {
         // The group lacks rho and n_smear as well as a GaugeBC, so which absence is reported
         // depends on the order in which the creator reads them.
         gaugeState("<Param><GaugeState><Name>STOUT_GAUGE_STATE</Name></GaugeState></Param>");
       }},
      {"--list-gaugestate",
       [] { gaugeState("<Param><GaugeState><Name>NO_SUCH_KEY</Name></GaugeState></Param>"); }},
      {"--list-fermstate",
       [] { fermState("<Param><FermState><Name>NO_SUCH_KEY</Name></FermState></Param>"); }},
      {"--list-gaugebc",
       [] { gaugeBC("<Param><GaugeBC><Name>NO_SUCH_KEY</Name></GaugeBC></Param>"); }},
      {"--list-fermbc",
       [] { fermBC("<Param><FermionBC><FermBC>NO_SUCH_KEY</FermBC></FermionBC></Param>"); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 4},
      [] {
        // Registration has to come before a mode runs, since the readers find their creators by
        // key in these factories, and the --list-* modes print the keys entered here.
        Veltra::GaugeTypeGaugeBCEnv::registerAll();
        Veltra::WilsonTypeFermBCEnv::registerAll();
        Veltra::CreateGaugeStateEnv::registerAll();
        Veltra::CreateFermStateEnv::registerAll();
      },
      modes());
}
