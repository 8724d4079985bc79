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

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "init/veltra_init.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

std::string simpleGauge(int n) {
  std::string elems;
  for (int i = 0; i < n; ++i) elems += "<elem><re>1</re><im>0</im></elem>";
  return "<Param><GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary>" + elems + "</boundary></GaugeBC></Param>";
}

// Reads the gauge BC (paramtop /Param) of a document.
void gaugeBC(const std::string& text) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  Veltra::GaugeTypeGaugeBCEnv::reader(xml, "/Param");
}
const std::map<std::string, std::function<void()>>& modes() {
  static const std::map<std::string, std::function<void()>> m = {
      {"--simple-gaugebc-short", [] { gaugeBC(simpleGauge(3)); }},
      {"--simple-gaugebc-long", [] { gaugeBC(simpleGauge(5)); }},
      {"--simple-gaugebc-unreadable",
       [] {
         gaugeBC("<Param><GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary><elem><re>x</re><im>0</im>"
                 "</elem></boundary></GaugeBC></Param>");
       }},
      {"--gaugebc-missing", [] { gaugeBC("<Param><Name>SIMPLE_GAUGE_STATE</Name></Param>"); }},
      {"--schr-gauge-decay-dir",
       [] {
         gaugeBC("<Param><GaugeBC><Name>SCHROEDINGER_NONPERT_GAUGEBC</Name><SchrPhiMult>1</SchrPhiMult>"
                 "<decay_dir>4</decay_dir><loop_extent>1</loop_extent></GaugeBC></Param>");
       }},
      {"--schr-chromomag-loop-extent",
       [] {
         Veltra::SchrGaugeBCParams p;
         p.loop_extent = 0;
         Veltra::SchrChromoMagGaugeBC bc(p);
       }},
      {"--list-gaugebc", [] { gaugeBC("<Param><GaugeBC><Name>NO_SUCH_KEY</Name></GaugeBC></Param>"); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Veltra::initialize(&argc, &argv);
  ZAM::multi1d<int> nrow(4);
  for (int mu = 0; mu < 4; ++mu) nrow[mu] = 4;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
  Veltra::GaugeTypeGaugeBCEnv::registerAll();

  const auto m = modes().find(mode);
  if (m == modes().end()) {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    Veltra::finalize();
    return 2;
  }
  try {
    m->second();
  } catch (const std::string& e) {
    ZARIR::cout << "caught: " << e << std::endl;
  }
  ZARIR::cout << "probe done" << std::endl;
  Veltra::finalize();
  return 0;
}
