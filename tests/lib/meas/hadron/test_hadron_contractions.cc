// The hadron contractions on a 4^3 x 8 lattice: the baryon spin matrices
// against their entries, the meson, baryon and current correlators against
// a second route through the data-parallel layer's generic expressions,
// against the free Wilson propagator worked out in momentum space and
// against values derived by hand, their gauge invariance, the time order
// and boundary signs of the output, and one global sum per call. Runs on
// 1, 2 and 4 processes: the fields and the references are the same on any
// layout, so equal agreement everywhere means equal numbers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "hadron_test_util.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/barspinmat_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "solver_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using hadrontest::Cd;
using hadrontest::Dense;
using hadrontest::Table;
using hadrontest::value;
using ZAM::LatticeComplex;
using ZAM::LatticePropagator;
using ZAM::multi1d;
using Veltra::SftMom;
namespace BSM = Veltra::BaryonSpinMats;

// The fixture's constants must agree with the 4^3 x 8 lattice the tests assume. They are spelled
// out because the expected values below are built from them and not read back from the layout.
class Hadrons : public ::testing::Test, public linoptest::Lattice {
 protected:
  const int Lt = 8;
  // Sites of one time slice, 4 * 4 * 4. The same number counts the spatial momenta the free
  // propagator is summed over.
  const int Vs = 64;
};

// Builds the four-component site that two tests hand to SftMom, so that the correlators are also
// compared with phases constructed from a site other than the lattice origin.
multi1d<int> coords(int x, int y, int z, int t) {
  multi1d<int> c(4);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  c[3] = t;
  return c;
}

// ---- Baryon spin matrices ------------------------------------------------------------------

// Entries row by row, rows separated by "|": 0, 1, -1, i, -i, and the same
// over 2.
Dense parseEntries(const std::string& text) {
  // Tokens are split on white space, so each "|" needs a blank on both sides. The text must hold
  // at most four rows of four entries, because r and c index the 4 x 4 matrix unchecked.
  std::istringstream is(text);
  Dense m{};
  int r = 0, c = 0;
  std::string tok;
  while (is >> tok) {
    if (tok == "|") {
      ++r;
      c = 0;
      continue;
    }
    double scale = 1;
    // The length test comes first because size() - 2 is unsigned: for a single character such as
    // "0" it would wrap round and substr would throw. "-i/2" passes with length 4, sets the scale
    // to 0.5 and leaves "-i".
    if (tok.size() > 2 && tok.substr(tok.size() - 2) == "/2") {
      scale = 0.5;
      tok = tok.substr(0, tok.size() - 2);
    }
    Cd v;
    if (tok == "i") v = Cd(0, 1);
    else if (tok == "-i") v = Cd(0, -1);
    else v = Cd(std::stod(tok), 0);
    m[r][c++] = scale * v;
  }
  return m;
}

// Copies a spin matrix into the form parseEntries returns, so that the two can be compared with
// ==. The chained elem() calls peel off the nested levels, with row and column given at the spin
// level.
Dense dense(const ZAM::SpinMatrix& s) {
  Dense m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const auto& z = s.elem().elem(r, c).elem();
      m[r][c] = Cd(z.real(), z.imag());
    }
  return m;
}

