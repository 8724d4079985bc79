// Fatal paths of BUILDING_BLOCKS, one per mode, on a 4^3 x 8 lattice: the
// mode stores unit links, a forward propagator with a Propagator record and
// a backward one with a SequentialProp record (building_blocks_meas_test_
// util.h), makes the measurement from its entry and runs it. Each must
// print its message and end the job, so "probe done" on the standard
// output means it did not.
//   building_blocks_probe --MODE
#include <functional>
#include <string>

#include "building_blocks_meas_test_util.h"
#include "probe_test_util.h"

namespace {

using bbmeastest::BBEntry;

template <class F>
std::function<void()> with(F change) {
  return [change] {
    ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
    ZAM::LatticePropagator zero = ZAM::zero;
    bbmeastest::storeBuildingBlocksInputs(u, zero, zero);
    BBEntry e;
    change(e);
    ZAM::XMLBufferWriter out;
    bbmeastest::runEntry(e.text(), out);
  };
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--links-negative", with([](BBEntry& e) { e.links_max = "-1"; })},
      {"--links-6", with([](BBEntry& e) { e.links_max = "6"; })},
      {"--links-wide", with([](BBEntry& e) { e.links_max = "65536"; })},
      {"--version-6", with([](BBEntry& e) { e.version = 6; })},
      {"--flavor", with([](BBEntry& e) { e.flavor = "X"; })},
      {"--gamma-16", with([](BBEntry& e) { e.gamma = 16; })},
      {"--gamma-negative", with([](BBEntry& e) { e.gamma = -1; })},
      {"--pattern-string", with([](BBEntry& e) { e.pattern = "bb%s"; })},
      {"--pattern-order", with([](BBEntry& e) { e.pattern = "bb%d%c"; })},
      {"--pattern-same-names",
       with([](BBEntry& e) {
         e.pattern = "bbprobe_same";
         e.mom2_max = 1;
       })},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
