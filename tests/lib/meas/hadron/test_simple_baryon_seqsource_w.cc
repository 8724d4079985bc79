// The baryon sequential sources on a 4^3 x 8 lattice: every key against its
// contraction written out with dense matrices from the epsilon tensor and
// the gamma matrices, assembled site by site from the gathered propagators,
// with the time-order sign of an antiperiodic time boundary; and the texts
// of a wrong number of propagators.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "meas/hadron/hadron_seqsource_aggregate.h"
#include "reference_dslash_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace {

using namespace seqsourcetest;
using ZAM::LatticePropagator;

// ---- Dense contractions -----------------------------------------------------------------

typedef std::array<std::array<Cd, 3>, 3> Color;

// The six orderings (i, j, k) of 0, 1, 2 with their sign eps(i, j, k).
const struct {
  int i, j, k;
  double sign;
} kPerms[] = {{0, 1, 2, 1},  {1, 2, 0, 1},  {2, 0, 1, 1},
              {0, 2, 1, -1}, {2, 1, 0, -1}, {1, 0, 2, -1}};

// Colour runs fastest in the dense index: row 3 * s + a, column 3 * t + b. For s = 1 and t = 2,
// c[0][1] is m[3][7].
Color block(const Dense12& m, int s, int t) {
  Color c;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) c[a][b] = m[3 * s + a][3 * t + b];
  return c;
}

// E(a, b)[k'][k] = sum eps(i,j,k) eps(i',j',k') a[i][i'] b[j][j'].
Color epsContract(const Color& a, const Color& b) {
  // Zeroed because the loops only add to it. The pair p = (0, 1, 2), q = (0, 2, 1) has signs 1 and
  // -1 and adds -a[0][0] * b[1][2] to e[1][2]: rows of the result come from the column colours of
  // a and b.
  Color e{};
  for (const auto& p : kPerms)
    for (const auto& q : kPerms) e[q.k][p.k] += p.sign * q.sign * a[p.i][q.i] * b[p.j][q.j];
  return e;
}

// quarkContractNM(A, B)[al][be] = sum_r E(A[..], B[..]) with the index
// pattern of NM.
Dense12 qc(int nm, const Dense12& A, const Dense12& B) {
  Dense12 out = zero12();
  for (int al = 0; al < 4; ++al)
    for (int be = 0; be < 4; ++be)
      for (int r = 0; r < 4; ++r) {
        Color a, b;
        // Number the spin indices 1 and 2 for the row and column of A, 3 and 4 for those of B. The
        // digits of nm name the pair summed over r; the other two become al and be in that order.
        // With 14, A's row and B's column carry r, leaving A's column as al and B's row as be.
        switch (nm) {
          case 12:
            a = block(A, r, r), b = block(B, al, be);
            break;
          case 13:
            a = block(A, r, al), b = block(B, r, be);
            break;
          case 14:
            a = block(A, r, al), b = block(B, be, r);
            break;
          default:
            a = block(A, al, r), b = block(B, be, r);
            break;  // 24
        }
        const Color e = epsContract(a, b);
        for (int x = 0; x < 3; ++x)
          for (int y = 0; y < 3; ++y) out[3 * al + x][3 * be + y] += e[x][y];
      }
  return out;
}

// Swaps the spin indices but leaves colour in place, unlike a full transpose. The result needs no
// zeroing because the loops assign each of its 144 entries once.
Dense12 transposeSpin(const Dense12& A) {
  Dense12 out;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) out[3 * s + a][3 * t + b] = A[3 * t + a][3 * s + b];
  return out;
}

// traceSpin(A) times the spin matrix M: entry [s][t] = M[s][t] trace_spin(A).
Dense12 traceSpinTimes(const Dense12& A, const Dense12& M) {
  // M is read only at colour (0, 0) of each spin block, so M has to be a spin matrix times the
  // unit colour matrix. The colour structure of the result comes from A alone.
  Dense12 out = zero12();
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int r = 0; r < 4; ++r)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b)
            out[3 * s + a][3 * t + b] += M[3 * s][3 * t] * A[3 * r + a][3 * r + b];
  return out;
}

Dense12 operator-(const Dense12& a, const Dense12& b) { return a + scaled(-1, b); }

// ---- The spin matrices, from the gamma matrices -----------------------------------------

Dense12 unit() { return gammaDense12(0); }
Dense12 G(int n) { return gammaDense12(n); }
const Cd I(0, 1);
Dense12 Tunpol() { return scaled(0.5, unit() + G(8)); }
Dense12 Tpol() { return scaled(-0.5 * I, G(3) + G(11)); }
Dense12 Tmixed() { return Tunpol() + Tpol(); }
Dense12 TmixedNegPar() { return scaled(0.5, (unit() - G(8)) - scaled(I, G(3) - G(11))); }
Dense12 Cg5() { return G(5); }
Dense12 Cg5NR() { return G(5) * Tunpol(); }
Dense12 Cg5NRnegPar() { return G(5) * scaled(0.5, unit() - G(8)); }
Dense12 Cgm() { return G(10) * scaled(0.5, G(2) + scaled(I, G(1))); }