TEST_F(Hadrons, BaryonSpinMatricesHoldTheirEntries) {
  struct Case {
    const char* name;
    ZAM::SpinMatrix (*make)();
    const char* entries;
  };
  // The entries are 0, 1 and 1/2 up to sign, all exact in binary, so the comparison is exact
  // equality. The rows can be checked against each other: Tunpol + Tpol gives Tmixed (second row
  // 1/2 + 1/2 = 1), and Cg5 times NR gives Cg5NR, whose first row is minus the second row of NR.
  const std::vector<Case> cases = {
      {"Cg5", BSM::Cg5, "0 -1 0 0 | 1 0 0 0 | 0 0 0 -1 | 0 0 1 0"},
      {"Cg5g4", BSM::Cg5g4, "0 0 0 1 | 0 0 -1 0 | 0 1 0 0 | -1 0 0 0"},
      {"C", BSM::C, "0 -1 0 0 | 1 0 0 0 | 0 0 0 1 | 0 0 -1 0"},
      {"NR", BSM::NR, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"Tunpol", BSM::Tunpol, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"Cg5NR", BSM::Cg5NR, "0 -1/2 0 -1/2 | 1/2 0 1/2 0 | 0 -1/2 0 -1/2 | 1/2 0 1/2 0"},
      {"CNR", BSM::CNR, "0 -1/2 0 -1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2 | -1/2 0 -1/2 0"},
      {"NRnegPar", BSM::NRnegPar, "1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0 | 0 -1/2 0 1/2"},
      {"TunpolNegPar", BSM::TunpolNegPar,
       "1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0 | 0 -1/2 0 1/2"},
      {"Cg5NRnegPar", BSM::Cg5NRnegPar,
       "0 -1/2 0 1/2 | 1/2 0 -1/2 0 | 0 1/2 0 -1/2 | -1/2 0 1/2 0"},
      {"Cg4m", BSM::Cg4m, "0 0 0 0 | 0 1 0 0 | 0 0 0 0 | 0 0 0 1"},
      {"Cgm", BSM::Cgm, "0 0 0 0 | 0 0 0 -1 | 0 0 0 0 | 0 -1 0 0"},
      {"CgmNR", BSM::CgmNR, "0 0 0 0 | 0 -1/2 0 -1/2 | 0 0 0 0 | 0 -1/2 0 -1/2"},
      {"Tpol", BSM::Tpol, "-1/2 0 -1/2 0 | 0 1/2 0 1/2 | -1/2 0 -1/2 0 | 0 1/2 0 1/2"},
      {"TpolNegPar", BSM::TpolNegPar, "1/2 0 -1/2 0 | 0 -1/2 0 1/2 | -1/2 0 1/2 0 | 0 1/2 0 -1/2"},
      {"Tmixed", BSM::Tmixed, "0 0 0 0 | 0 1 0 1 | 0 0 0 0 | 0 1 0 1"},
      {"TmixedNegPar", BSM::TmixedNegPar, "0 0 0 0 | 0 1 0 -1 | 0 0 0 0 | 0 -1 0 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(dense(c.make()), parseEntries(c.entries)) << c.name;

  struct KCase {
    const char* name;
    ZAM::SpinMatrix (*make)(int);
    int k;
    const char* entries;
  };
  // These take the spatial direction k counted from 1 to 3, not from 0. CgkNR(k) is Cgk(k) times
  // NR: for k = 1 the first row is -i times the third row of NR, "-i/2 0 -i/2 0".
  const std::vector<KCase> kcases = {
      {"Cg4gk", BSM::Cg4gk, 1, "-i 0 0 0 | 0 i 0 0 | 0 0 -i 0 | 0 0 0 i"},
      {"Cg4gk", BSM::Cg4gk, 2, "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1"},
      {"Cg4gk", BSM::Cg4gk, 3, "0 -i 0 0 | -i 0 0 0 | 0 0 0 -i | 0 0 -i 0"},
      {"Cgk", BSM::Cgk, 1, "0 0 -i 0 | 0 0 0 i | -i 0 0 0 | 0 i 0 0"},
      {"Cgk", BSM::Cgk, 2, "0 0 1 0 | 0 0 0 1 | 1 0 0 0 | 0 1 0 0"},
      {"Cgk", BSM::Cgk, 3, "0 0 0 -i | 0 0 -i 0 | 0 -i 0 0 | -i 0 0 0"},
      {"CgkNR", BSM::CgkNR, 1, "-i/2 0 -i/2 0 | 0 i/2 0 i/2 | -i/2 0 -i/2 0 | 0 i/2 0 i/2"},
      {"CgkNR", BSM::CgkNR, 2, "1/2 0 1/2 0 | 0 1/2 0 1/2 | 1/2 0 1/2 0 | 0 1/2 0 1/2"},
      {"CgkNR", BSM::CgkNR, 3, "0 -i/2 0 -i/2 | -i/2 0 -i/2 0 | 0 -i/2 0 -i/2 | -i/2 0 -i/2 0"},
  };
  for (const KCase& c : kcases)
    EXPECT_EQ(dense(c.make(c.k)), parseEntries(c.entries)) << c.name << "(" << c.k << ")";
}

// ---- Mesons ----------------------------------------------------------------------------------

// The meson correlators through whole-field expressions and sft.
Table mesonsByExpressions(const LatticePropagator& q1, const LatticePropagator& q2,
                          const SftMom& phases) {
  // The table is indexed by gamma, momentum number and time slice, the order mesonCorrelators
  // uses, so that relDiff compares like with like.
  Table t(16, phases.numMomenta(), phases.numTimeSlices());
  // localInnerProduct takes the adjoint of its first argument, so c below is tr[(G15 q2 G15)^+
  // G(g) q1 G(g)] at each site. This field does not depend on g and is formed once.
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
  // Momenta with p^2 up to 2 number 1 + 6 + 12 = 19. The site (1, 2, 0, 3) makes both routes use
  // phases that are not taken from the lattice origin.
  const SftMom phases(2, coords(1, 2, 0, 3), false, 3);
  ASSERT_EQ(phases.numMomenta(), 19);
  const LatticePropagator q1 = hadrontest::randomProp(11), q2 = hadrontest::randomProp(12);
  Table direct;
  // The lambda fills direct while the global sums are counted, so this must run before direct is
  // compared below. One sum must serve all gammas, momenta and slices together.
  EXPECT_EQ(hadrontest::globalSums([&] { direct = Veltra::mesonCorrelators(q1, q2, phases); }),
            1);
  EXPECT_LE(hadrontest::relDiff(mesonsByExpressions(q1, q2, phases), direct), 1e-13);

  // g differs from site to site while h is one matrix for the whole lattice. Both propagators must
  // get the same pair, since the colour factors cancel only between q1 and the adjoint of q2.
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(5),
                                h = hadrontest::constantSU3(6);
  const Table moved = Veltra::mesonCorrelators(hadrontest::transformed(q1, g, h),
                                               hadrontest::transformed(q2, g, h), phases);
  EXPECT_LE(hadrontest::relDiff(direct, moved), 1e-12);
}

TEST_F(Hadrons, PionOfOnePropagatorIsPositiveAndReal) {
  const SftMom phases(0, false, 3);
  const LatticePropagator q = hadrontest::randomProp(21);
  // For gamma 15 the outer gammas cancel against those around the antiquark, which leaves tr[q^+
  // q], a sum of squared moduli. Each slice is therefore real and positive for any q, random ones
  // included.
  const Table t = Veltra::mesonCorrelators(q, q, phases);
  for (int k = 0; k < Lt; ++k) {
    const Cd c = value(t, 15, 0, k);
    EXPECT_GT(c.real(), 0) << k;
    // The imaginary part is zero only up to rounding, so it is bounded relative to the real part,
    // which the line above requires to be positive.
    EXPECT_LE(std::abs(c.imag()), 1e-13 * c.real()) << k;
  }
}

// The correlators of a group written by mesons2 or barhqlq: entry
// [n][p][k] of `corr` below group/elem[n+1]/momenta/elem[p+1].
std::vector<std::vector<std::vector<Cd>>> readGroup(ZAM::XMLBufferWriter& w,
                                                    const std::string& group,
                                                    const std::string& corr, int n, int nmom,
                                                    int nt) {
  // Parses what the writer holds, so the caller must have closed its "root" tag first. The paths
  // below start at that tag.
  ZAM::XMLReader r(w);
  std::vector<std::vector<std::vector<Cd>>> out(n, std::vector<std::vector<Cd>>(nmom));
  for (int c = 0; c < n; ++c)
    for (int p = 0; p < nmom; ++p) {
      // Path positions count from 1 and the C++ indices from 0, hence the + 1 on each. Correlator
      // 0 at momentum 2 is read from elem[1]/momenta/elem[3].
      const std::string base = "/root/" + group + "/elem[" + std::to_string(c + 1) +
                               "]/momenta/elem[" + std::to_string(p + 1) + "]/";
      // Starts at -1, which no momentum number equals, so a value left unset cannot pass for
      // momentum 0.
      int num = -1;
      ZAM::read(r, base + "sink_mom_num", num);
      EXPECT_EQ(num, p);
      for (int k = 0; k < nt; ++k) {
        double re = 0, im = 0;
        const std::string e = base + corr + "/elem[" + std::to_string(k + 1) + "]/";
        ZAM::read(r, e + "re", re);
        ZAM::read(r, e + "im", im);
        out[c][p].push_back(Cd(re, im));
      }
    }
  return out;
}

// The callers pass |want| + 1 as the scale, which makes the bound relative for large values and
// absolute, 1e-13, for values near zero.
bool near(Cd a, Cd b, double scale) { return std::abs(a - b) <= 1e-13 * scale; }

TEST_F(Hadrons, MesonOutputStartsAtTheSourceSlice) {
  const SftMom phases(1, false, 3);
  const LatticePropagator q1 = hadrontest::randomProp(31), q2 = hadrontest::randomProp(32);
  const Table t = Veltra::mesonCorrelators(q1, q2, phases);
  // The source slices are the first, an inner one and the last, so the output wraps round the
  // lattice end not at all, part of the way, and from its second entry on.
  for (int t0 : {0, 3, 7}) {
    // A fresh writer for each t0 keeps one group under "/root"; with a shared one the paths would
    // no longer name a single result.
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
          // Output entry k is slice (k + t0) mod 8 of the table: with t0 = 3, entry 0 is slice 3
          // and entry 5 is slice 0. Mesons take no sign on wrapping, unlike the baryons further
          // down.
          const Cd want = value(t, g, p, (k + t0) % Lt);
          EXPECT_TRUE(near(out[g][p][k], want, std::abs(want) + 1)) << t0 << " " << g << " " << k;
        }
    }
    multi1d<int> mom;
    // Three components, because the sink momentum leaves out the decay direction.
    ZAM::read(r, "/root/Point_Point_Wilson_Mesons/elem[1]/momenta/elem[1]/sink_mom", mom);
    EXPECT_EQ(mom.size(), 3);
  }
}

