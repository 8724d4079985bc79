// The NEF-type actions "NEF", "UNPRECONDITIONED_NEF", "KNO", "ZOLO_NEF",
// "UNPRECONDITIONED_ZOLO_NEF" and the overlap-domain-wall actions "OVDWF",
// "UNPRECONDITIONED_OVDWF" on a 4^3 x 4 lattice, on 1, 2 and 4 processes:
// their parameters from XML, the lines they print, the per-slice
// coefficients of KNO and of the Zolotarev actions and their registration
// (their propagators: test_nef_fermacts_array_w_propagators.cc).
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "actions/ferm/fermacts/kno_fermact_array_w.h"
#include "actions/ferm/fermacts/ovdwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/zolo_nef_fermacts_array_w.h"
#include "actions/ferm/fermacts/zolotarev.h"
#include "nef_fermacts_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace neftest;

// What every group gives, through either factory.
TEST_F(DWF, NefTypeParametersFromXml) {
  struct Case {
    std::string xml;
    double over_mass, mass;
    int n5;
  };
  const std::vector<Case> cases = {
      {nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5), 1.8, 0.1, 4},
      {nefGroup("UNPRECONDITIONED_NEF", 1.6, -0.2, 2, 2, 1), 1.6, -0.2, 2},
      {dwfGroup("OVDWF", 1.4, 0.05, 6), 1.4, 0.05, 6},
      {dwfGroup("UNPRECONDITIONED_OVDWF", 1.4, 0.05, 3, "<a5>2</a5>"), 1.4, 0.05, 3},
      {knoGroup(1.8, 0.1, 1.0, {1.5, 2, 2.5}), 1.8, 0.1, 3},
      {zoloGroup("ZOLO_NEF", 1.7, 0.2, 5, 1.25, 0.25), 1.7, 0.2, 5},
      {zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.7, 0.2, 4, 1.25, 0.25,
                 zolotarevApproximation(0.01, 1)),
       1.7, 0.2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto a = action5D(c.xml);
    auto b = action(c.xml);
    EXPECT_EQ(typeid(*a), typeid(*b));
    EXPECT_EQ(a->size(), c.n5);
    EXPECT_EQ(toDouble(a->getQuarkMass()), c.mass);
  }
  // The fields of each record.
  auto nef = action5D(nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5));
  const auto& np = dynamic_cast<const Veltra::EvenOddPrecNEFFermActArray&>(*nef).getParams();
  EXPECT_EQ(toDouble(np.OverMass), 1.8);
  EXPECT_EQ(toDouble(np.b5), 1.5);
  EXPECT_EQ(toDouble(np.c5), 0.5);
  auto ov = action5D(dwfGroup("UNPRECONDITIONED_OVDWF", 1.4, 0.05, 3, "<a5>2</a5>"));
  EXPECT_EQ(toDouble(dynamic_cast<const Veltra::UnprecOvDWFermActArray&>(*ov).getParams().a5), 2);
  auto ov1 = action5D(dwfGroup("OVDWF", 1.4, 0.05, 3));
  EXPECT_EQ(toDouble(dynamic_cast<const Veltra::EvenOddPrecOvDWFermActArray&>(*ov1).getParams().a5),
            1);
  auto kno = action5D(knoGroup(1.8, 0.1, 0.75, {1.5, 2, 2.5}));
  const auto& kp = dynamic_cast<const Veltra::EvenOddPrecKNOFermActArray&>(*kno).getParams();
  EXPECT_EQ(toDouble(kp.a5), 0.75);
  EXPECT_EQ(doubles(kp.coefs), (std::vector<double>{1.5, 2, 2.5}));
  // Without ApproximationType: the tanh form on [0, 1].
  auto zt = action5D(zoloGroup("ZOLO_NEF", 1.7, 0.2, 5, 1.25, 0.25));
  const auto& zp = dynamic_cast<const Veltra::EvenOddPrecZoloNEFFermActArray&>(*zt).getParams();
  EXPECT_EQ(zp.approximation_type, Veltra::COEFF_TYPE_TANH_UNSCALED);
  EXPECT_EQ(toDouble(zp.ApproxMin), 0);
  EXPECT_EQ(toDouble(zp.ApproxMax), 0);

  // Records written and read back are the same records.
  const auto npBack = statestest::writtenAndReadBack(np);
  EXPECT_EQ(toDouble(npBack.Mass), 0.1);
  EXPECT_EQ(npBack.N5, 4);
  EXPECT_EQ(toDouble(npBack.c5), 0.5);
  const auto kpBack = statestest::writtenAndReadBack(kp);
  EXPECT_EQ(kpBack.N5, 3);
  EXPECT_EQ(doubles(kpBack.coefs), doubles(kp.coefs));
  auto zz = action5D(
      zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.7, 0.2, 4, 1.25, 0.25, zolotarevApproximation(0.1, 2)));
  const auto& zzp = dynamic_cast<const Veltra::UnprecZoloNEFFermActArray&>(*zz).getParams();
  const auto zzBack = statestest::writtenAndReadBack(zzp);
  EXPECT_EQ(zzBack.approximation_type, Veltra::COEFF_TYPE_ZOLOTAREV);
  EXPECT_EQ(toDouble(zzBack.ApproxMin), 0.1);
  EXPECT_EQ(toDouble(zzBack.ApproxMax), 2);
  EXPECT_EQ(zzBack.N5, 4);
}