// ---- The five contractions --------------------------------------------------------------

typedef std::function<Dense12(const Dense12& q0, const Dense12& q1, const Dense12& T,
                              const Dense12& S)>
    Contraction;

Dense12 nuclU(const Dense12& q0, const Dense12& q1, const Dense12& T, const Dense12& S) {
  // D is used twice, multiplied by T and through its spin trace. The arguments are not
  // interchangeable: in the subtracted terms T multiplies q0, while q1 sits between two S.
  const Dense12 D = qc(24, q0 * S, S * q1);
  return T * D + traceSpinTimes(D, T) -
         (qc(13, S * q1 * S, q0 * T) + transposeSpin(qc(12, q0 * T, S * q1 * S)));
}
Dense12 nuclD(const Dense12& q, const Dense12&, const Dense12& T, const Dense12& S) {
  return scaled(-1, qc(14, T * q * S, S * q)) - transposeSpin(qc(12, q * T, S * q * S));
}
Dense12 patch(const Dense12& q, const Dense12&, const Dense12&, const Dense12&) {
  // The matrices are fixed here and the T and S passed in are ignored, so the Tunpol and Cg5 in
  // this key's table row have no effect on the expected field.
  const Dense12 N = Cg5NR(), M = Tmixed();
  const Dense12 D = qc(12, q * M, N * q * N);
  return D - transposeSpin(D);
}
Dense12 deltaU(const Dense12& q0, const Dense12& q1, const Dense12& T, const Dense12& S) {
  const Dense12 D = qc(24, q0 * S, S * q1);
  // The terms of nuclU come first, with the last two added instead of subtracted.
  Dense12 A = T * D + traceSpinTimes(D, T);
  A = A + qc(13, S * q1 * S, q0 * T) + transposeSpin(qc(12, q0 * T, S * q1 * S));
  A = A + transposeSpin(qc(12, T * q1, S * q0 * S)) + qc(24, T * q1, S * q0 * S);
  A = A + qc(14, T * q1 * S, S * q0);
  A = A + qc(14, q0 * S, S * q1 * T) + qc(13, q0 * S, S * q1 * T);
  return scaled(2, A);
}
Dense12 deltaD(const Dense12& q, const Dense12&, const Dense12& T, const Dense12& S) {
  Dense12 A = qc(14, T * q * S, S * q) + transposeSpin(qc(12, q * T, S * q * S));
  A = A + T * qc(24, q * S, S * q);
  // E enters with two weights: E * T falls under the factor 2, while the spin trace term is added
  // once, after the scaling.
  const Dense12 E = qc(13, q * S, S * q);
  A = A + E * T;
  return scaled(2, A) + traceSpinTimes(E, T);
}

struct Kind {
  const char* key;
  Contraction contraction;
  Dense12 (*T)();
  Dense12 (*S)();
  // Number of forward propagators the key expects, 1 or 2. The contraction receives both either
  // way, and the one-propagator functions ignore the second.
  int props;
};
// XI_D_MIXED_NONREL has the same row as NUCL_D_MIXED_NONREL, so both keys must give the same
// field.
const Kind kKinds[] = {
    {"NUCL_U_UNPOL", nuclU, Tunpol, Cg5, 2},
    {"NUCL_D_UNPOL", nuclD, Tunpol, Cg5, 1},
    {"NUCL_U_POL", nuclU, Tpol, Cg5, 2},
    {"NUCL_D_POL", nuclD, Tpol, Cg5, 1},
    {"NUCL_U_UNPOL_NONREL", nuclU, Tunpol, Cg5NR, 2},
    {"NUCL_D_UNPOL_NONREL", nuclD, Tunpol, Cg5NR, 1},
    {"NUCL_U_POL_NONREL", nuclU, Tpol, Cg5NR, 2},
    {"NUCL_D_POL_NONREL", nuclD, Tpol, Cg5NR, 1},
    {"NUCL_U_MIXED_NONREL", nuclU, Tmixed, Cg5NR, 2},
    {"NUCL_D_MIXED_NONREL", nuclD, Tmixed, Cg5NR, 1},
    {"NUCL_U_MIXED_NONREL_NEGPAR", nuclU, TmixedNegPar, Cg5NRnegPar, 2},
    {"NUCL_D_MIXED_NONREL_NEGPAR", nuclD, TmixedNegPar, Cg5NRnegPar, 1},
    {"XI_D_MIXED_NONREL", nuclD, Tmixed, Cg5NR, 1},
    {"DELTA_U_UNPOL", deltaU, Tunpol, Cgm, 2},
    {"DELTA_D_UNPOL", deltaD, Tunpol, Cgm, 1},
    {"NUCL_PATCH_MIXED_NONREL", patch, Tunpol, Cg5, 1},
};

