// The stout smearing parameters: rho and the direction mask after reading,
// and the record read back from what it writes; on 4^4 and on 1 and 4
// processes.
#include <gtest/gtest.h>

#include "fermstate_test_util.h"

namespace {

using namespace fermstatetest;

// rho and the mask after reading: orthog_dir excluded (default 3, also
// when given twice), none excluded for a value outside 0..3.
TEST_F(FermStates, StoutParameters) {
  struct Case {
    std::string extra;
    int excluded;
    bool default_line;
  } cases[] = {{"", 3, true},
               {"<orthog_dir>1</orthog_dir><orthog_dir>2</orthog_dir>", 3, true},
               {"<orthog_dir>0</orthog_dir>", 0, false},
               {"<orthog_dir>-1</orthog_dir>", -1, false},
               {"<orthog_dir>4</orthog_dir>", -1, false}};
  for (const Case& c : cases) {
    StoutFermStateParams p;
    const std::string out =
        coutOf([&] { p = paramsOf("<rho>0.2</rho><n_smear>3</n_smear>" + c.extra); });
    if (primary()) {
      EXPECT_EQ(out, c.default_line ? "Using Default value: orthog_dir = 3, spatial only smearing\n"
                                    : "");
    }
    EXPECT_EQ(p.n_smear, 3);
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_EQ(p.smear_mask[mu], mu != c.excluded) << c.extra << " " << mu;
      for (int nu = 0; nu < 4; ++nu) {
        const bool on = mu != nu && mu != c.excluded && nu != c.excluded;
        EXPECT_EQ(gaugetest::toDouble(p.rho(mu, nu)), on ? 0.2 : 0.0) << c.extra << " " << mu << nu;
      }
    }
  }
  const StoutFermStateParams zero =
      paramsOf("<rho>0</rho><n_smear>1</n_smear><orthog_dir>3</orthog_dir>");
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu) EXPECT_EQ(gaugetest::toDouble(zero.rho(mu, nu)), 0.0);
  const StoutFermStateParams d;
  EXPECT_EQ(d.n_smear, 0);
  EXPECT_EQ(d.orthog_dir, 4);
  for (int mu = 0; mu < 4; ++mu) EXPECT_TRUE(d.smear_mask[mu]);
}

// The smearing parameters read back from what they write.
TEST_F(FermStates, StoutParametersReadBack) {
  const StoutFermStateParams p =
      paramsOf("<rho>0.2</rho><n_smear>3</n_smear><orthog_dir>1</orthog_dir>");
  const StoutFermStateParams q = statestest::writtenAndReadBack(p);
  EXPECT_EQ(gaugetest::toDouble(q.rho_value), 0.2);
  EXPECT_EQ(q.n_smear, 3);
  EXPECT_EQ(q.orthog_dir, 1);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_EQ(q.smear_mask[mu], p.smear_mask[mu]);
    for (int nu = 0; nu < 4; ++nu)
      EXPECT_EQ(gaugetest::toDouble(q.rho(mu, nu)), gaugetest::toDouble(p.rho(mu, nu)));
  }
}

}  // namespace