// A NEF or OVDWF group without one of its required elements: the reader's
// text, which passes to the caller (the KNO and Zolotarev records end the
// job instead, in the probe).
TEST_F(DWF, NefAndOvdwfRequireTheirElements) {
  const std::string nef = nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5);
  const std::pair<std::string, std::string> cases[] = {
      {nef.substr(0, nef.find("<c5>")) + kBoundary, "c5"},
      {"<FermAct>UNPRECONDITIONED_NEF</FermAct><OverMass>1.8</OverMass><Mass>0.1</Mass>"
       "<b5>1</b5><c5>0</c5>" + kBoundary, "N5"},
      {"<FermAct>OVDWF</FermAct><OverMass>1.8</OverMass><N5>4</N5>" + kBoundary, "Mass"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::string thrown;
    try {
      action5D(c.first);
    } catch (const std::string& e) {
      thrown = e;
    }
    EXPECT_NE(thrown.find(c.second), std::string::npos) << thrown;
  }
}

// The construction line of the even-odd NEF action and the coefficient
// reports, printed again on every operator request.
TEST_F(DWF, ConstructionAndCoefficientLines) {
  const std::string made =
      statestest::coutOf([] { action5D(nefGroup("NEF", 1.8, 0.1, 4, 1.5, 0.5)); });
  const std::string unprec =
      statestest::coutOf([] { action5D(nefGroup("UNPRECONDITIONED_NEF", 1.8, 0.1, 4, 1.5, 0.5)); });
  auto kno = action5D(knoGroup(1.8, 0.1, 1, {1.5, 2, 2.5}));
  auto ze = action5D(zoloGroup("ZOLO_NEF", 1.8, 0.1, 3, 1.25, 0.25));
  auto zu = action5D(zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.8, 0.1, 3, 1.25, 0.25));
  const State s = State(kno->createState(unit));
  const auto twoRequests = [&](const Action5D& S) {
    return statestest::coutOf([&] {
      Veltra::Handle<const ArrayOp> a(S->linOp(s)), b(S->linOpPV(s));
    });
  };
  const std::string k = twoRequests(kno), e = twoRequests(ze), u = twoRequests(zu);
  if (!statestest::primary()) return;
  EXPECT_EQ(made,
            "Construct EvenOddPrecNEFFermActArray: OverMass = 1.8  Mass = 0.1  N5 = 4  b5 = 1.5"
            "  c5 = 0.5\n");
  EXPECT_EQ(unprec, "");
  const std::string knoLines =
      "Initing General NEF Linop: N5=3\n"
      "                           a5=1\n"
      "                           coef(0) = 1.5\n"
      "                           coef(1) = 2\n"
      "                           coef(2) = 2.5\n"
      " b5[0] =1.25 c5[0] =0.25\n"
      " b5[1] =1.5 c5[1] =0.5\n"
      " b5[2] =1.75 c5[2] =0.75\n";
  EXPECT_EQ(k, knoLines + knoLines);
  const std::string slices =
      "i=0 omega[0]=1 b5[0] =1.25 c5[0] =0.25\n"
      "i=0 b5[0]+c5[0]/omega[0] =1.5 b5[0]-c5[0]=1\n"
      "i=1 omega[1]=1 b5[1] =1.25 c5[1] =0.25\n"
      "i=1 b5[1]+c5[1]/omega[1] =1.5 b5[1]-c5[1]=1\n"
      "i=2 omega[2]=1 b5[2] =1.25 c5[2] =0.25\n"
      "i=2 b5[2]+c5[2]/omega[2] =1.5 b5[2]-c5[2]=1\n";
  const std::string head =
      "Initing Linop with Higham Rep tanh Coefficients\n"
      "Initing Zolo NEF Linop: N5=3 b5+c5=1.5 b5-c5=1 epsilon=0 scale=1 ";
  EXPECT_EQ(e, head + "maxerr=1\n" + slices + head + "maxerr=1\n" + slices);
  const std::string gammas = "gamma[0] = 1\ngamma[1] = 1\ngamma[2] = 1\n";
  EXPECT_EQ(u, head + "Maxerr=1\n" + gammas + slices + head + "Maxerr=1\n" + gammas + slices);
}

