// Fatal paths of STOCH_BARYON, one per mode, on a 4^3 x 8 lattice with a
// unit gauge field stored as "gauge": each mode writes the solution files
// it needs (diluted Z(N) sources solved by PROPAGATOR_FERM, eight time
// slices a quark) and runs STOCH_BARYON on a set of files that must end
// the job; "probe done" on the standard output means it did not (or that
// a text error, printed after "caught: ", passed to the caller).
//   stoch_baryon_probe --MODE
#include <string>
#include <vector>

#include "meas/hadron/stoch_baryon_operator.h"
#include "probe_test_util.h"
#include "stoch_baryon_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace Veltra;
using namespace stochbaryontest;
typedef std::vector<std::vector<std::string>> Files;

const char kOps[] = "stoch_baryon_probe_ops.lime";

// Quarks of the seeds given, each with n slices, then STOCH_BARYON on
// their files with the changes of edit.
void quarks(const std::vector<int>& seeds, int n, void (*edit)(Files&) = nullptr, int version = 2,
            const std::string& op = nucleonOperator()) {
  Files files(seeds.size());
  std::string entries;
  for (size_t q = 0; q < seeds.size(); ++q)
    entries += solveSlices(q, seeds[q], n, files[q], 3, "stoch_baryon");
  if (edit) edit(files);
  runAll(entries + stochBaryon(files, kOps, version, op));
}

probetest::Modes modes() {
  return {
      {"--two-quarks",
       [] {
         quarks({11, 17}, 8);
       }},
      {"--no-quarks", [] { quarks({}, 8); }},
      {"--same-seeds",
       [] {
         quarks({11, 17, 11}, 8);
       }},
      // Dilution 3 of quark 1 is a source of quark 2's seed.
      {"--seed-mismatch",
       [] {
         quarks({11, 17, 23}, 8, [](Files& f) { f[1][3] = f[2][3]; });
       }},
      // Quark 2 leaves out slice 7: 4^3 sites, 4 spins, 3 colours.
      {"--unsaturated",
       [] {
         Files files(3);
         std::string entries = solveSlices(0, 11, 8, files[0], 3, "stoch_baryon");
         entries += solveSlices(1, 17, 8, files[1], 3, "stoch_baryon");
         entries += solveSlices(2, 23, 7, files[2], 3, "stoch_baryon");
         runAll(entries + stochBaryon(files, kOps));
       }},
      {"--empty-files",
       [] {
         quarks({11, 17, 23}, 1, [](Files& f) { f[2].clear(); });
       }},
      {"--version",
       [] {
         quarks({11, 17, 23}, 1, nullptr, 1);
       }},
      {"--unknown-operator",
       [] {
         quarks({11, 17, 23}, 8, nullptr, 2, nucleonOperator("NOPE"));
       }},
      // Ordering 1 with a table of another extent than ordering 0's.
      {"--uneven-record",
       [] {
         BaryonOperator_t op;
         op.orderings.resize(2);
         op.orderings[0].op.resize(1, 1, 1);
         op.orderings[1].op.resize(1, 1, 2);
         for (int o = 0; o < 2; ++o)
           for (int l = 0; l < op.orderings[o].op.size1(); ++l) {
             auto& ind = op.orderings[o].op(0, 0, l).ind;
             ind.resize(1);
             ind[0].resize(1, 8);
           }
         op.serialize();
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Each mode works in a directory of its own: ctest runs the modes side by
  // side, and they name their solution and record files alike.
  if (!probetest::enterModeDirectory(argc, argv)) return 2;
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, registerWithUnitGauge, modes());
}