class SimpleBaryonSeqSourceTest : public ::testing::Test, public linoptest::Lattice {
 protected:
  // GoogleTest builds a new fixture for each test, so this runs repeatedly in one process and has
  // to tolerate that.
  SimpleBaryonSeqSourceTest() { Veltra::HadronSeqSourceEnv::registerAll(); }
};

TEST_F(SimpleBaryonSeqSourceTest, EachKeyGivesItsContractionWithTheTimeOrderSign) {
  const LatticePropagator q0 = hadrontest::randomProp(321), q1 = hadrontest::randomProp(322);
  const std::vector<Dense12> all0 = gather(q0), all1 = gather(q1);
  const Dense12 g5 = gammaDense12(15);
  const std::array<int, 3> mom = {{0, -1, 1}};
  // The sign is -1 exactly when the time boundary is antiperiodic and the
  // source lies after the sink.
  const struct {
    // Four coordinates, time last. Source times 6, 1 and 3 against sink time 3 cover after, before
    // and equal; the final row shows that 6 keeps the sign 1 when the boundary is periodic.
    const char* t_srce;
    const char* bc;
    int t_sink;
    double sign;
  } orders[] = {
      {"1 2 0 6", "1 1 1 -1", 3, -1},
      {"1 2 0 1", "1 1 1 -1", 3, 1},
      {"1 2 0 3", "1 1 1 -1", 3, 1},
      {"1 2 0 6", "1 1 1 1", 3, 1},
  };
  // The links are sized but not filled; the reference makes no use of a gauge field.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (const auto& order : orders) {
    std::array<int, 4> x0;
    std::istringstream(order.t_srce) >> x0[0] >> x0[1] >> x0[2] >> x0[3];
    for (const Kind& kind : kKinds) {
      const auto source = makeSeqSource(kind.key, sinkBody(3, order.t_sink, "0 -1 1"));
      const auto h = kind.props == 1 ? headers({forwardHeader(order.t_srce, order.bc)})
                                     : headers({forwardHeader(order.t_srce, order.bc),
                                                forwardHeader(order.t_srce, order.bc)});
      const auto p = kind.props == 1 ? props({&q0}) : props({&q0, &q1});
      const LatticePropagator got = (*source)(u, h, p);
      const Dense12 T = kind.T(), S = kind.S();
      const double d = maxDiffTo(got, [&](int lex, const int* x) {
        // The reference is zero off the sink slice, so a stray contribution at another time also
        // counts as a difference.
        if (x[3] != order.t_sink) return zero12();
        const Dense12 A = kind.contraction(all0[lex], all1[lex], T, S);
        // The adjoint of the contraction is taken between two gamma5 before the phase is applied,
        // so the phase itself is not conjugated.
        return scaled(order.sign * planeWave(x, x0.data(), mom, 3), g5 * dag(A) * g5);
      });
      EXPECT_LT(d, 1e-11) << kind.key << " t_srce " << order.t_srce << " bc " << order.bc;
    }
  }
}

TEST_F(SimpleBaryonSeqSourceTest, AWrongNumberOfPropagatorsIsTheCallersText) {
  const LatticePropagator q = hadrontest::randomProp(323);
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  const struct {
    const char* key;
    int n;
    const char* text;
  } cases[] = {
      {"NUCL_U_UNPOL", 1, "BarNuclUTCg5: expecting 2 props, instead passed = 1\n"},
      {"DELTA_U_UNPOL", 3, "BarDeltaUTsp: expecting 2 props, instead passed = 3\n"},
      {"DELTA_D_UNPOL", 2, "BarDeltaDTsp: expecting 1 prop, instead passed = 2\n"},
      {"NUCL_PATCH_MIXED_NONREL", 0, "BarNuclPatchMixedNR: expecting 1 prop, instead passed = 0\n"},
  };
  for (const auto& c : cases) {
    const auto source = makeSeqSource(c.key, sinkBody(3, 0, "0 0 0"));
    // Both arrays get the same length, so the mismatch is with the key alone. With n = 0 they are
    // empty, and the count has to be checked before element 0 is read.
    ZAM::multi1d<Veltra::ForwardProp_t> h(c.n);
    ZAM::multi1d<LatticePropagator> p(c.n);
    for (int k = 0; k < c.n; ++k) h[k] = forwardHeader("0 0 0 0"), p[k] = q;
    // The error arrives as a thrown std::string. A call that returns reaches ADD_FAILURE, and an
    // exception of another type escapes the catch and fails the test through GoogleTest.
    try {
      (*source)(u, h, p);
      ADD_FAILURE() << c.key << " accepted " << c.n;
    } catch (const std::string& text) {
      EXPECT_EQ(text, c.text);
    }
  }
}

}  // namespace
