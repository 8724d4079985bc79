// The link smearings on a 4^4 lattice, on 1 and 4 processes: the factory
// and its default group, the facts every smearing must respect (SU(3)
// output, plaquettes invariant under a gauge transformation of the input),
// the special cases of each kind (unit fields, zero weights, a direction
// left out, no passes), stout smearing against an independent
// long-double evaluation, and the parameter writers.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "meas/smear/ape_link_smearing.h"
#include "meas/smear/ape_smear.h"
#include "meas/smear/hyp_link_smearing.h"
#include "meas/smear/hyp_smear.h"
#include "meas/smear/no_link_smearing.h"
#include "meas/smear/stout_link_smearing.h"
#include "meas/smear/stout_smear.h"
#include "smear_test_util.h"
#include "util/gauge/reunit.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

std::string group(const std::string& body) { return "<LinkSmearing>" + body + "</LinkSmearing>"; }
std::string ape(const std::string& extra) {
  return group("<LinkSmearingType>APE_SMEAR</LinkSmearingType>" + extra);
}
std::string hyp(const std::string& extra) {
  return group("<LinkSmearingType>HYP_SMEAR</LinkSmearingType>" + extra);
}
std::string stout(const std::string& extra) {
  return group("<LinkSmearingType>STOUT_SMEAR</LinkSmearingType>" + extra);
}
const std::string kHypWeights = "<alpha1>0.75</alpha1><alpha2>0.6</alpha2><alpha3>0.3</alpha3>";

Gauge unitGauge() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

class LinkSmearingTest : public ::testing::Test, public LayoutReady {
 protected:
  // SU(3) links a random distance from 1, so that staples do not cancel.
  Gauge u = gaugeFrom(31, randomSU3);
};

// ---- Factory ------------------------------------------------------------------------------

TEST_F(LinkSmearingTest, RegistersTheFourKindsOnce) {
  EXPECT_TRUE(Veltra::LinkSmearingEnv::registerAll());
  EXPECT_TRUE(Veltra::LinkSmearingEnv::registerAll());
  EXPECT_EQ(Veltra::TheLinkSmearingFactory::Instance().keys(),
            (std::vector<std::string>{"APE_SMEAR", "HYP_SMEAR", "NONE", "STOUT_SMEAR"}));
}

TEST_F(LinkSmearingTest, DefaultGroupIsNoneAndLeavesTheFieldBitForBit) {
  const Veltra::GroupXML_t g = Veltra::LinkSmearingEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  std::istringstream is(g.xml);
  ZAM::XMLReader r(is);
  int version = 0;
  std::string type;
  ZAM::read(r, "/LinkSmearing/version", version);
  ZAM::read(r, "/LinkSmearing/LinkSmearingType", type);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(type, "NONE");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(g.xml.rfind("<?xml", 0), 0u);  // a whole document
  }

  Veltra::LinkSmearingEnv::registerAll();
  Veltra::Handle<Veltra::LinkSmearing> none(
      Veltra::TheLinkSmearingFactory::Instance().createObject(g.id, r, g.path));
  Gauge v(u);
  EXPECT_PRINTS("", (*none)(v););
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(v[mu], u[mu])) << mu;
}

// ---- What every smearing respects ---------------------------------------------------------

// Every kind with a direction left out or none: the links are SU(3), really
// smeared, and the plaquettes of the smeared field do not change when the
// input is gauge transformed. The SU(2)-subgroup sweeps of the APE and HYP
// projections are not gauge covariant themselves, only their converged
// result is; run to the end of their convergence, they leave differences
// near 1e-8, far below those of a staple of the wrong orientation (1e-2 and
// more). Stout smearing is covariant to rounding.
TEST_F(LinkSmearingTest, SmearedFieldsAreSU3AndTheirPlaquettesGaugeInvariant) {
  const std::string tight = "<BlkMax>400</BlkMax><BlkAccu>1e-15</BlkAccu>";
  struct Case {
    std::string group;
    double tol;
  };
  const std::vector<Case> cases = {
      {ape("<version>2</version>" + tight +
           "<link_smear_num>2</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
           "<no_smear_dir>-1</no_smear_dir>"),
       1e-7},
      {ape("<version>2</version>" + tight +
           "<link_smear_num>1</link_smear_num><link_smear_fact>1.5</link_smear_fact>"
           "<no_smear_dir>3</no_smear_dir>"),
       1e-7},
      {hyp("<version>5</version><num_smear>1</num_smear><no_smear_dir>-1</no_smear_dir>" + tight +
           kHypWeights),
       1e-7},
      {hyp("<version>5</version><num_smear>2</num_smear><no_smear_dir>2</no_smear_dir>" + tight +
           kHypWeights),
       1e-7},
      {stout("<version>2</version><no_smear_dir>-1</no_smear_dir><link_smear_num>3"
             "</link_smear_num><link_smear_fact>0.1</link_smear_fact>"),
       1e-13},
      {stout("<version>3</version><smear_dirs>1 0 1 1</smear_dirs>"
             "<link_smear_num>2</link_smear_num><link_smear_fact>0.15</link_smear_fact>"),
       1e-13},
  };
  const LatticeColorMatrix g = fieldFrom(37, randomSU3);
  const std::vector<double> before = planes(u);
  for (const Case& c : cases) {
    const Gauge v = smeared(c.group, u);
    EXPECT_LE(su3Deviation(v), 1e-13) << c.group;
    Veltra::unitarityCheck(v);  // ends the job otherwise
    const std::vector<double> p = planes(v), q = planes(smeared(c.group, transformed(u, g)));
    double moved = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
      EXPECT_NEAR(q[k], p[k], c.tol) << c.group << " plane " << k;
      moved = std::max(moved, std::fabs(p[k] - before[k]));
    }
    EXPECT_GT(moved, 1e-2) << c.group;  // really smeared
  }
}