// KNO: b5[s] - c5[s] = a5 and b5[s] + c5[s] = coefs[s] for every slice.
TEST_F(DWF, KnoCoefficients) {
  const std::vector<double> coefs = {0.3, 1.7, 2.9, 0.45, 1.1};
  auto S = action5D(knoGroup(1.8, 0.1, 0.6, coefs));
  const auto bc = coefficientsOf(dynamic_cast<const Veltra::EvenOddPrecKNOFermActArray&>(*S));
  ASSERT_EQ(bc.first.size(), coefs.size());
  for (size_t i = 0; i < coefs.size(); ++i) {
    EXPECT_NEAR(bc.first[i] - bc.second[i], 0.6, 1e-15);
    EXPECT_NEAR(bc.first[i] + bc.second[i], coefs[i], 1e-15);
  }
}

// Zolotarev NEF: slice s has b5[s] + c5[s] = (b5 + c5)/gamma_s and b5[s] -
// c5[s] = b5 - c5, gamma_s the points of [ApproxMin, ApproxMax] where the
// Zolotarev approximation of degree N5 on [ApproxMin/ApproxMax, 1] is 1,
// scaled to the interval; the tanh form weighs every slice 1.
TEST_F(DWF, ZoloCoefficients) {
  struct Case {
    double lo, hi;
    int n5;
  };
  for (const Case& c : {Case{0.01, 1, 4}, Case{0.1, 2.5, 5}, Case{0.05, 1.5, 2}}) {
    SCOPED_TRACE(c.n5);
    const double b5 = 1.4, c5 = 0.6;
    const std::string approx = zolotarevApproximation(c.lo, c.hi);
    auto eo = action5D(zoloGroup("ZOLO_NEF", 1.8, 0.1, c.n5, b5, c5, approx));
    auto un = action5D(zoloGroup("UNPRECONDITIONED_ZOLO_NEF", 1.8, 0.1, c.n5, b5, c5, approx));
    const auto e = coefficientsOf(dynamic_cast<const Veltra::EvenOddPrecZoloNEFFermActArray&>(*eo));
    const auto u = coefficientsOf(dynamic_cast<const Veltra::UnprecZoloNEFFermActArray&>(*un));
    EXPECT_EQ(e, u);
    zolotarev_data* z = zolotarev(static_cast<float>(c.lo / c.hi), c.n5, 0);
    ASSERT_NE(z, nullptr);
    std::vector<double> gamma;
    for (int s = 0; s < c.n5; ++s) gamma.push_back(z->exact_points[s] * c.hi);
    zolotarev_free(z);
    for (int s = 0; s < c.n5; ++s) {
      EXPECT_GE(gamma[s], c.lo * (1 - 1e-6));
      EXPECT_LE(gamma[s], c.hi * (1 + 1e-12));
      EXPECT_NEAR((e.first[s] + e.second[s]) * gamma[s], b5 + c5, 1e-13);
      EXPECT_NEAR(e.first[s] - e.second[s], b5 - c5, 1e-13);
    }
    // The weights differ from slice to slice.
    std::sort(gamma.begin(), gamma.end());
    EXPECT_EQ(std::adjacent_find(gamma.begin(), gamma.end()), gamma.end());
  }
  auto tanh = action5D(zoloGroup("ZOLO_NEF", 1.8, 0.1, 4, 1.4, 0.6));
  const auto t = coefficientsOf(dynamic_cast<const Veltra::EvenOddPrecZoloNEFFermActArray&>(*tanh));
  EXPECT_EQ(t.first, std::vector<double>(4, 1.4));
  EXPECT_EQ(t.second, std::vector<double>(4, 0.6));
}

