// The open-spin block arrays on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: the three-quark blocks against the colour contraction of
// whole fields, the nucleon assembled from them against the baryon
// correlators, the quark-antiquark blocks against the mesons, gauge
// invariance, the time order and boundary signs, and the flat forms.
#include <gtest/gtest.h>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/barcomp_w.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/mescomp_w.h"
#include "meas/hadron/mesons2_w.h"

namespace {

using namespace hadroncontractiontest;
using ZAM::Complex;
using ZAM::multiNd;

typedef multiNd<Complex> Blocks;

Cd at(const Blocks& b, std::initializer_list<int> idx) {
  multi1d<int> i(static_cast<int>(idx.size()));
  int k = 0;
  for (int v : idx) i[k++] = v;
  return value(b[i]);
}

// The nucleon of two flavours u, d from the blocks of (u, d, u): with the
// diquark matrix G and the spin projector T,
//   C = sum G(r, s) G(r', s') T(a', a) [B(a', s', r', a, s, r) + B(r', s', a', a, s, r)],
// the direct and the exchanged term of the two u quarks.
std::vector<Cd> nucleonOfBlocks(const Blocks& b, const Dense& G, const Dense& T, int Lt) {
  std::vector<Cd> c(Lt);
  for (int t = 0; t < Lt; ++t)
    for (int r = 0; r < 4; ++r)
      for (int s = 0; s < 4; ++s)
        for (int rp = 0; rp < 4; ++rp)
          for (int sp = 0; sp < 4; ++sp)
            for (int a = 0; a < 4; ++a)
              for (int ap = 0; ap < 4; ++ap) {
                const Cd w = G[r][s] * G[rp][sp] * T[ap][a];
                if (w == Cd(0, 0)) continue;
                c[t] += w * (at(b, {ap, sp, rp, a, s, r, t}) + at(b, {rp, sp, ap, a, s, r, t}));
              }
  return c;
}

// The array's entries as a table [block][0][t] for relDiff.
Table asTable(const Blocks& b) {
  const int Lt = b.size()[b.rank() - 1];
  Table t(b.numElem() / Lt, 1, Lt);
  for (int k = 0; k < b.numElem(); ++k) t(k / Lt, 0, k % Lt) = b.getElem(k);
  return t;
}

// The proton of HADRON_SPECTRUM on the propagators (u, d) is baryon 0 of
// barhqlq(d, u); the nucleon assembled from the blocks of (u, d, u) with the
// same Cg5 and Tmixed must equal it.
TEST_F(Hadrons, NucleonAssembledFromTheBlocksIsTheProton) {
  const SftMom phases(0, true, 3);
  const LatticePropagator u = hadrontest::randomProp(71), d = hadrontest::randomProp(72);
  Blocks b;
  EXPECT_EQ(hadrontest::globalSums([&] { Veltra::barcomp(b, u, d, u, phases, 0, 1); }), 1);
  ASSERT_EQ(b.rank(), 7);
  ASSERT_EQ(b.numElem(), 4096 * Lt);
  Table proton;
  Veltra::barhqlq(d, u, phases, proton);
  const std::vector<Cd> c = nucleonOfBlocks(b, dense(BSM::Cg5()), dense(BSM::Tmixed()), Lt);
  double scale = 0;
  for (int t = 0; t < Lt; ++t) scale = std::max(scale, std::abs(value(proton, 0, 0, t)));
  for (int t = 0; t < Lt; ++t)
    EXPECT_LE(std::abs(c[t] - value(proton, 0, 0, t)), 1e-12 * scale) << t;
}

// Sampled blocks against colorContract of whole fields summed per slice,
// and every block unchanged by a gauge transformation at the sink and a
// colour rotation at the source.
TEST_F(Hadrons, ThreeQuarkBlocksAreTheColourContractionAndGaugeInvariant) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q1 = hadrontest::randomProp(81), q2 = hadrontest::randomProp(82),
                          q3 = hadrontest::randomProp(83);
  Blocks b;
  Veltra::barcomp(b, q1, q2, q3, phases, 0, 1);
  const int samples[][6] = {{0, 0, 0, 0, 0, 0},
                            {1, 2, 3, 0, 1, 2},
                            {3, 3, 3, 3, 3, 3},
                            {2, 0, 1, 3, 2, 0},
                            {0, 3, 0, 2, 1, 1}};
  for (const auto& s : samples) {
    const int a = s[0], bb = s[1], c = s[2], dd = s[3], e = s[4], f = s[5];
    const LatticeComplex k = ZAM::colorContract(ZAM::peekSpin(q1, f, c), ZAM::peekSpin(q2, e, bb),
                                                ZAM::peekSpin(q3, dd, a));
    const multi1d<Complex> h = ZAM::sumMulti(k, phases.timeSliceSet());
    for (int t = 0; t < Lt; ++t) {
      const Cd want = value(h[t]);
      EXPECT_LE(std::abs(at(b, {a, bb, c, dd, e, f, t}) - want), 1e-12 * (std::abs(want) + 1))
          << a << bb << c << dd << e << f << " t " << t;
    }
  }
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(9),
                                h = hadrontest::constantSU3(10);
  Blocks moved;
  Veltra::barcomp(moved, hadrontest::transformed(q1, g, h), hadrontest::transformed(q2, g, h),
                  hadrontest::transformed(q3, g, h), phases, 0, 1);
  EXPECT_LE(hadrontest::relDiff(asTable(b), asTable(moved)), 1e-12);
}

