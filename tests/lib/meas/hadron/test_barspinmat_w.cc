// The baryon spin matrices on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// each holds its entries.
#include <gtest/gtest.h>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/barspinmat_w.h"

namespace {

using namespace hadroncontractiontest;

// Comparison is exact, with no tolerance: the parts are 0, 1/2 and 1 up to sign, which floating
// point holds without rounding. In the entry strings a bar ends a row, so each string has four
// rows of four.
TEST_F(Hadrons, BaryonSpinMatricesHoldTheirEntries) {
  struct Case {
    const char* name;
    ZAM::SpinMatrix (*make)();
    const char* entries;
  };
  // The rows are tied together, which helps when one changes. Cg5NR is Cg5 times NR: row 0 of Cg5
  // is 0 -1 0 0, so it takes minus row 1 of NR and gives 0 -1/2 0 -1/2. Tmixed is Tunpol plus
  // Tpol, while TmixedNegPar is TunpolNegPar minus TpolNegPar.
  const std::vector<Case> cases = {
      {"Cg5", BSM::Cg5, "0 -1 0 0 | 1 0 0 0 | 0 0 0 -1 | 0 0 1 0"},
      {"Cg5g4", BSM::Cg5g4, "0 0 0 1 | 0 0 -1 0 | 0 1 0 0 | -1 0 0 0"},
      {"C", BSM::C, "0 -1 0 0 | 1 0 0 0 | 0 0 0 1 | 0 0 -1 0"},
      {"NR", BSM::NR, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"Tunpol", BSM::Tunpol, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"Cg5NR", BSM::Cg5NR, "0 -1/2 0 -1/2 | 1/2 0 1/2 0 | 0 -1/2 0 -1/2 | 1/2 0 1/2 0"},
      {"CNR", BSM::CNR, "0 -1/2 0 -1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2 | -1/2 0 -1/2 0"},
      {"NRnegPar", BSM::NRnegPar, "1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0 | 0 -1/2 0 1/2"},
      {"TunpolNegPar", BSM::TunpolNegPar,
       "1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0 | 0 -1/2 0 1/2"},
      {"Cg5NRnegPar", BSM::Cg5NRnegPar,
       "0 -1/2 0 1/2 | 1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0"},
      {"Cg4m", BSM::Cg4m, "0 0 0 0 | 0 1 0 0 | 0 0 0 0 | 0 0 0 1"},
      {"Cgm", BSM::Cgm, "0 0 0 0 | 0 0 0 -1 | 0 0 0 0 | 0 -1 0 0"},
      {"CgmNR", BSM::CgmNR, "0 0 0 0 | 0 -1/2 0 -1/2 | 0 0 0 0 | 0 -1/2 0 -1/2"},
      {"Tpol", BSM::Tpol, "-1/2 0 -1/2 0 | 0 1/2 0 1/2 | -1/2 0 -1/2 0 | 0 1/2 0 1/2"},
      {"TpolNegPar", BSM::TpolNegPar, "1/2 0 -1/2 0 | 0 -1/2 0 1/2 | -1/2 0 1/2 0 | 0 1/2 0 -1/2"},
      {"Tmixed", BSM::Tmixed, "0 0 0 0 | 0 1 0 1 | 0 0 0 0 | 0 1 0 1"},
      {"TmixedNegPar", BSM::TmixedNegPar, "0 0 0 0 | 0 1 0 -1 | 0 0 0 0 | 0 -1 0 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(dense(c.make()), parseEntries(c.entries)) << c.name;

  // A separate type is needed because these makers take the direction k, so their function pointer
  // differs from the one in Case.
  struct KCase {
    const char* name;
    ZAM::SpinMatrix (*make)(int);
    int k;
    const char* entries;
  };
  // Directions count from 1 to 3 here, not from 0. CgkNR(k) is Cgk(k) times NR: for k = 1, row 0
  // of Cgk is 0 0 -i 0, which gives -i times row 2 of NR, or -i/2 0 -i/2 0.
  const std::vector<KCase> kcases = {
      {"Cg4gk", BSM::Cg4gk, 1, "-i 0 0 0 | 0 i 0 0 | 0 0 -i 0 | 0 0 0 i"},
      {"Cg4gk", BSM::Cg4gk, 2, "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1"},
      {"Cg4gk", BSM::Cg4gk, 3, "0 -i 0 0 | -i 0 0 0 | 0 0 0 -i | 0 0 -i 0"},
      {"Cgk", BSM::Cgk, 1, "0 0 -i 0 | 0 0 0 i | -i 0 0 0 | 0 i 0 0"},
      {"Cgk", BSM::Cgk, 2, "0 0 1 0 | 0 0 0 1 | 1 0 0 0 | 0 1 0 0"},
      {"Cgk", BSM::Cgk, 3, "0 0 0 -i | 0 0 -i 0 | 0 -i 0 0 | -i 0 0 0"},
      {"CgkNR", BSM::CgkNR, 1, "-i/2 0 -i/2 0 | 0 i/2 0 i/2 | -i/2 0 -i/2 0 | 0 i/2 0 i/2"},
      {"CgkNR", BSM::CgkNR, 2, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"CgkNR", BSM::CgkNR, 3, "0 -i/2 0 -i/2 | -i/2 0 -i/2 0 | 0 -i/2 0 -i/2 | -i/2 0 -i/2 0"},
  };
  // The name repeats for three rows, so a failure also prints k.
  for (const KCase& c : kcases)
    EXPECT_EQ(dense(c.make(c.k)), parseEntries(c.entries)) << c.name << "(" << c.k << ")";
}

}  // namespace
