// The domain-wall propagator driver on a 4^3 x 4 lattice, on 1, 2 and 4
// processes, through the DWF action: its DWF_QuarkProp4 block (twelve
// Qprop records, bulk_norm2, the four correlators from the source slice
// on), the correlators against the time-slice norms of what it solved, and
// the Ward-identity report.
#include <gtest/gtest.h>

#include "dwf_fermacts_test_util.h"
#include "util/ft/sftmom.h"

namespace {

using namespace dwftest;

std::vector<double> values(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::multi1d<double> v;
  ZAM::read(xml, path, v);
  return std::vector<double>(&v[0], &v[0] + v.size());
}

TEST_F(DWF, DriverBlockAndCorrelators) {
  for (int n5 : {2, 5}) {
    SCOPED_TRACE("N5 " + std::to_string(n5));
    auto S = action(dwfGroup("DWF", 1.8, 0.1, n5));
    ZAM::XMLBufferWriter w0, w3;
    LatticePropagator q = ZAM::zero;
    std::string out;
    {
      int n = -1;
      ZAM::push(w0, "root");
      out = statestest::coutOf([&] {
        S->quarkProp(q, w0, pointSource(), 0, 3, stateOf(*S, hot),
                     invertParam(cgGroup(1e-10, 2000)), Veltra::QUARK_SPIN_TYPE_FULL, true, n);
      });
      ZAM::pop(w0);
      EXPECT_GT(n, 0);
    }
    dwfPropagator(*S, hot, 1e-10, w3, true, 3);
    std::istringstream i0(w0.str()), i3(w3.str());
    ZAM::XMLReader x0(i0), x3(i3);
    const std::string b = "/root/DWF_QuarkProp4/";
    EXPECT_EQ(x0.count(b + "Qprop"), 12);
    EXPECT_EQ(int(values(x0, b + "bulk_norm2").size()), n5 / 2);
    int t_dir = -1;
    ZAM::read(x0, b + "time_direction/t_dir", t_dir);
    EXPECT_EQ(t_dir, 3);
    const std::vector<double> pseudo = values(x0, b + "DWF_Psuedo_Pseudo/mesprop");
    const ZAM::multi1d<ZAM::Real> norms =
        ZAM::sumMulti(ZAM::localNorm2(q), Veltra::SftMom(0, false, 3).timeSliceSet());
    ASSERT_EQ(int(pseudo.size()), 4);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(pseudo[t], toDouble(norms[t]), 1e-12 * pseudo[0]);
    // t_src = 3: slice 3 first, slice 2 last.
    for (const char* g :
         {"DWF_ConservedAxial", "DWF_LocalAxial", "DWF_MidPoint_Pseudo", "DWF_Psuedo_Pseudo"}) {
      const std::vector<double> a = values(x0, b + g + "/mesprop"),
                                c = values(x3, b + g + "/mesprop");
      ASSERT_EQ(a.size(), 4u) << g;
      for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(c[(t - 3 + 4) % 4], a[t], 1e-9 * (std::abs(a[t]) + 1e-30)) << g;
    }
    if (statestest::primary()) {
      EXPECT_NE(out.find("entering DWF_QuarkProp4\n"), std::string::npos);
      EXPECT_NE(out.find("dwf_quarkProp:: doing color  : 2 and spin : 3\n"), std::string::npos);
      EXPECT_NE(out.find("check_dwf_ward_identity: GMOR        : "), std::string::npos);
      EXPECT_NE(out.find("exiting DWF_QuarkProp4\n"), std::string::npos);
    }
  }
}

}  // namespace