// The free Wilson propagator of a point source at the origin, on unit links,
// time antiperiodic, mass 0.1, solved by the propagator driver.
LatticePropagator freeSolvedPropagator(double mass) {
  // std::to_string keeps six decimals, so 0.1 goes in as 0.100000. A mass with more digits would
  // be rounded here but not in freeMixed, and the two propagators would then belong to different
  // masses.
  auto S = fermacttest::action("<FermAct>WILSON</FermAct><Mass>" + std::to_string(mass) +
                               "</Mass><boundary>1 1 1 -1</boundary>");
  LatticePropagator q = ZAM::zero;
  ZAM::XMLBufferWriter w;
  int n = -1;
  ZAM::push(w, "root");
  statestest::coutOf([&] {
    // The 1e-12 given to the solver lies well below the 1e-9 the comparison allows, so that solver
    // error does not decide the result.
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
  // Inverts M(k) = A + i sum_mu gamma_mu sin p_mu in closed form: (A - i sum_mu gamma_mu sin p_mu)
  // / (A^2 + s2), with A = mass + sum_mu (1 - cos p_mu). For positive mass A is at least the mass,
  // so the denominator cannot vanish. The result has no colour index; the propagator on unit links
  // is this times the colour unit matrix.
  const double pi = std::acos(-1.0);
  Dense S{};
  for (int n4 = 0; n4 < Lt; ++n4) {
    double p[4], A = mass, s2 = 0;
    for (int mu = 0; mu < 3; ++mu) p[mu] = 2.0 * pi * n[mu] / Ls;
    // The half-integer shift makes exp(i p_3 t) change sign under t -> t + Lt, matching the
    // boundary -1 given to the solver. For Lt = 8 the lowest value is pi / 8.
    p[3] = (2.0 * n4 + 1) * pi / Lt;
    for (int mu = 0; mu < 4; ++mu) {
      A += 1 - std::cos(p[mu]);
      s2 += std::sin(p[mu]) * std::sin(p[mu]);
    }
    // Carries the phase, the 1 / Lt of the sum and the denominator together. At zero spatial
    // momentum, mass 0.1 and n4 = 0, A is 0.1 + 1 - cos(pi / 8) = 0.176 and s2 is 0.146, so A^2 +
    // s2 is 0.177.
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
  // The Wilson action must be registered before freeSolvedPropagator asks for it by name.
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
      // Both factors are tabulated over the 64 spatial momenta before the gamma loop, since they
      // do not depend on the gamma; otherwise each would be summed over n4 again for all sixteen.
      std::vector<Dense> Sk(Vs), Skp(Vs);
      for (int idx = 0; idx < Vs; ++idx) {
        // Unpacks idx = n0 + 4 n1 + 16 n2: idx 27 gives (3, 2, 1).
        int n[3] = {idx % 4, (idx / 4) % 4, idx / 16};
        // Adding 4 before the remainder keeps the index in 0 to 3, because % in C++ keeps the sign
        // of a negative operand: 0 + (-1) + 4 gives 3. This suffices as the components of p are no
        // smaller than -1 here.
        int np[3] = {(n[0] + p[0] + 4) % 4, (n[1] + p[1] + 4) % 4, (n[2] + p[2] + 4) % 4};
        Sk[idx] = freeMixed(mass, n, k, Lt, 4);
        Skp[idx] = adjoint(g5 * freeMixed(mass, np, k, Lt, 4) * g5);
      }
      for (int g = 0; g < 16; ++g) {
        const Dense G = hadrontest::gammaDense(g);
        Cd want = 0;
        for (int idx = 0; idx < Vs; ++idx) want += traceOf(Skp[idx] * G * Sk[idx] * G);
        // The 3 is the colour trace of the unit colour matrix, and 1 / Vs comes from the spatial
        // Fourier sums.
        want *= 3.0 / Vs;
        const Cd got = value(t, g, pn, k);
        // The scale is the gamma 15 correlator of the same slice, because a channel's own value
        // may vanish or be tiny. Momentum number 0 is not zero momentum in this list, where zero
        // momentum has its own number, looked up below.
        EXPECT_LE(std::abs(got - want), 1e-9 * std::abs(value(t, 15, 0, k)))
            << "gamma " << g << " momentum " << pn << " slice " << k;
      }
    }
  }
  // The pion at rest falls off from the source and is symmetric about Lt / 2.
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  // Compares slices 1, 2 and 3 with 7, 6 and 5. The source sits on slice 0, so these lie at equal
  // distances on either side of it, and the boundary sign drops out because two propagators are
  // multiplied.
  for (int k = 1; k < Lt / 2; ++k) {
    EXPECT_LT(value(t, 15, zero, k).real(), value(t, 15, zero, k - 1).real());
    EXPECT_NEAR(value(t, 15, zero, k).real(), value(t, 15, zero, Lt - k).real(),
                1e-9 * value(t, 15, zero, k).real());
  }
}

// ---- Baryons ---------------------------------------------------------------------------------

// The unit matrix in spin and colour at every site.
LatticePropagator unitProp() {
  LatticePropagator q = ZAM::zero;
  // Each process fills only the sites it holds, so the field is the same on any layout without
  // communication.
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) q.elem(i).elem(s, s).elem(c, c) = ZAM::RComplex<double>(1, 0);
  return q;
}