// ---- APE ----------------------------------------------------------------------------------

TEST_F(LinkSmearingTest, ApeLeavesItsDirectionOutAndVersionsAgree) {
  const std::string body =
      "<link_smear_num>2</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
      "<no_smear_dir>3</no_smear_dir>";
  Gauge v;
  EXPECT_PRINTS("APE Smear gauge field\nGauge field APE-smeared!\n", v = smeared(ape(body), u););
  EXPECT_TRUE(sameField(v[3], u[3]));
  EXPECT_GT(maxDiff(v[0], u[0]), 1e-2);

  // Version 1 takes the defaults a version-2 group may spell out.
  const Gauge w =
      smeared(ape("<version>2</version><BlkMax>100</BlkMax><BlkAccu>1e-5</BlkAccu>" + body), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(w[mu], v[mu])) << mu;

  // The time links enter no spatial staple.
  Gauge u2(u);
  u2[3] = fieldFrom(41, randomSU3);
  const Gauge v2 = smeared(ape(body), u2);
  for (int mu = 0; mu < 3; ++mu) EXPECT_TRUE(sameField(v2[mu], v[mu])) << mu;

  // No passes: the field as it was, and not a word.
  Gauge z;
  EXPECT_PRINTS("", z = smeared(ape("<link_smear_num>0</link_smear_num><link_smear_fact>2.5"
                                    "</link_smear_fact><no_smear_dir>-1</no_smear_dir>"),
                                u););
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(z[mu], u[mu])) << mu;
}

// The kernel: a unit field projects to 1; with no sweep allowed the result
// is the unsmeared link as it was, not even reunitarised.
TEST_F(LinkSmearingTest, ApeKernelUnitFieldAndNoSweep) {
  const Gauge one = unitGauge();
  LatticeColorMatrix s;
  Veltra::APE_Smear(one, s, 1, 0, ZAM::Real(2.5), ZAM::Real(1e-5), 100, 3);
  EXPECT_LE(maxDiff(s, one[1]), 1e-15);

  Gauge far = gaugeFrom(43, [](std::mt19937_64& g) { return randomMatrix(g); });
  for (const int blk_max : {0, -2}) {
    Veltra::APE_Smear(far, s, 2, 0, ZAM::Real(2.5), ZAM::Real(1e-5), blk_max, -1);
    EXPECT_TRUE(sameField(s, far[2]));
  }
  Veltra::APE_Smear(far, s, 2, 0, ZAM::Real(2.5), ZAM::Real(1.0), 100, -1);
  EXPECT_TRUE(sameField(s, far[2]));
}

// ---- HYP ----------------------------------------------------------------------------------

TEST_F(LinkSmearingTest, HypUnitFieldAndZeroWeights) {
  const Gauge one = unitGauge();
  for (const char* dir : {"-1", "0"}) {
    const Gauge v = smeared(hyp(std::string("<version>4</version><num_smear>1</num_smear>") +
                                "<no_smear_dir>" + dir + "</no_smear_dir>" + kHypWeights),
                            one);
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(v[mu], one[mu]), 1e-14) << dir << mu;
  }
  // Zero weights: each projection starts at the SU(3) link itself and
  // gives it back after one reunitarising sweep.
  const Gauge v =
      smeared(hyp("<version>2</version><alpha1>0</alpha1><alpha2>0</alpha2><alpha3>0</alpha3>"), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_LE(maxDiff(v[mu], u[mu]), 1e-14) << mu;
}

