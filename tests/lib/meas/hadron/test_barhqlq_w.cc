// The baryon correlators on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// their trace values for the unit propagator, against a second route
// through the data-parallel layer's generic expressions, gauge invariance,
// the repetitions among equal propagators, and the time order, boundary
// signs and slice averages of the output.
#include <gtest/gtest.h>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/barspinmat_w.h"

namespace {

using namespace hadroncontractiontest;

// The unit matrix in spin and colour at every site.
LatticePropagator unitProp() {
  LatticePropagator q = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) q.elem(i).elem(s, s).elem(c, c) = ZAM::RComplex<double>(1, 0);
  return q;
}

// With q = 1 the diquark of sp is 2 (sp^T sp) x 1_colour, so S = 6 Tr(sp^T
// sp) Tr T and P = 6 Tr(T sp^T sp); the sixteen values per site follow from
// the traces of the spin matrices alone.
TEST_F(Hadrons, BaryonsOfTheUnitPropagatorTakeTheirTraceValues) {
  const double perSite[16] = {60, 72, 144, 60, 72, 144, 36, 48, 432, 60, 60, 36, 48, 60, 48, 60};
  const SftMom phases(1, false, 3);
  Table t;
  const LatticePropagator one = unitProp();
  EXPECT_EQ(hadrontest::globalSums([&] { Veltra::barhqlq(one, one, phases, t); }), 1);
  ASSERT_EQ(t.size3(), 16);
  ASSERT_EQ(t.size2(), 7);
  ASSERT_EQ(t.size1(), Lt);
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  ASSERT_EQ(zero, 3);
  for (int b = 0; b < 16; ++b)
    for (int k = 0; k < Lt; ++k) {
      EXPECT_NEAR(value(t, b, zero, k).real(), perSite[b] * Vs, 1e-12 * perSite[b] * Vs) << b;
      EXPECT_NEAR(value(t, b, zero, k).imag(), 0, 1e-12 * perSite[b] * Vs) << b;
      for (int p = 0; p < 7; ++p) {
        if (p == zero) continue;
        EXPECT_LE(std::abs(value(t, b, p, k)), 1e-11) << b << " " << p;
      }
    }
}

// The baryon correlators through whole-field expressions: quarkContract13,
// the spin and colour traces and the spin matrices as fields.
LatticeComplex traceS(const LatticePropagator& x, const LatticePropagator& D,
                      const ZAM::SpinMatrix& T) {
  const ZAM::LatticeColorMatrix dc = ZAM::traceSpin(D);
  LatticePropagator dcSpin = ZAM::zero;
  for (int s = 0; s < 4; ++s) ZAM::pokeSpin(dcSpin, dc, s, s);
  const LatticePropagator prod = x * dcSpin;
  const ZAM::LatticeSpinMatrix tc = ZAM::traceColor(prod);
  const ZAM::LatticeSpinMatrix ttc = T * tc;
  LatticeComplex r = ZAM::trace(ttc);
  return r;
}
LatticeComplex traceP(const LatticePropagator& x, const LatticePropagator& D,
                      const ZAM::SpinMatrix& T) {
  const LatticePropagator prod = x * D;
  const ZAM::LatticeSpinMatrix tc = ZAM::traceColor(prod);
  const ZAM::LatticeSpinMatrix ttc = T * tc;
  LatticeComplex r = ZAM::trace(ttc);
  return r;
}
LatticePropagator diquark(const LatticePropagator& a, const LatticePropagator& b,
                          const ZAM::SpinMatrix& sp) {
  const LatticePropagator as = a * sp, sb = sp * b;
  LatticePropagator d = ZAM::quarkContract13(as, sb);
  return d;
}

enum Kind { kSigma, kLambda, kSigmast, kLambdaNaive, kXi };

