// Fatal paths of NPR_VERTEX and NOISY_BUILDING_BLOCKS, one per mode, on a
// 4^3 x 8 lattice: the mode stores unit links, a forward propagator with a
// Propagator record, a backward one with a SequentialProp record
// (building_blocks_meas_test_util.h) and a noise source with a MakeSource
// record (npr_vertex_meas_test_util.h), makes the measurement from its
// entry and runs it. Each must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   npr_vertex_probe --MODE
#include <functional>
#include <string>

#include "npr_vertex_meas_test_util.h"
#include "probe_test_util.h"

namespace {

using nprmeastest::NoisyEntry;
using nprmeastest::NprEntry;

void storeInputs() {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  ZAM::LatticePropagator zero = ZAM::zero;
  bbmeastest::storeBuildingBlocksInputs(u, zero, zero);
  nprmeastest::storeNoise("noise", zero);
}

template <class E, class F>
std::function<void()> with(const char* key, F change) {
  return [key, change] {
    storeInputs();
    E e;
    change(e);
    ZAM::XMLBufferWriter out;
    bbmeastest::runMeasurement(key, e.text(), out);
  };
}

std::function<void()> npr(std::function<void(NprEntry&)> change) {
  return with<NprEntry>("NPR_VERTEX", change);
}
std::function<void()> noisy(std::function<void(NoisyEntry&)> change) {
  return with<NoisyEntry>("NOISY_BUILDING_BLOCKS", change);
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--npr-version-2", npr([](NprEntry& e) { e.version = 2; })},
      {"--npr-version-2-unnamed-state",
       npr([](NprEntry& e) {
         e.version = 2;
         e.fermstate = "<FermState><Nme>PERIODIC_FERM_STATE</Nme></FermState>";
       })},
      {"--npr-links-negative", npr([](NprEntry& e) { e.links_max = "-1"; })},
      {"--npr-links-wide", npr([](NprEntry& e) { e.links_max = "65536"; })},
      {"--npr-backward-prop", npr([](NprEntry& e) { e.prop_id = "bkwd"; })},
      {"--npr-unknown-state",
       npr([](NprEntry& e) { e.fermstate = "<FermState><Name>NO_STATE</Name></FermState>"; })},
      {"--npr-file-unwritable",
       npr([](NprEntry& e) {
         e.links_max = "0";
         e.file_name = "no_such_dir/npr.lime";
       })},
      {"--noisy-version-6", noisy([](NoisyEntry& e) { e.version = 6; })},
      {"--noisy-links-6", noisy([](NoisyEntry& e) { e.links_max = "6"; })},
      {"--noisy-no-make-source", noisy([](NoisyEntry& e) { e.noise_id = "bkwd"; })},
      {"--noisy-flavor", noisy([](NoisyEntry& e) { e.flavor = "Q"; })},
      {"--noisy-gamma-16", noisy([](NoisyEntry& e) { e.gamma = 16; })},
      {"--noisy-pattern-same-names",
       noisy([](NoisyEntry& e) {
         e.pattern = "noisy_same";
         e.mom2_max = 1;
       })},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
