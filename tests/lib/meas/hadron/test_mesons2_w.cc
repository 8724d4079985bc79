// The meson correlators on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// against a second route through the data-parallel layer's generic
// expressions, gauge invariance, the pion of one propagator positive and
// real, the output starting at the source slice, and the free Wilson
// propagator's mesons against the contraction worked out in momentum space.
// The fields and references are the same on any layout.
#include <gtest/gtest.h>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/mesons2_w.h"

namespace {

using namespace hadroncontractiontest;

// The meson correlators through whole-field expressions and sft.
Table mesonsByExpressions(const LatticePropagator& q1, const LatticePropagator& q2,
                          const SftMom& phases) {
  Table t(16, phases.numMomenta(), phases.numTimeSlices());
  const LatticePropagator anti = ZAM::Gamma(15) * q2 * ZAM::Gamma(15);
  for (int g = 0; g < 16; ++g) {
    const LatticePropagator sandwiched = ZAM::Gamma(g) * q1 * ZAM::Gamma(g);
    const LatticeComplex c = ZAM::localInnerProduct(anti, sandwiched);
    const ZAM::multi2d<ZAM::Complex> h = phases.sft(c);
    for (int p = 0; p < phases.numMomenta(); ++p)
      for (int k = 0; k < phases.numTimeSlices(); ++k) t(g, p, k) = h(p, k);
  }
  return t;
}

TEST_F(Hadrons, MesonsAgreeWithWholeFieldExpressionsAndAreGaugeInvariant) {
  const SftMom phases(2, coords(1, 2, 0, 3), false, 3);
  ASSERT_EQ(phases.numMomenta(), 19);
  const LatticePropagator q1 = hadrontest::randomProp(11), q2 = hadrontest::randomProp(12);
  Table direct;
  EXPECT_EQ(hadrontest::globalSums([&] { direct = Veltra::mesonCorrelators(q1, q2, phases); }),
            1);
  EXPECT_LE(hadrontest::relDiff(mesonsByExpressions(q1, q2, phases), direct), 1e-13);

  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(5),
                                h = hadrontest::constantSU3(6);
  const Table moved = Veltra::mesonCorrelators(hadrontest::transformed(q1, g, h),
                                               hadrontest::transformed(q2, g, h), phases);
  EXPECT_LE(hadrontest::relDiff(direct, moved), 1e-12);
}

TEST_F(Hadrons, PionOfOnePropagatorIsPositiveAndReal) {
  const SftMom phases(0, false, 3);
  const LatticePropagator q = hadrontest::randomProp(21);
  const Table t = Veltra::mesonCorrelators(q, q, phases);
  for (int k = 0; k < Lt; ++k) {
    const Cd c = value(t, 15, 0, k);
    EXPECT_GT(c.real(), 0) << k;
    EXPECT_LE(std::abs(c.imag()), 1e-13 * c.real()) << k;
  }
}

TEST_F(Hadrons, MesonOutputStartsAtTheSourceSlice) {
  const SftMom phases(1, false, 3);
  const LatticePropagator q1 = hadrontest::randomProp(31), q2 = hadrontest::randomProp(32);
  const Table t = Veltra::mesonCorrelators(q1, q2, phases);
  for (int t0 : {0, 3, 7}) {
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "root");
    Veltra::mesons2(q1, q2, phases, t0, w, "Point_Point_Wilson_Mesons");
    ZAM::pop(w);
    const auto out = readGroup(w, "Point_Point_Wilson_Mesons", "mesprop", 16, 7, Lt);
    ZAM::XMLReader r(w);
    for (int g = 0; g < 16; ++g) {
      int gv = -1;
      ZAM::read(r, "/root/Point_Point_Wilson_Mesons/elem[" + std::to_string(g + 1) + "]/gamma_value",
                gv);
      EXPECT_EQ(gv, g);
      for (int p = 0; p < 7; ++p)
        for (int k = 0; k < Lt; ++k) {
          const Cd want = value(t, g, p, (k + t0) % Lt);
          EXPECT_TRUE(near(out[g][p][k], want, std::abs(want) + 1)) << t0 << " " << g << " " << k;
        }
    }
    multi1d<int> mom;
    ZAM::read(r, "/root/Point_Point_Wilson_Mesons/elem[1]/momenta/elem[1]/sink_mom", mom);
    EXPECT_EQ(mom.size(), 3);
  }
}