LatticeComplex baryonByExpressions(Kind kind, const LatticePropagator& q1,
                                   const LatticePropagator& q2, const ZAM::SpinMatrix& T,
                                   const ZAM::SpinMatrix& sp) {
  const LatticePropagator d12 = diquark(q1, q2, sp), d21 = diquark(q2, q1, sp),
                          d22 = diquark(q2, q2, sp);
  LatticeComplex r;
  switch (kind) {
    case kSigma:
      r = traceS(q2, d12, T) + traceP(q2, d12, T);
      break;
    case kXi:
      r = traceS(q1, d12, T) + traceP(q1, d12, T);
      break;
    case kLambdaNaive:
      r = traceS(q1, d22, T);
      break;
    case kLambda:
      r = traceS(q1, d22, T) + traceP(q1, d22, T) + traceP(q2, d21, T);
      break;
    case kSigmast: {
      const LatticeComplex four =
          traceS(q2, d12, T) + traceP(q2, d12, T) + traceP(q2, d21, T) + traceP(q1, d22, T);
      r = ZAM::Real(2) * four + traceS(q1, d22, T);
      break;
    }
  }
  return r;
}

Table baryonsByExpressions(const LatticePropagator& q1, const LatticePropagator& q2,
                           const SftMom& phases) {
  struct Row {
    Kind kind;
    ZAM::SpinMatrix (*T)();
    ZAM::SpinMatrix (*sp)();
    double factor;
  };
  const Row rows[16] = {
      {kSigma, BSM::Tmixed, BSM::Cg5, 1},        {kLambda, BSM::Tmixed, BSM::Cg5, 1},
      {kSigmast, BSM::Tmixed, BSM::Cgm, 1},      {kSigma, BSM::Tmixed, BSM::Cg5g4, 1},
      {kLambda, BSM::Tmixed, BSM::Cg5g4, 1},     {kSigmast, BSM::Tmixed, BSM::Cg4m, 1},
      {kSigma, BSM::Tmixed, BSM::Cg5NR, 1},      {kLambda, BSM::Tmixed, BSM::Cg5NR, 1},
      {kSigmast, BSM::Tmixed, BSM::CgmNR, 4},    {kSigma, BSM::Tunpol, BSM::Cg5, 1},
      {kSigma, BSM::Tunpol, BSM::Cg5g4, 1},      {kSigma, BSM::Tunpol, BSM::Cg5NR, 1},
      {kLambdaNaive, BSM::Tunpol, BSM::Cg5, 1},  {kXi, BSM::Tunpol, BSM::Cg5, 1},
      {kLambdaNaive, BSM::Tunpol, BSM::Cg5, 1},  {kXi, BSM::Tmixed, BSM::Cg5, 1},
  };
  Table t(16, phases.numMomenta(), phases.numTimeSlices());
  for (int b = 0; b < 16; ++b) {
    const LatticeComplex c = ZAM::Real(rows[b].factor) *
                             baryonByExpressions(rows[b].kind, q1, q2, rows[b].T(), rows[b].sp());
    const ZAM::multi2d<ZAM::Complex> h = phases.sft(c);
    for (int p = 0; p < phases.numMomenta(); ++p)
      for (int k = 0; k < phases.numTimeSlices(); ++k) t(b, p, k) = h(p, k);
  }
  return t;
}

TEST_F(Hadrons, BaryonsAgreeWithWholeFieldExpressionsAndAreGaugeInvariant) {
  const SftMom phases(1, coords(0, 1, 3, 2), false, 3);
  const LatticePropagator q1 = hadrontest::randomProp(41), q2 = hadrontest::randomProp(42);
  Table direct;
  Veltra::barhqlq(q1, q2, phases, direct);
  EXPECT_LE(hadrontest::relDiff(baryonsByExpressions(q1, q2, phases), direct), 1e-12);

  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(7),
                                h = hadrontest::constantSU3(8);
  Table moved;
  Veltra::barhqlq(hadrontest::transformed(q1, g, h), hadrontest::transformed(q2, g, h), phases,
                  moved);
  EXPECT_LE(hadrontest::relDiff(direct, moved), 1e-12);
}