// The a5 an overlap-domain-wall group gives is kept and not used: the
// operators of a5 = 2 are those of a5 = 1, in both forms and both signs.
TEST_F(DWF, OvdwfOperatorsIgnoreA5) {
  const Fields psi = randomFields(31);
  for (const std::string key : {"OVDWF", "UNPRECONDITIONED_OVDWF"}) {
    SCOPED_TRACE(key);
    auto one = action5D(dwfGroup(key, 1.6, 0.1, 4));
    auto two = action5D(dwfGroup(key, 1.6, 0.1, 4, "<a5>2</a5>"));
    const State s = State(one->createState(hot));
    Veltra::Handle<const ArrayOp> A(one->linOp(s)), B(two->linOp(s));
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields a(4), b(4);
      (*A)(a, psi, isign);
      (*B)(b, psi, isign);
      double size = 0, diff = 0;
      for (int i = 0; i < 4; ++i) {
        size += toDouble(ZAM::norm2(a[i], A->subset()));
        diff += toDouble(ZAM::norm2(a[i] - b[i], A->subset()));
      }
      EXPECT_GT(size, 1.0);
      EXPECT_EQ(diff, 0.0);
    }
  }
}

// The five-dimensional aggregate holds every new key in both factories.
TEST_F(DWF, AggregateRegistersTheNefTypeKeys) {
  EXPECT_TRUE(Veltra::WilsonTypeFermActs5DEnv::registerAll());
  EXPECT_TRUE(Veltra::EvenOddPrecKNOFermActArrayEnv::registerAll());
  const std::vector<std::string> five = Veltra::TheWilsonTypeFermAct5DFactory::Instance().keys();
  const std::vector<std::string> all = Veltra::TheFermionActionFactory::Instance().keys();
  for (const std::string k : {"NEF", "UNPRECONDITIONED_NEF", "OVDWF", "UNPRECONDITIONED_OVDWF",
                              "KNO", "ZOLO_NEF", "UNPRECONDITIONED_ZOLO_NEF"}) {
    EXPECT_NE(std::find(five.begin(), five.end(), k), five.end()) << k;
    EXPECT_NE(std::find(all.begin(), all.end(), k), all.end()) << k;
  }
}

}  // namespace