// With q = 1 the diquark of sp is 2 (sp^T sp) x 1_colour, so S = 6 Tr(sp^T
// sp) Tr T and P = 6 Tr(T sp^T sp); the sixteen values per site follow from
// the traces of the spin matrices alone.
TEST_F(Hadrons, BaryonsOfTheUnitPropagatorTakeTheirTraceValues) {
  // Entry 12 has S alone with sp = Cg5 and T = Tunpol: 6 * 4 * 2 = 48. There P = 6 * 2 = 12, so S
  // + P gives the 60 of entry 9. Entry 8 has S = P = 12 with CgmNR and Tmixed, hence 4 * (2 * (12
  // + 3 * 12) + 12) = 432.
  const double perSite[16] = {60, 72, 144, 60, 72, 144, 36, 48, 432, 60, 60, 36, 48, 60, 48, 60};
  const SftMom phases(1, false, 3);
  Table t;
  const LatticePropagator one = unitProp();
  EXPECT_EQ(hadrontest::globalSums([&] { Veltra::barhqlq(one, one, phases, t); }), 1);
  ASSERT_EQ(t.size3(), 16);
  ASSERT_EQ(t.size2(), 7);
  ASSERT_EQ(t.size1(), Lt);
  // Zero momentum is the middle one of the seven. The lookup is asserted because the sums below
  // are nonzero for this momentum number only.
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  ASSERT_EQ(zero, 3);
  for (int b = 0; b < 16; ++b)
    for (int k = 0; k < Lt; ++k) {
      // Every site adds the same value, so a slice holds 64 times the per-site number, 60 * 64 =
      // 3840 for the first baryon.
      EXPECT_NEAR(value(t, b, zero, k).real(), perSite[b] * Vs, 1e-12 * perSite[b] * Vs) << b;
      EXPECT_NEAR(value(t, b, zero, k).imag(), 0, 1e-12 * perSite[b] * Vs) << b;
      for (int p = 0; p < 7; ++p) {
        if (p == zero) continue;
        // A constant field summed against a nonzero lattice momentum cancels. The expected value
        // is zero, so the bound has to be absolute.
        EXPECT_LE(std::abs(value(t, b, p, k)), 1e-11) << b << " " << p;
      }
    }
}