TEST_F(Hadrons, BaryonsOfEqualPropagatorsRepeatEachOther) {
  const SftMom phases(1, false, 3);
  const LatticePropagator q = hadrontest::randomProp(51), copy = q;
  Table t, t2;
  Veltra::barhqlq(q, q, phases, t);
  // One field passed twice takes the diquarks once: the numbers of two
  // equal fields, bit for bit.
  Veltra::barhqlq(q, copy, phases, t2);
  for (int i = 0; i < t.numElem(); ++i) ASSERT_EQ(value(t.slice()[i]), value(t2.slice()[i])) << i;
  const std::pair<int, int> same[] = {{14, 12}, {13, 9}, {15, 0}};
  for (const auto& s : same)
    for (int p = 0; p < 7; ++p)
      for (int k = 0; k < Lt; ++k) {
        const Cd a = value(t, s.first, p, k), b = value(t, s.second, p, k);
        EXPECT_LE(std::abs(a - b), 1e-13 * (std::abs(b) + 1)) << s.first << " " << s.second;
      }
}

// The written baryons against the table of the core: the time order from
// t0, the sign of the wrapped slices for antiperiodic boundaries, and the
// average with the correlators of the time-reversed propagators.
TEST_F(Hadrons, BaryonOutputOrdersSignsAndAveragesTheSlices) {
  const SftMom phases(1, false, 3);
  const LatticePropagator q1 = hadrontest::randomProp(61), q2 = hadrontest::randomProp(62);
  Table F, B;
  Veltra::barhqlq(q1, q2, phases, F);
  const LatticePropagator r1 = ZAM::Real(-1) * (ZAM::Gamma(7) * q1 * ZAM::Gamma(7)),
                          r2 = ZAM::Real(-1) * (ZAM::Gamma(7) * q2 * ZAM::Gamma(7));
  Veltra::barhqlq(r1, r2, phases, B);

  struct Case {
    int t0, bc;
    bool time_rev;
  };
  const Case cases[] = {{0, 1, false}, {3, 1, false},  {3, -1, false}, {7, -1, false},
                        {3, 1, true},  {0, -1, true},  {5, -1, true},  {3, 0, true},
                        {2, 2, true}};
  for (const Case& c : cases) {
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "root");
    long sums = hadrontest::globalSums(
        [&] { Veltra::barhqlq(q1, q2, phases, c.t0, c.bc, c.time_rev, w, "Point_Point_Wilson_Baryons"); });
    ZAM::pop(w);
    EXPECT_EQ(sums, 1);
    const auto out = readGroup(w, "Point_Point_Wilson_Baryons", "barprop", 16, 7, Lt);
    const bool backward = c.time_rev && (c.bc == 1 || c.bc == -1);
    for (int b = 0; b < 16; ++b)
      for (int p = 0; p < 7; ++p)
        for (int k = 0; k < Lt; ++k) {
          // Forward: slice (k + t0) mod Lt, negated past the lattice end.
          const bool wrapped = k + c.t0 >= Lt;
          Cd want = value(F, b, p, (k + c.t0) % Lt) * ((c.bc < 0 && wrapped) ? -1.0 : 1.0);
          if (backward) {
            // Backward: slice (t0 - k) mod Lt, subtracted past the source.
            const int t = (c.t0 - k + Lt) % Lt;
            want += value(B, b, p, t) * ((c.bc < 0 && k > c.t0) ? -1.0 : 1.0);
            want *= 0.5;
          }
          EXPECT_TRUE(near(out[b][p][k], want, std::abs(want) + 1))
              << "t0 " << c.t0 << " bc " << c.bc << " rev " << c.time_rev << " b " << b << " k "
              << k;
        }
  }
}

}  // namespace
