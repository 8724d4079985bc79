// The NEF propagator driver on a 4^3 x 4 lattice, on 1, 2 and 4 processes,
// through the NEF actions: its DWF_QuarkProp4 block (twelve Qprop records,
// time_direction and the two pseudoscalar correlators, nothing else), the
// correlators against the time-slice norms of the propagator it stored and
// of the mid-point field recomputed from the five-dimensional solution,
// their order from the source slice on, the lines it prints, and the
// requests that go to the four-dimensional driver instead.
#include <gtest/gtest.h>

#include "nef_fermacts_test_util.h"
#include "util/ferm/transf.h"
#include "util/ft/sftmom.h"

namespace {

using namespace neftest;

std::vector<double> values(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::multi1d<double> v;
  ZAM::read(xml, path, v);
  return std::vector<double>(&v[0], &v[0] + v.size());
}

std::vector<double> sliceNorms(const LatticePropagator& q) {
  const ZAM::multi1d<ZAM::Real> n =
      ZAM::sumMulti(ZAM::localNorm2(q), Veltra::SftMom(0, false, 3).timeSliceSet());
  std::vector<double> out;
  for (int t = 0; t < n.size(); ++t) out.push_back(toDouble(n[t]));
  return out;
}

TEST_F(DWF, NefDriverBlockAndCorrelators) {
  for (int n5 : {2, 5}) {
    SCOPED_TRACE("N5 " + std::to_string(n5));
    auto S = action5D(nefGroup("NEF", 1.8, 0.1, n5, 1.5, 0.5));
    ZAM::XMLBufferWriter w0, w3;
    LatticePropagator q = ZAM::zero;
    int n = -1;
    ZAM::push(w0, "root");
    const std::string out = statestest::coutOf([&] {
      S->quarkProp(q, w0, pointSource(), 0, 3, stateOf(*S, hot), invertParam(cgGroup(1e-11, 2000)),
                   Veltra::QUARK_SPIN_TYPE_FULL, true, n);
    });
    ZAM::pop(w0);
    EXPECT_GT(n, 0);
    dwfPropagator(*S, hot, 1e-11, w3, true, 3);

    std::istringstream i0(w0.str()), i3(w3.str());
    ZAM::XMLReader x0(i0), x3(i3);
    const std::string b = "/root/DWF_QuarkProp4/";
    // Twelve records, then the direction and the two correlators, in order.
    EXPECT_EQ(x0.count(b + "*"), 15);
    EXPECT_EQ(x0.count(b + "Qprop"), 12);
    EXPECT_EQ(x0.count(b + "*[13][self::time_direction]/t_dir"), 1);
    EXPECT_EQ(x0.count(b + "*[14][self::DWF_MidPoint_Pseudo]/mesprop"), 1);
    EXPECT_EQ(x0.count(b + "*[15][self::DWF_Psuedo_Pseudo]/mesprop"), 1);
    int t_dir = -1, total = 0;
    ZAM::read(x0, b + "time_direction/t_dir", t_dir);
    EXPECT_EQ(t_dir, 3);
    for (int k = 1; k <= 12; ++k) {
      int c = -1, sp = -1, count = 0;
      ZAM::read(x0, b + "Qprop[" + std::to_string(k) + "]/color_source", c);
      ZAM::read(x0, b + "Qprop[" + std::to_string(k) + "]/spin_source", sp);
      ZAM::read(x0, b + "Qprop[" + std::to_string(k) + "]/n_count", count);
      EXPECT_EQ(4 * c + sp, k - 1);
      total += count;
    }
    EXPECT_EQ(n, total);

    // The stored propagator's slice norms, and the mid-point field
    // recomputed from the five-dimensional solution of each column.
    const std::vector<double> pseudo = values(x0, b + "DWF_Psuedo_Pseudo/mesprop");
    const std::vector<double> norms = sliceNorms(q);
    ASSERT_EQ(pseudo.size(), 4u);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(pseudo[t], norms[t], 1e-12 * pseudo[0]);
    const State s = stateOf(*S, hot);
    Veltra::Handle<const Veltra::SystemSolverArray<LatticeFermion>> solver(
        S->qpropT(s, invertParam(cgGroup(1e-11, 2000))));
    const auto& base = dynamic_cast<const Veltra::EvenOddPrecDWFermActBaseArray&>(*S);
    LatticePropagator mid = ZAM::zero;
    for (int c = 0; c < 3; ++c)
      for (int sp = 0; sp < 4; ++sp) {
        LatticeFermion x;
        Veltra::PropToFerm(pointSource(), x, c, sp);
        Fields chi(n5), psi(n5);
        chi = ZAM::zero;
        psi = ZAM::zero;
        const LatticeFermion plus = ZAM::chiralProjectPlus(x), minus = ZAM::chiralProjectMinus(x);
        statestest::coutOf([&] {
          base.Dminus(chi[0], plus, s, Veltra::PLUS, 0);
          base.Dminus(chi[n5 - 1], minus, s, Veltra::PLUS, n5 - 1);
          (*solver)(psi, chi);
        });
        const LatticeFermion m =
            ZAM::chiralProjectPlus(psi[n5 / 2 - 1]) + ZAM::chiralProjectMinus(psi[n5 / 2]);
        Veltra::FermToProp(m, mid, c, sp);
      }
    const std::vector<double> mp = values(x0, b + "DWF_MidPoint_Pseudo/mesprop");
    const std::vector<double> midNorms = sliceNorms(mid);
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(mp[t], midNorms[t], 1e-8 * mp[0]);

    // t_src = 3: slice 3 first, slice 2 last.
    for (const char* g : {"DWF_MidPoint_Pseudo", "DWF_Psuedo_Pseudo"}) {
      const std::vector<double> a = values(x0, b + g + "/mesprop"),
                                c = values(x3, b + g + "/mesprop");
      ASSERT_EQ(a.size(), 4u) << g;
      for (int t = 0; t < 4; ++t) EXPECT_NEAR(c[(t - 3 + 4) % 4], a[t], 1e-9 * a[0]) << g;
    }
    if (statestest::primary()) {
      const std::string first = "nef_quarkProp:: doing color  : 0 and spin : 0\n"
                                "Normalization Factor: 1\nN5=" + std::to_string(n5) + "\n";
      EXPECT_EQ(out.find(first), 0u) << out.substr(0, 200);
      EXPECT_NE(out.find("nef_quarkProp:: doing color  : 2 and spin : 3\n"), std::string::npos);
      EXPECT_EQ(out.find("DWF_QuarkProp4"), std::string::npos);
      EXPECT_EQ(out.find("check_dwf_ward_identity"), std::string::npos);
    }
  }
}

// Without observables, or for half the spins, the NEF-type actions solve
// through the four-dimensional driver and its DWFQprop.
TEST_F(DWF, NefRequestsWithoutObservablesGoToQuarkProp4) {
  for (const std::string& g : {nefGroup("UNPRECONDITIONED_NEF", 1.8, 0.1, 4, 1.5, 0.5),
                              knoGroup(1.8, 0.1, 1.0, {2, 2, 2, 2})}) {
    SCOPED_TRACE(g);
    auto S = action5D(g);
    for (const auto& c : {std::make_pair(false, Veltra::QUARK_SPIN_TYPE_FULL),
                          std::make_pair(true, Veltra::QUARK_SPIN_TYPE_UPPER)}) {
      ZAM::XMLBufferWriter w;
      LatticePropagator q = ZAM::zero;
      int n = -1;
      ZAM::push(w, "root");
      statestest::coutOf([&] {
        S->quarkProp(q, w, pointSource(), 0, 3, stateOf(*S, unit),
                     invertParam(cgGroup(1e-9, 2000)), c.second, c.first, n);
      });
      ZAM::pop(w);
      std::istringstream is(w.str());
      ZAM::XMLReader xml(is);
      EXPECT_EQ(xml.count("/root/DWF_QuarkProp4"), 0);
      EXPECT_EQ(xml.count("/root/QuarkProp4/Qprop"),
                c.second == Veltra::QUARK_SPIN_TYPE_FULL ? 12 : 6);
    }
  }
}

}  // namespace
