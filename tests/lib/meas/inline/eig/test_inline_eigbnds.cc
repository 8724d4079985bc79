// EIGBNDSMDAGM on a 4^4 weak field, on 1, 2 and 4 processes:
//  - for a domain-wall action the profiles have N5 entries, the chiral
//    ones add up to the total, which sums to 1 (the normalised vector),
//    and the two eigenvalue groups hold a positive lowest and a negative
//    "highest" value (the lowest of -M^dag M);
//  - for the Wilson action usePV is ignored (the same eigenvalues to the
//    tolerance, from other noise) and no profile is written; Input holds
//    the action as read and no xml_file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/inline/eig/inline_eigbnds.h"
#include "util/gauge/weak_field.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using ZAM::multi1d;
typedef multi1d<ZAM::LatticeColorMatrix> Gauge;

const char kRitz[] =
    "<Ritz><RsdR>1e-3</RsdR><RsdA>1e-3</RsdA><RsdZero>1e-12</RsdZero><ProjApsiP>false</ProjApsiP>"
    "<Nmin>1</Nmin><MaxCG>2000</MaxCG><Nrenorm>10</Nrenorm></Ritz>";
const char kDWF[] =
    "<FermionAction><FermAct>DWF</FermAct><OverMass>1.8</OverMass><Mass>0.1</Mass><N5>4</N5>"
    "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1</boundary></FermionBC>"
    "</FermionAction>";
const char kWilson[] =
    "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass>"
    "<boundary>1 1 1 -1</boundary></FermionAction>";

struct EigBnds : public ::testing::Test {
  EigBnds() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::WilsonTypeFermActsEnv::registerAll();
    Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
    if (!map.check("weak")) {
      ZAM::Seed x = 31;
      ZAM::RNG::setrn(x);
      Gauge u;
      Veltra::weakField(u);
      map.create<Gauge>("weak");
      map.getData<Gauge>("weak") = u;
    }
  }
  // The measurement's block, into out, for the action and the usePV
  // element given.
  void run(ZAM::XMLBufferWriter& out, const std::string& action, const std::string& use_pv) {
    std::istringstream is("<elem><Name>EIGBNDSMDAGM</Name><Frequency>1</Frequency>" +
                          std::string(kRitz) + use_pv + action +
                          "<NamedObject><gauge_id>weak</gauge_id></NamedObject></elem>");
    ZAM::XMLReader r(is);
    Veltra::InlineEigBndsMdagM m(r, "/elem");
    ::testing::internal::CaptureStdout();
    m(3, out);
    ::testing::internal::GetCapturedStdout();
  }
};

double lowest(const ZAM::XMLBufferWriter& out, const std::string& group) {
  return xml_test::valueAt<double>(out, "/EigBndsMdagM/" + group + "/EigSpecRitzCG/eValues/lambda");
}

TEST_F(EigBnds, DomainWallProfilesAddUp) {
  ZAM::XMLBufferWriter out;
  run(out, kDWF, "");
  EXPECT_EQ(xml_test::valueAt<int>(out, "/EigBndsMdagM/update_no"), 3);
  const auto total = xml_test::valueAt<multi1d<double>>(out, "/EigBndsMdagM/EigenVectorProfile");
  const auto plus = xml_test::valueAt<multi1d<double>>(out, "/EigBndsMdagM/EigenVectorProfilePlus");
  const auto minus =
      xml_test::valueAt<multi1d<double>>(out, "/EigBndsMdagM/EigenVectorProfileMinus");
  ASSERT_EQ(total.size(), 4);
  ASSERT_EQ(plus.size(), 4);
  ASSERT_EQ(minus.size(), 4);
  double sum = 0;
  for (int s = 0; s < 4; ++s) {
    EXPECT_NEAR(plus[s] + minus[s], total[s], 1e-12 * total[s]) << s;
    EXPECT_GE(plus[s], 0);
    EXPECT_GE(minus[s], 0);
    sum += total[s];
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_GT(lowest(out, "LowestEv"), 0);
  EXPECT_LT(lowest(out, "HighestEv"), -lowest(out, "LowestEv"));
}

TEST_F(EigBnds, WilsonIgnoresPauliVillarsAndWritesNoProfile) {
  ZAM::XMLBufferWriter with, without;
  run(with, kWilson, "<usePV>true</usePV>");
  run(without, kWilson, "");
  for (const char* group : {"LowestEv", "HighestEv"}) {
    const double a = lowest(with, group), b = lowest(without, group);
    EXPECT_NEAR(a, b, 2e-3 * std::fabs(b)) << group;
  }
  EXPECT_GT(lowest(with, "LowestEv"), 0);
  ZAM::XMLReader r(with);
  EXPECT_EQ(r.count("/EigBndsMdagM/EigenVectorProfile"), 0);
  EXPECT_EQ(r.count("/EigBndsMdagM/Input/xml_file"), 0);
  EXPECT_EQ(xml_test::valueAt<std::string>(with, "/EigBndsMdagM/Input/FermionAction/FermAct"),
            "UNPRECONDITIONED_WILSON");
  EXPECT_EQ(xml_test::valueAt<bool>(with, "/EigBndsMdagM/Input/usePV"), true);
}

}  // namespace