// The free Wilson propagator of a point source at the origin, on unit links,
// time antiperiodic, mass 0.1, solved by the propagator driver.
LatticePropagator freeSolvedPropagator(double mass) {
  auto S = fermacttest::action("<FermAct>WILSON</FermAct><Mass>" + std::to_string(mass) +
                               "</Mass><boundary>1 1 1 -1</boundary>");
  LatticePropagator q = ZAM::zero;
  ZAM::XMLBufferWriter w;
  int n = -1;
  ZAM::push(w, "root");
  statestest::coutOf([&] {
    S->quarkProp(q, w, fermacttest::pointSource(), fermacttest::stateOf(*S, statestest::unitGauge()),
                 solvertest::invertParam(solvertest::cgGroup(1e-12, 1000)),
                 Veltra::QUARK_SPIN_TYPE_FULL, n);
  });
  ZAM::pop(w);
  return q;
}

// S~(k, t) = sum_x exp(-i k.x) S(x, t) = (1/Lt) sum_k4 exp(i k4 t) M(k)^-1
// of the free propagator, k spatial.
Dense freeMixed(double mass, const int* n, int t, int Lt, int Ls) {
  const double pi = std::acos(-1.0);
  Dense S{};
  for (int n4 = 0; n4 < Lt; ++n4) {
    double p[4], A = mass, s2 = 0;
    for (int mu = 0; mu < 3; ++mu) p[mu] = 2.0 * pi * n[mu] / Ls;
    p[3] = (2.0 * n4 + 1) * pi / Lt;
    for (int mu = 0; mu < 4; ++mu) {
      A += 1 - std::cos(p[mu]);
      s2 += std::sin(p[mu]) * std::sin(p[mu]);
    }
    const Cd e = std::polar(1.0, p[3] * t) / (Lt * (A * A + s2));
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) {
        Cd m = a == b ? Cd(A, 0) : Cd(0, 0);
        for (int mu = 0; mu < 4; ++mu)
          m -= Cd(0, 1) * fermacttest::gammaMatrix(mu)[a][b] * std::sin(p[mu]);
        S[a][b] += e * m;
      }
  }
  return S;
}

Dense adjoint(const Dense& m) {
  Dense r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = std::conj(m[j][i]);
  return r;
}
Cd traceOf(const Dense& m) { return m[0][0] + m[1][1] + m[2][2] + m[3][3]; }

TEST_F(Hadrons, FreeMesonsEqualTheMomentumSpaceContraction) {
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  const double mass = 0.1;
  const LatticePropagator q = freeSolvedPropagator(mass);
  const SftMom phases(1, false, 3);
  const Table t = Veltra::mesonCorrelators(q, q, phases);
  using hadrontest::operator*;
  const Dense g5 = hadrontest::gammaDense(15);
  // C_g(t, p) = (3 / Vs) sum_k Tr[(g5 S~(k + p) g5)^+ Gamma(g) S~(k) Gamma(g)].
  for (int pn = 0; pn < phases.numMomenta(); ++pn) {
    const multi1d<int> p = phases.momentum(pn);
    for (int k = 0; k < Lt; ++k) {
      std::vector<Dense> Sk(Vs), Skp(Vs);
      for (int idx = 0; idx < Vs; ++idx) {
        int n[3] = {idx % 4, (idx / 4) % 4, idx / 16};
        int np[3] = {(n[0] + p[0] + 4) % 4, (n[1] + p[1] + 4) % 4, (n[2] + p[2] + 4) % 4};
        Sk[idx] = freeMixed(mass, n, k, Lt, 4);
        Skp[idx] = adjoint(g5 * freeMixed(mass, np, k, Lt, 4) * g5);
      }
      for (int g = 0; g < 16; ++g) {
        const Dense G = hadrontest::gammaDense(g);
        Cd want = 0;
        for (int idx = 0; idx < Vs; ++idx) want += traceOf(Skp[idx] * G * Sk[idx] * G);
        want *= 3.0 / Vs;
        const Cd got = value(t, g, pn, k);
        EXPECT_LE(std::abs(got - want), 1e-9 * std::abs(value(t, 15, 0, k)))
            << "gamma " << g << " momentum " << pn << " slice " << k;
      }
    }
  }
  // The pion at rest falls off from the source and is symmetric about Lt / 2.
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  for (int k = 1; k < Lt / 2; ++k) {
    EXPECT_LT(value(t, 15, zero, k).real(), value(t, 15, zero, k - 1).real());
    EXPECT_NEAR(value(t, 15, zero, k).real(), value(t, 15, zero, Lt - k).real(),
                1e-9 * value(t, 15, zero, k).real());
  }
}

}  // namespace