TEST_F(LinkSmearingTest, HypThreeDimensionalLeavesItsDirectionOut) {
  const std::string body =
      "<version>4</version><num_smear>2</num_smear><no_smear_dir>1</no_smear_dir>";
  Gauge v;
  EXPECT_PRINTS(
      "Hyp Smear gauge field\nHYP-smearing-3D only involving spatial links!\n"
      "HYP-smearing-3D only involving spatial links!\nGauge field Hyp-smeared!\n",
      v = smeared(hyp(body + kHypWeights), u););
  EXPECT_TRUE(sameField(v[1], u[1]));
  EXPECT_GT(maxDiff(v[0], u[0]), 1e-2);

  // Neither the links of direction 1 nor alpha1 enter the others.
  Gauge u2(u);
  u2[1] = fieldFrom(47, randomSU3);
  const Gauge v2 =
      smeared(hyp(body + "<alpha1>0.1</alpha1><alpha2>0.6</alpha2><alpha3>0.3</alpha3>"), u2);
  for (int mu : {0, 2, 3}) EXPECT_TRUE(sameField(v2[mu], v[mu])) << mu;

  // Versions 2 and 3 never leave a direction out; no passes print nothing.
  const Gauge w = smeared(hyp("<version>3</version><num_smear>1</num_smear>" + kHypWeights), u);
  EXPECT_GT(maxDiff(w[1], u[1]), 1e-2);
  EXPECT_PRINTS("", smeared(hyp("<version>3</version><num_smear>0</num_smear>" + kHypWeights), u););
}

// ---- Stout --------------------------------------------------------------------------------

// exp(Q) U_mu with Q the traceless antihermitian part of fact S U_mu^+,
// the staple sum S formed here with the layer's shifts and the rest in long
// double, site by site.
LatticeColorMatrix stoutReference(const Gauge& u, int mu, double fact,
                                  const std::vector<bool>& dirs) {
  LatticeColorMatrix S;
  S = ZAM::zero;
  for (int nu = 0; nu < ZAM::Nd; ++nu) {
    if (nu == mu || !dirs[nu]) continue;
    S += (u[nu] * ZAM::shift(u[mu], ZAM::FORWARD, nu)) * adj(ZAM::shift(u[nu], ZAM::FORWARD, mu));
    const LatticeColorMatrix lower = (adj(u[nu]) * u[mu]) * ZAM::shift(u[nu], ZAM::FORWARD, mu);
    S += ZAM::shift(lower, ZAM::BACKWARD, nu);
  }
  LatticeColorMatrix r;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const M3 U = at(u[mu], i);
    const M3 q = Cx(fact) * (at(S, i) * dag(U));
    M3 a = Cx(0.5L) * (q - dag(q));
    const Cx t = tr(a) / Cx(3);
    for (int c = 0; c < 3; ++c) a(c, c) -= t;
    put(r, i, refExp(a) * U);
  }
  return r;
}

ZAM::multi1d<bool> flags(const std::vector<bool>& d) {
  ZAM::multi1d<bool> m(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) m[mu] = d[mu];
  return m;
}

TEST_F(LinkSmearingTest, StoutStepIsTheExponentialOfItsStaples) {
  for (const std::vector<bool>& d :
       {std::vector<bool>{true, true, true, true}, std::vector<bool>{true, false, true, false}}) {
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      LatticeColorMatrix s;
      Veltra::stout_smear(s, u, mu, ZAM::Real(0.13), flags(d));
      EXPECT_LE(maxDiff(s, stoutReference(u, mu, 0.13, d)), 1e-14) << mu;
    }
  }
}