// The baryon correlators through whole-field expressions: quarkContract13,
// the spin and colour traces and the spin matrices as fields.
LatticeComplex traceS(const LatticePropagator& x, const LatticePropagator& D,
                      const ZAM::SpinMatrix& T) {
  // Forms tr_spin[T tr_colour(x tr_spin D)]: the diquark's spin indices are closed on themselves
  // and only its colour matrix acts on the third quark.
  const ZAM::LatticeColorMatrix dc = ZAM::traceSpin(D);
  // Must start from zero, since only the four spin-diagonal blocks are written. The colour matrix
  // is spread over the spin diagonal so that an ordinary propagator product can apply it.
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
  // Here the diquark keeps its spin indices, so the third quark's spin line runs on through D
  // before T closes it. That is the only difference from traceS.
  const LatticePropagator prod = x * D;
  const ZAM::LatticeSpinMatrix tc = ZAM::traceColor(prod);
  const ZAM::LatticeSpinMatrix ttc = T * tc;
  LatticeComplex r = ZAM::trace(ttc);
  return r;
}
LatticePropagator diquark(const LatticePropagator& a, const LatticePropagator& b,
                          const ZAM::SpinMatrix& sp) {
  // The spin matrix goes to the right of the first quark and to the left of the second. The
  // argument order therefore matters, and d12 and d21 below are different fields.
  const LatticePropagator as = a * sp, sb = sp * b;
  LatticePropagator d = ZAM::quarkContract13(as, sb);
  return d;
}

// Each value selects one combination of traceS and traceP in baryonByExpressions. A new one needs
// a case there, or r is returned unset.
enum Kind { kSigma, kLambda, kSigmast, kLambdaNaive, kXi };

