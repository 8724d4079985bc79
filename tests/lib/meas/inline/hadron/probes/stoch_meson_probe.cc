// Fatal paths of STOCH_MESON, one per mode, on a 4^3 x 8 lattice with a
// unit gauge field stored as "gauge": each mode writes the solution files
// it needs (diluted Z(N) sources solved by PROPAGATOR_FERM) and runs
// STOCH_MESON on a set of files that must end the job; "probe done" on the
// standard output means it did not.
//   stoch_meson_probe --MODE
#include <string>
#include <vector>

#include "core/named_objmap.h"
#include "probe_test_util.h"
#include "stoch_meson_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace Veltra;
using namespace stochmesontest;
typedef std::vector<std::vector<std::string>> Files;

void run(const std::string& entries) {
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  runEntries(entries, out);
  ZAM::pop(out);
}

// Two quarks of the seeds given, n0 and n1 slices, then STOCH_MESON on
// their files with the changes of edit.
void twoQuarks(int seed0, int n0, int seed1, int n1, void (*edit)(Files&) = nullptr,
               int version = 1) {
  Files files(2);
  std::string entries = solveSlices(0, seed0, n0, files[0]);
  entries += solveSlices(1, seed1, n1, files[1]);
  if (edit) edit(files);
  run(entries + stochMeson(files, "stoch_meson_probe_ops.lime", version));
}

probetest::Modes modes() {
  return {
      // Quark 1 leaves out slice 7.
      {"--unsaturated", [] { twoQuarks(11, 8, 17, 7); }},
      {"--three-quarks",
       [] {
         Files files(3);
         std::string entries = solveSlices(0, 11, 8, files[0]);
         entries += solveSlices(1, 17, 8, files[1]);
         entries += solveSlices(2, 23, 8, files[2]);
         run(entries + stochMeson(files, "stoch_meson_probe_ops.lime"));
       }},
      {"--same-seeds", [] { twoQuarks(11, 8, 11, 8); }},
      // Dilution 1 of quark 0 is a source of quark 1's seed.
      {"--seed-mismatch", [] { twoQuarks(11, 8, 17, 8, [](Files& f) { f[0][1] = f[1][1]; }); }},
      // Quark 1 diluted along direction 2.
      {"--j-decay-mismatch",
       [] {
         Files files(2);
         std::string entries = solveSlices(0, 11, 8, files[0]);
         entries += solveSlices(1, 17, 4, files[1], 2);
         run(entries + stochMeson(files, "stoch_meson_probe_ops.lime"));
       }},
      // A ninth source of quark 1 beyond the last slice: zero, so the
      // noise stays saturated, but its slice indexes nothing.
      {"--t-source-range",
       [] {
         Files files(2);
         std::string entries = solveSlices(0, 11, 8, files[0]);
         entries += solveSlices(1, 17, 9, files[1]);
         run(entries + stochMeson(files, "stoch_meson_probe_ops.lime"));
       }},
      {"--empty-files", [] { twoQuarks(11, 1, 17, 1, [](Files& f) { f[1].clear(); }); }},
      {"--version", [] { twoQuarks(11, 1, 17, 1, nullptr, 2); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Each mode works in a directory of its own: ctest runs the modes side by
  // side, and they name their solution and record files alike.
  if (!probetest::enterModeDirectory(argc, argv)) return 2;
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8},
      registerWithUnitGauge, modes());
}