// A unit field and a zero weight change nothing; a direction left out by
// version 2 or by version 3 flags is the same smearing; a version-2
// no_smear_dir that is no direction leaves none out.
TEST_F(LinkSmearingTest, StoutSpecialCasesAndTheTwoVersions) {
  const std::string run = "<link_smear_num>2</link_smear_num><link_smear_fact>";
  const Gauge one = unitGauge();
  const Gauge v1 = smeared(
      stout("<version>3</version><smear_dirs>1 1 1 1</smear_dirs>" + run + "0.2</link_smear_fact>"),
      one);
  const Gauge v0 =
      smeared(stout("<no_smear_dir>-1</no_smear_dir>" + run + "0</link_smear_fact>"), u);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    EXPECT_TRUE(equalField(v1[mu], one[mu])) << mu;
    EXPECT_TRUE(equalField(v0[mu], u[mu])) << mu;
  }

  Gauge a;
  EXPECT_PRINTS("Stout Smear gauge field\nGauge field Stout-smeared!\n",
                a = smeared(stout("<version>2</version><no_smear_dir>3</no_smear_dir>" + run +
                                  "0.12</link_smear_fact>"),
                            u););
  const Gauge b = smeared(stout("<version>3</version><smear_dirs>1 1 1 0</smear_dirs>" + run +
                                "0.12</link_smear_fact>"),
                          u);
  EXPECT_TRUE(sameField(a[3], u[3]));
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(a[mu], b[mu])) << mu;
  Gauge u2(u);
  u2[3] = fieldFrom(53, randomSU3);
  const Gauge a2 = smeared(
      stout("<version>2</version><no_smear_dir>3</no_smear_dir>" + run + "0.12</link_smear_fact>"),
      u2);
  for (int mu = 0; mu < 3; ++mu) EXPECT_TRUE(sameField(a2[mu], a[mu])) << mu;

  const Gauge all = smeared(stout("<version>3</version><smear_dirs>1 1 1 1</smear_dirs>" + run +
                                  "0.12</link_smear_fact>"),
                            u);
  for (const char* nowhere : {"7", "-4"}) {
    const Gauge c = smeared(stout(std::string("<no_smear_dir>") + nowhere + "</no_smear_dir>" +
                                  run + "0.12</link_smear_fact>"),
                            u);
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(c[mu], all[mu])) << nowhere << mu;
  }

  for (const char* n : {"0", "-1"}) {
    Gauge z;
    EXPECT_PRINTS(
        "", z = smeared(stout(std::string("<no_smear_dir>3</no_smear_dir><link_smear_num>") + n +
                              "</link_smear_num><link_smear_fact>0.12</link_smear_fact>"),
                        u););
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(z[mu], u[mu])) << n << mu;
  }
}

// ---- Writers ------------------------------------------------------------------------------

// The record of kind P read from the group in r, written back into w.
template <class P>
void writeBack(ZAM::XMLReader& r, ZAM::XMLBufferWriter& w) {
  write(w, "LinkSmearing", Veltra::readRecord<P>(r, "/LinkSmearing"));
}

// Each writer's version and tags in order, and what it writes read back as
// a group of its kind gives the same smearing.
TEST_F(LinkSmearingTest, WritersWriteTheirVersionAndReadBack) {
  struct Case {
    std::string group, tags;
  };
  const std::vector<Case> cases = {
      {ape("<link_smear_num>1</link_smear_num><link_smear_fact>2.5</link_smear_fact>"
           "<no_smear_dir>2</no_smear_dir>"),
       "version=2 LinkSmearingType=APE_SMEAR link_smear_num=1 link_smear_fact=2.5 "
       "no_smear_dir=2 BlkMax=100 BlkAccu=1e-05 "},
      {hyp("<version>3</version><num_smear>1</num_smear>" + kHypWeights),
       "version=5 LinkSmearingType=HYP_SMEAR alpha1=0.75 alpha2=0.6 alpha3=0.3 num_smear=1 "
       "no_smear_dir=-1 BlkMax=100 BlkAccu=1e-05 "},
      {stout("<no_smear_dir>1</no_smear_dir><link_smear_num>1</link_smear_num>"
             "<link_smear_fact>0.125</link_smear_fact>"),
       "version=3 LinkSmearingType=STOUT_SMEAR link_smear_num=1 link_smear_fact=0.125 "
       "smear_dirs=1 0 1 1 "},
      {group("<LinkSmearingType>NONE</LinkSmearingType>"), "version=1 LinkSmearingType=NONE "},
  };
  for (const Case& c : cases) {
    std::istringstream is(c.group);
    ZAM::XMLReader r(is);
    std::string type;
    ZAM::read(r, "/LinkSmearing/LinkSmearingType", type);
    ZAM::XMLBufferWriter w;
    if (type == "APE_SMEAR") writeBack<Veltra::APELinkSmearingEnv::Params>(r, w);
    if (type == "HYP_SMEAR") writeBack<Veltra::HypLinkSmearingEnv::Params>(r, w);
    if (type == "STOUT_SMEAR") writeBack<Veltra::StoutLinkSmearingEnv::Params>(r, w);
    if (type == "NONE") writeBack<Veltra::NoLinkSmearingEnv::Params>(r, w);

    const std::string text = w.printCurrentContext();
    std::string tags;
    const std::regex element("<([A-Za-z_0-9]+)>([^<]*)</\\1>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element);
         it != std::sregex_iterator(); ++it)
      tags += (*it)[1].str() + "=" + (*it)[2].str() + " ";
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(tags, c.tags);
    }

    const Gauge v = smeared(c.group, u), v2 = smeared(text, u);
    for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(v[mu], v2[mu])) << type << mu;
  }
}

}  // namespace