LatticeComplex baryonByExpressions(Kind kind, const LatticePropagator& q1,
                                   const LatticePropagator& q2, const ZAM::SpinMatrix& T,
                                   const ZAM::SpinMatrix& sp) {
  // All three diquarks are formed whatever the kind; this keeps the reference plain at the cost of
  // work some kinds do not use.
  const LatticePropagator d12 = diquark(q1, q2, sp), d21 = diquark(q2, q1, sp),
                          d22 = diquark(q2, q2, sp);
  LatticeComplex r;
  switch (kind) {
    case kSigma:
      r = traceS(q2, d12, T) + traceP(q2, d12, T);
      break;
    case kXi:
      // The same diquark as for kSigma but with q1 as the third quark, so the two differ only when
      // q1 and q2 do.
      r = traceS(q1, d12, T) + traceP(q1, d12, T);
      break;
    case kLambdaNaive:
      r = traceS(q1, d22, T);
      break;
    case kLambda:
      // The last term exchanges the roles of the quarks and so needs the diquark in the order q2,
      // q1.
      r = traceS(q1, d22, T) + traceP(q1, d22, T) + traceP(q2, d21, T);
      break;
    case kSigmast: {
      // These four traces count twice and the S trace of q1 with d22 once. For unit propagators
      // with Cgm and Tmixed, S = 24 and P = 12, giving 2 * (24 + 3 * 12) + 24 = 144.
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
  // The position in this list is the baryon number of barhqlq's table, so rows must not be
  // reordered. Row 8 alone carries a factor other than 1: its 4 is part of the normalization being
  // compared.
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
  // Two different propagators, so that a q1 used in place of q2 in any term shows up; with equal
  // ones several rows coincide.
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
  // copy holds equal numbers in a separate object, which is what tells the second call below from
  // the first.
  const LatticePropagator q = hadrontest::randomProp(51), copy = q;
  Table t, t2;
  Veltra::barhqlq(q, q, phases, t);
  // One field passed twice takes the diquarks once: the numbers of two
  // equal fields, bit for bit.
  Veltra::barhqlq(q, copy, phases, t2);
  // Walks the flat storage of both tables and demands exact equality, with no tolerance for a
  // different order of operations.
  for (int i = 0; i < t.numElem(); ++i) ASSERT_EQ(value(t.slice()[i]), value(t2.slice()[i])) << i;
  // Rows 14 and 12 have the same definition. Rows 13 and 9, and 15 and 0, differ only in which
  // propagator is the third quark, so they agree here because both are q.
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
  // The product of three gammas squares to -1, so the factor -1 makes this a similarity
  // transformation: a unit propagator would be mapped to itself. Both quarks must be transformed
  // before the backward table is formed.
  const LatticePropagator r1 = ZAM::Real(-1) * (ZAM::Gamma(7) * q1 * ZAM::Gamma(7)),
                          r2 = ZAM::Real(-1) * (ZAM::Gamma(7) * q2 * ZAM::Gamma(7));
  Veltra::barhqlq(r1, r2, phases, B);

  struct Case {
    int t0, bc;
    bool time_rev;
  };
  // bc 1 is periodic and -1 antiperiodic. The last two cases ask for the average with a bc of 0 or
  // 2, for which the forward correlators alone are expected.
  const Case cases[] = {{0, 1, false}, {3, 1, false},  {3, -1, false}, {7, -1, false},
                        {3, 1, true},  {0, -1, true},  {5, -1, true},  {3, 0, true},
                        {2, 2, true}};
  for (const Case& c : cases) {
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "root");
    long sums = hadrontest::globalSums(
        [&] { Veltra::barhqlq(q1, q2, phases, c.t0, c.bc, c.time_rev, w, "Point_Point_Wilson_Baryons"); });
    ZAM::pop(w);
    // One sum also when both time directions are computed: they have to share it.
    EXPECT_EQ(sums, 1);
    const auto out = readGroup(w, "Point_Point_Wilson_Baryons", "barprop", 16, 7, Lt);
    const bool backward = c.time_rev && (c.bc == 1 || c.bc == -1);
    for (int b = 0; b < 16; ++b)
      for (int p = 0; p < 7; ++p)
        for (int k = 0; k < Lt; ++k) {
          // Forward: slice (k + t0) mod Lt, negated past the lattice end.
          const bool wrapped = k + c.t0 >= Lt;
          // With t0 = 3 and bc = -1, entry 4 is slice 7 unchanged, while entry 5 has k + t0 = 8,
          // so it is slice 0 with its sign turned.
          Cd want = value(F, b, p, (k + c.t0) % Lt) * ((c.bc < 0 && wrapped) ? -1.0 : 1.0);
          if (backward) {
            // Backward: slice (t0 - k) mod Lt, subtracted past the source.
            const int t = (c.t0 - k + Lt) % Lt;
            // With t0 = 5 and bc = -1, entry 5 is slice 0 with a plus sign and entry 6 is slice (5
            // - 6 + 8) mod 8 = 7, subtracted. The halving that follows applies to both directions.
            want += value(B, b, p, t) * ((c.bc < 0 && k > c.t0) ? -1.0 : 1.0);
            want *= 0.5;
          }
          EXPECT_TRUE(near(out[b][p][k], want, std::abs(want) + 1))
              << "t0 " << c.t0 << " bc " << c.bc << " rev " << c.time_rev << " b " << b << " k "
              << k;
        }
  }
}

// ---- Currents --------------------------------------------------------------------------------

struct Currents {
  int num_vec_cur = 0;
  // One time series per row. The vector rows come in groups of three, one per direction other than
  // the decay direction, so current type c and direction index k sit at 3 * c + k; the axial part
  // has two rows.
  std::vector<std::vector<double>> vector, axial;
};

Currents readCurrents(ZAM::XMLBufferWriter& w, const std::string& group) {
  ZAM::XMLReader r(w);
  Currents c;
  ZAM::read(r, "/root/" + group + "/num_vec_cur", c.num_vec_cur);
  // The numbers of rows are taken from the output itself and not from num_vec_cur, so the test can
  // check the one against the other.
  const int nv = r.count("/root/" + group + "/Vector_currents/elem");
  for (int k = 1; k <= nv; ++k) {
    multi1d<double> v;
    int cv = -1;
    const std::string e = "/root/" + group + "/Vector_currents/elem[" + std::to_string(k) + "]/";
    ZAM::read(r, e + "current_value", cv);
    // current_value counts from 0 while the path position counts from 1.
    EXPECT_EQ(cv, k - 1);
    ZAM::read(r, e + "vector_current", v);
    c.vector.emplace_back(v.slice(), v.slice() + v.size());
  }
  const int na = r.count("/root/" + group + "/Axial_currents/elem");
  for (int k = 1; k <= na; ++k) {
    multi1d<double> v;
    ZAM::read(r, "/root/" + group + "/Axial_currents/elem[" + std::to_string(k) + "]/axial_current", v);
    c.axial.emplace_back(v.slice(), v.slice() + v.size());
  }
  return c;
}

Currents currents(const statestest::Gauge& u, const LatticePropagator& q1,
                  const LatticePropagator& q2, const SftMom& phases, int t0, int n, long* sums = nullptr) {
  ZAM::XMLBufferWriter w;
  ZAM::push(w, "root");
  const long s = hadrontest::globalSums(
      [&] { Veltra::curcor2(u, q1, q2, phases, t0, n, w, "Point_Point_Meson_Currents"); });
  ZAM::pop(w);
  // The count is optional: the gauge-transformed call leaves the pointer null and only wants the
  // rows.
  if (sums) *sums = s;
  return readCurrents(w, "Point_Point_Meson_Currents");
}

// The rows through whole-field expressions, in natural time order.
std::vector<std::vector<double>> currentsByExpressions(const statestest::Gauge& u,
                                                       const LatticePropagator& q1,
                                                       const LatticePropagator& q2,
                                                       const SftMom& phases, int n) {
  const int j = phases.decayDir();
  // The antiquark field. The inner products below take its adjoint, as in the meson reference.
  const LatticePropagator A = ZAM::Gamma(15) * q2 * ZAM::Gamma(15);
  // Vector rows first, 3 for each of the n types, then the two axial rows at 3n and 3n + 1. For n
  // = 2 that makes 8 rows, for n = 4 it makes 14.
  std::vector<std::vector<double>> rows(3 * n + 2);
  // Sums a real field over each slice along the decay direction and applies the row's sign and
  // normalization. Entry t is the lattice slice t; the shift to the source is left to the test.
  const auto sliced = [&](const ZAM::LatticeReal& f, double scale) {
    const multi1d<ZAM::Real> s = ZAM::sumMulti(f, phases.timeSliceSet());
    std::vector<double> v;
    for (int t = 0; t < s.size(); ++t) v.push_back(scale * gaugetest::toDouble(s[t]));
    return v;
  };
  int k = 0;
  for (int mu = 0; mu < 4; ++mu) {
    if (mu == j) continue;
    const ZAM::Gamma G(1 << mu);
    // The neighbour's value is carried back to x by the link u[mu](x). Without the link the
    // product with a field at x would not be gauge invariant.
    const LatticePropagator uq1 = u[mu] * ZAM::shift(q1, ZAM::FORWARD, mu);
    const LatticePropagator ua = u[mu] * ZAM::shift(A, ZAM::FORWARD, mu);
    // gq and ga carry the gamma on both sides, q and a on one side only. Each pair covers the two
    // ways across the link: q1 taken from the neighbour, or the antiquark taken from there.
    const LatticePropagator gq = G * uq1 * G, ga = G * ua * G, q = uq1 * G, a = ua * G;
    const ZAM::LatticeReal va = ZAM::localInnerProductReal(A, gq),
                           vb = ZAM::localInnerProductReal(ga, q1),
                           vc = ZAM::localInnerProductReal(A, q),
                           vd = ZAM::localInnerProductReal(a, q1);
    const ZAM::LatticeReal sum1 = va + vb;
    // Adds the one-sided terms to the first combination, with opposite signs for the two ways
    // across the link.
    const ZAM::LatticeReal sum2 = va + vb - vc + vd;
    rows[k] = sliced(sum1, 0.5);
    rows[3 + k] = sliced(sum2, 0.5);
    if (n >= 3) {
      // The exclusive or gives the index of the product of the mu and decay-direction gammas: for
      // mu = 0 and j = 3, 1 ^ 8 = 9. Both fields are taken at the same site, so no link enters.
      const LatticePropagator s = ZAM::Gamma((1 << mu) ^ (1 << j)) * q1 * G;
      rows[6 + k] = sliced(ZAM::localInnerProductReal(A, s), -1);
    }
    if (n == 4) {
      const LatticePropagator s = G * q1 * G;
      rows[9 + k] = sliced(ZAM::localInnerProductReal(A, s), 1);
    }
    // Counts only the directions kept: for j = 1, mu = 0, 2, 3 become k = 0, 1, 2.
    ++k;
  }
  // Clearing bit j of 15 leaves the product of the other three gammas: index 7 for j = 3 and 13
  // for j = 1.
  const ZAM::Gamma g(15 ^ (1 << j)), g5(15);
  const LatticePropagator uq1 = u[j] * ZAM::shift(q1, ZAM::FORWARD, j);
  const LatticePropagator ua = u[j] * ZAM::shift(A, ZAM::FORWARD, j);
  const LatticePropagator x = g * uq1 * g5, y = g * ua * g5, z = g * q1 * g5;
  const ZAM::LatticeReal diff = ZAM::localInnerProductReal(A, x) - ZAM::localInnerProductReal(y, q1);
  // The first axial row is split across the link along j and takes the difference of the two ways;
  // the second is local and uses no link.
  rows[3 * n] = sliced(diff, -0.5);
  rows[3 * n + 1] = sliced(ZAM::localInnerProductReal(A, z), -1);
  return rows;
}

TEST_F(Hadrons, CurrentsAgreeWithWholeFieldExpressionsAndAreGaugeInvariant) {
  const statestest::Gauge u = statestest::randomGauge(71);
  const LatticePropagator q1 = hadrontest::randomProp(72), q2 = hadrontest::randomProp(73);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(74),
                                h = hadrontest::constantSU3(75);
  // The links must be transformed with the same g as the propagators' sink sites, as the split
  // currents join neighbouring sites through them.
  const statestest::Gauge v = gaugetest::gaugeTransformed(u, g);
  // Direction 1 has extent 4 instead of 8, which checks that slices, gammas and the skipped
  // direction follow the decay direction and are not tied to direction 3.
  for (int j : {3, 1}) {
    const SftMom phases(0, false, j);
    const int L = ZAM::Layout::lattSize()[j];
    for (int n : {2, 3, 4}) {
      const int t0 = j == 3 ? 5 : 0;
      long sums = 0;
      const Currents c = currents(u, q1, q2, phases, t0, n, &sums);
      EXPECT_EQ(sums, 1);
      EXPECT_EQ(c.num_vec_cur, n);
      // A fatal check, because the loop below indexes these rows without testing their number.
      ASSERT_EQ(c.vector.size(), size_t(3 * n));
      ASSERT_EQ(c.axial.size(), 2u);
      const auto ref = currentsByExpressions(u, q1, q2, phases, n);
      const Currents moved = currents(v, hadrontest::transformed(q1, g, h),
                                      hadrontest::transformed(q2, g, h), phases, t0, n);
      for (int r = 0; r < 3 * n + 2; ++r) {
        const std::vector<double>& got = r < 3 * n ? c.vector[r] : c.axial[r - 3 * n];
        const std::vector<double>& mv = r < 3 * n ? moved.vector[r] : moved.axial[r - 3 * n];
        ASSERT_EQ(got.size(), size_t(L));
        for (int k = 0; k < L; ++k) {
          // The output starts at the source and the reference at slice 0: with t0 = 5 and L = 8,
          // entry 4 is slice 1. No sign is applied on wrapping.
          const double want = ref[r][(k + t0) % L];
          EXPECT_NEAR(got[k], want, 1e-11 * (std::fabs(want) + 1)) << j << " " << n << " " << r;
          EXPECT_NEAR(mv[k], got[k], 1e-10 * (std::fabs(want) + 1)) << j << " " << n << " " << r;
        }
      }
    }
  }
}

}  // namespace
