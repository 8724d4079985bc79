// The baryon operator NUCLEON on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: its registration, its four components against the Cg5
// diquark written out with colour contractions of whole fields, the sign
// choosing the sink or the source smearing, the symmetry in the first two
// quarks, gauge invariance, and its parameters written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "hadron_contraction_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/simple_baryon_operator_w.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"

namespace {

using namespace hadroncontractiontest;
using Veltra::BaryonOperator;
using Veltra::Handle;
using ZAM::LatticeFermion;

const char kNone[] = "<wvf_kind>NONE</wvf_kind>";
const char kGauss[] =
    "<wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2.0</wvf_param>"
    "<wvfIntPar>3</wvfIntPar><no_smear_dir>3</no_smear_dir>";

std::string operatorXML(const std::string& source, const std::string& sink, int version = 2) {
  return "<BaryonOperator><version>" + std::to_string(version) +
         "</version><BaryonOperatorType>NUCLEON</BaryonOperatorType><SourceQuarkSmearing>" +
         source + "</SourceQuarkSmearing><SinkQuarkSmearing>" + sink +
         "</SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE</LinkSmearingType>"
         "</LinkSmearing></BaryonOperator>";
}

class Nucleon : public Hadrons {
 protected:
  Nucleon() {
    Veltra::QuarkSmearingEnv::registerAll();
    Veltra::LinkSmearingEnv::registerAll();
    Veltra::BaryonOperatorEnv::registerAll();
  }
  Handle<BaryonOperator<LatticeFermion>> make(const std::string& text) {
    std::istringstream is(text);
    ZAM::XMLReader xml(is);
    return Handle<BaryonOperator<LatticeFermion>>(
        Veltra::TheBaryonOperatorFactory::Instance().createObject("NUCLEON", xml, "/BaryonOperator",
                                                                  u));
  }
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u = gaugetest::gaugeFrom(5, gaugetest::randomSU3);
};

LatticeFermion randomFermion(unsigned seed) { return gaugetest::randomField<LatticeFermion>(seed); }

// cc(a, b, k) = eps_ijl q1[a]_i q2[b]_j q3[k]_l, and with the entries of
// Gamma(5): d[k] = cc(1,0,k) - cc(0,1,k) + cc(3,2,k) - cc(2,3,k).
ZAM::LatticeComplex nucleonByExpressions(const LatticeFermion& q1, const LatticeFermion& q2,
                                         const LatticeFermion& q3, int k) {
  const auto cc = [&](int a, int b) {
    ZAM::LatticeComplex c =
        ZAM::colorContract(ZAM::peekSpin(q1, a), ZAM::peekSpin(q2, b), ZAM::peekSpin(q3, k));
    return c;
  };
  ZAM::LatticeComplex d = cc(1, 0) - cc(0, 1) + cc(3, 2) - cc(2, 3);
  return d;
}

double maxDiff(const ZAM::LatticeComplex& a, const ZAM::LatticeComplex& b) {
  double d = gaugetest::toDouble(ZAM::norm2(a - b)), n = gaugetest::toDouble(ZAM::norm2(a));
  return std::sqrt(d / n);
}

TEST_F(Nucleon, RegistersItsKeyOnce) {
  EXPECT_TRUE(Veltra::BaryonOperatorEnv::registerAll());
  const auto keys = Veltra::TheBaryonOperatorFactory::Instance().keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "NUCLEON"), 1);
}

// The sign picks the smearing: without smearing PLUS and MINUS give the
// contraction of the quarks as given; with a sink smearing PLUS gives that
// of the smeared quarks and MINUS still the plain one.
TEST_F(Nucleon, ComponentsAreTheCg5DiquarkOfTheSmearedQuarks) {
  const LatticeFermion q1 = randomFermion(171), q2 = randomFermion(172), q3 = randomFermion(173);
  std::istringstream gs(std::string("<S>") + kGauss + "</S>");
  ZAM::XMLReader gxml(gs);
  Handle<Veltra::QuarkSmearing<LatticeFermion>> gauss(
      Veltra::TheFermSmearingFactory::Instance().createObject("GAUGE_INV_GAUSSIAN", gxml, "/S"));
  LatticeFermion s1 = q1, s2 = q2, s3 = q3;
  (*gauss)(s1, u);
  (*gauss)(s2, u);
  (*gauss)(s3, u);
  const struct {
    const char* sink;
    int isign;
    bool smeared;
  } cases[] = {{kNone, 1, false}, {kNone, -1, false}, {kGauss, 1, true}, {kGauss, -1, false}};
  for (const auto& c : cases) {
    const Handle<BaryonOperator<LatticeFermion>> op = make(operatorXML(kNone, c.sink));
    const ZAM::multi1d<ZAM::LatticeComplex> d = (*op)(q1, q2, q3, c.isign);
    ASSERT_EQ(d.size(), 4);
    for (int k = 0; k < 4; ++k) {
      const ZAM::LatticeComplex want =
          c.smeared ? nucleonByExpressions(s1, s2, s3, k) : nucleonByExpressions(q1, q2, q3, k);
      EXPECT_LE(maxDiff(want, d[k]), 1e-13) << c.sink << " " << c.isign << " " << k;
    }
  }
}

// Gamma(5) and the colour epsilon are both antisymmetric: exchanging the
// first two quarks changes nothing; a gauge transformation of all three
// quarks at each site changes nothing either.
TEST_F(Nucleon, IsSymmetricInTheFirstTwoQuarksAndGaugeInvariant) {
  const LatticeFermion q1 = randomFermion(181), q2 = randomFermion(182), q3 = randomFermion(183);
  const Handle<BaryonOperator<LatticeFermion>> op = make(operatorXML(kNone, kNone));
  const ZAM::multi1d<ZAM::LatticeComplex> d = (*op)(q1, q2, q3, 1), e = (*op)(q2, q1, q3, 1);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(19);
  const LatticeFermion g1 = g * q1, g2 = g * q2, g3 = g * q3;
  const ZAM::multi1d<ZAM::LatticeComplex> f = (*op)(g1, g2, g3, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_LE(maxDiff(d[k], e[k]), 1e-14) << k;
    EXPECT_LE(maxDiff(d[k], f[k]), 1e-13) << k;
  }
}

TEST_F(Nucleon, WritesItsParametersBack) {
  std::istringstream is(operatorXML(kNone, kGauss));
  ZAM::XMLReader xml(is);
  Veltra::SimpleBaryonOperatorEnv::Params p;
  read(xml, "/BaryonOperator", p);
  EXPECT_EQ(p.sink_quark_smearing.id, "GAUGE_INV_GAUSSIAN");
  EXPECT_EQ(p.link_smearing.id, "NONE");
  ZAM::XMLBufferWriter w;
  write(w, "BaryonOperator", p);
  // The writer's text stands on the primary node.
  if (!ZAM::Layout::primaryNode()) return;
  const std::string text = w.str();
  for (const char* piece :
       {"<version>2</version>", "<BaryonOperatorType>NUCLEON</BaryonOperatorType>",
        "<wvfIntPar>3</wvfIntPar>", "<LinkSmearingType>NONE</LinkSmearingType>"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_LT(text.find("SourceQuarkSmearing"), text.find("SinkQuarkSmearing"));
  EXPECT_LT(text.find("SinkQuarkSmearing"), text.find("<LinkSmearing>"));
}

}  // namespace