// The source slice decides only the sign: with an antiperiodic boundary
// the slices before it are negated, nothing is shifted.
TEST_F(Hadrons, ThreeQuarkBlocksNegateOnlyTheWrappedSlices) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q = hadrontest::randomProp(91), r = hadrontest::randomProp(92);
  Blocks ref;
  Veltra::barcomp(ref, q, r, q, phases, 0, -1);
  const struct {
    int t0, bc, negated_below;
  } cases[] = {{0, -1, 0}, {3, -1, 3}, {3, 1, 0}, {7, -1, 7}};
  for (const auto& cs : cases) {
    Blocks b;
    Veltra::barcomp(b, q, r, q, phases, cs.t0, cs.bc);
    for (int k = 0; k < b.numElem(); ++k) {
      const int t = k % Lt;
      const Cd want = (t < cs.negated_below ? -1.0 : 1.0) * value(ref.getElem(k));
      ASSERT_EQ(value(b.getElem(k)), want) << "t0 " << cs.t0 << " bc " << cs.bc << " k " << k;
    }
  }
}

// The pion of MESON contractions from the quark-antiquark blocks: with q1
// the antiquark, sum over a, b of g_a g_b M(a, b, b, a) is Tr[q1^dagger q2],
// the gamma_5 correlator of mesons2(q2, q1). Sampled blocks against the
// colour trace of whole fields; gauge invariance.
TEST_F(Hadrons, QuarkAntiquarkBlocksGiveThePionAndAreGaugeInvariant) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q1 = hadrontest::randomProp(101), q2 = hadrontest::randomProp(102);
  Blocks m;
  EXPECT_EQ(hadrontest::globalSums([&] { Veltra::mescomp(m, q1, q2, phases, 0); }), 1);
  ASSERT_EQ(m.rank(), 5);
  ASSERT_EQ(m.numElem(), 256 * Lt);
  const Table mesons = Veltra::mesonCorrelators(q2, q1, phases);
  const double g5[4] = {1, 1, -1, -1};
  for (int t = 0; t < Lt; ++t) {
    Cd pion;
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) pion += g5[a] * g5[b] * at(m, {a, b, b, a, t});
    const Cd want = value(mesons, 15, 0, t);
    EXPECT_LE(std::abs(pion - want), 1e-12 * std::abs(want)) << t;
  }
  const LatticePropagator A = ZAM::adj(ZAM::Gamma(15) * q1 * ZAM::Gamma(15));
  const int samples[][4] = {{0, 0, 0, 0}, {1, 2, 3, 0}, {3, 1, 0, 2}, {2, 3, 2, 1}};
  for (const auto& s : samples) {
    const LatticeComplex c =
        ZAM::traceColor(ZAM::peekSpin(A, s[1], s[3]) * ZAM::peekSpin(q2, s[0], s[2]));
    const multi1d<Complex> h = ZAM::sumMulti(c, phases.timeSliceSet());
    for (int t = 0; t < Lt; ++t)
      EXPECT_LE(std::abs(at(m, {s[0], s[1], s[2], s[3], t}) - value(h[t])),
                1e-12 * (std::abs(value(h[t])) + 1));
  }
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(11),
                                h = hadrontest::constantSU3(12);
  Blocks moved;
  Veltra::mescomp(moved, hadrontest::transformed(q1, g, h), hadrontest::transformed(q2, g, h),
                  phases, 0);
  EXPECT_LE(hadrontest::relDiff(asTable(m), asTable(moved)), 1e-12);
}

// Index t holds the slice (t + t0) mod Lt, so that index 0 is the source
// slice; no boundary sign.
TEST_F(Hadrons, QuarkAntiquarkBlocksStartAtTheSourceSlice) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q1 = hadrontest::randomProp(111), q2 = hadrontest::randomProp(112);
  Blocks ref;
  Veltra::mescomp(ref, q1, q2, phases, 0);
  for (int t0 : {2, 5}) {
    Blocks m;
    Veltra::mescomp(m, q1, q2, phases, t0);
    for (int k = 0; k < m.numElem(); ++k) {
      const int base = k - k % Lt, t = k % Lt;
      ASSERT_EQ(value(m.getElem(k)), value(ref.getElem(base + (t + t0) % Lt))) << t0 << " " << k;
    }
  }
}

// The flat forms take the number of slices from the array, whatever
// direction is named, and keep its storage order: element 1 is all spins
// 0 at t = 1, element Lt the last spin index 1 at t = 0.
TEST_F(Hadrons, FlatBlocksKeepTheStorageOrderOfTheArray) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q1 = hadrontest::randomProp(121), q2 = hadrontest::randomProp(122);
  Blocks b, m;
  Veltra::barcomp(b, q1, q2, q1, phases, 2, -1);
  Veltra::mescomp(m, q1, q2, phases, 2);
  for (int j_decay : {0, 3}) {
    multi1d<Complex> fb, fm;
    Veltra::convertBarcomp(fb, b, j_decay);
    Veltra::convertMescomp(fm, m, j_decay);
    ASSERT_EQ(fb.size(), 4096 * Lt);
    ASSERT_EQ(fm.size(), 256 * Lt);
    EXPECT_EQ(value(fb[1]), at(b, {0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(value(fb[Lt]), at(b, {0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(value(fm[Lt]), at(m, {0, 0, 0, 1, 0}));
    const int a = 3, bb = 1, c = 2, d = 0, e = 3, f = 2, t = 5;
    EXPECT_EQ(value(fb[((((((a * 4 + bb) * 4 + c) * 4 + d) * 4 + e) * 4 + f) * Lt + t)]),
              at(b, {a, bb, c, d, e, f, t}));
    EXPECT_EQ(value(fm[(((a * 4 + bb) * 4 + c) * 4 + d) * Lt + t]), at(m, {a, bb, c, d, t}));
  }
}

}  // namespace
