// The Wilson hopping term on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// the kernel-backed VEKWilsonDslash against the reference built from shifts
// and gamma matrices, for every site loop the processor runs, with and
// without anisotropy and under each kind of BC; its share of the kernel's
// use count; and, for both hopping terms (the typed tests), independent
// facts and the gauge force of WilsonDslashBase:
//  - D(MINUS) is the adjoint of D(PLUS), with and without anisotropy;
//  - apply writes only its target checkerboard and reads only the other;
//  - on unit links, antiperiodic in time through the fermion BC, D acts on
//    plane waves as 2 sum cos p_mu -/+ 2 i sum gamma_mu sin p_mu, with the
//    gamma matrices of the DeGrand-Rossi basis written out here;
//  - the force matches a finite difference of chi^dag D psi, per
//    checkerboard and whole, anisotropic, and with a Schroedinger-
//    functional BC whose fixed links get no force.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "actions/ferm/fermbcs/schroedinger_fermbc.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "reference_dslash_test_util.h"

using namespace linoptest;
using Veltra::AnisoParam_t;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {


template <class D>
class HoppingTerm : public ::testing::Test, public Lattice {
 protected:
  Gauge u = statestest::randomGauge(301);
  ZAM::LatticeFermion a = randomFermion(1), b = randomFermion(2);
};
typedef ::testing::Types<ReferenceWilsonDslash, Veltra::VEKWilsonDslash> Kinds;
TYPED_TEST_SUITE(HoppingTerm, Kinds);

TYPED_TEST(HoppingTerm, MinusIsTheAdjointOfPlus) {
  const std::vector<AnisoParam_t> records = {AnisoParam_t(), aniso(3, 2.0, 0.7),
                                             aniso(1, 1.5, 1.0), aniso(7, 2.5, 1.2)};
  for (const State& s : {periodicState(this->u), antiperiodicState(this->u)})
    for (const AnisoParam_t& r : records) {
      TypeParam D;
      D.create(s, r);
      ZAM::LatticeFermion Db, Da;
      D(Db, this->b, PLUS);
      D(Da, this->a, MINUS);
      const Cd lhs = inner(this->a, Db), rhs = std::conj(inner(this->b, Da));
      EXPECT_LE(relDist(lhs, rhs), 1e-13) << "t_dir " << r.t_dir << " anisoP " << r.anisoP;
      EXPECT_GT(std::abs(lhs), 1.0);
    }
}

// apply(cb) writes the sites of rb[cb] only, from the sites of rb[1 - cb].
TYPED_TEST(HoppingTerm, ApplyTouchesOnlyItsCheckerboards) {
  TypeParam D;
  D.create(antiperiodicState(this->u));
  for (int cb = 0; cb < 2; ++cb)
    for (Veltra::PlusMinus s : {PLUS, MINUS}) {
      ZAM::LatticeFermion chi = randomFermion(3), before = chi, other = this->b, r1, r2;
      other[ZAM::rb[cb]] = randomFermion(4);  // sink sites of psi changed
      D.apply(chi, this->b, s, cb);
      EXPECT_TRUE(sameSites(chi, before, ZAM::rb[1 - cb]));
      r1 = chi;
      D.apply(r1, this->b, s, cb);
      r2 = before;
      D.apply(r2, other, s, cb);
      EXPECT_TRUE(sameSites(r1, r2, ZAM::rb[cb]));
      EXPECT_GT(maxDiff(chi, before, ZAM::rb[cb]), 0.1);
    }
}

// ---- Plane waves --------------------------------------------------------------------
typedef std::array<std::array<Cd, 4>, 4> SpinM;
// gamma_1 .. gamma_4 of the DeGrand-Rossi basis.
SpinM gammaMatrix(int mu) {
  const Cd i(0, 1), o(0), l(1);
  switch (mu) {
    case 0:
      return {{{o, o, o, i}, {o, o, i, o}, {o, -i, o, o}, {-i, o, o, o}}};
    case 1:
      return {{{o, o, o, -l}, {o, o, l, o}, {o, l, o, o}, {-l, o, o, o}}};
    case 2:
      return {{{o, o, i, o}, {o, o, o, -i}, {-i, o, o, o}, {o, i, o, o}}};
    default:
      return {{{o, o, l, o}, {o, o, o, l}, {l, o, o, o}, {o, l, o, o}}};
  }
}

struct Momentum {
  int n[4];  // p_mu = 2 pi n_mu / L_mu in space, (2 n_3 + 1) pi / L_3 in time
};
std::array<double, 4> momentum(const Momentum& m) {
  const double pi = std::acos(-1.0);
  std::array<double, 4> p;
  for (int mu = 0; mu < 3; ++mu) p[mu] = 2 * pi * m.n[mu] / statestest::extent(mu);
  p[3] = (2 * m.n[3] + 1) * pi / statestest::extent(3);
  return p;
}

// exp(i p.x) eta at every site, eta a fixed spin-colour vector.
ZAM::LatticeFermion planeWave(const std::array<double, 4>& p, const std::array<Cd, 12>& eta) {
  ZAM::LatticeFermion f;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    const Cd ph = std::polar(1.0, p[0] * x[0] + p[1] * x[1] + p[2] * x[2] + p[3] * x[3]);
    for (int k = 0; k < 12; ++k) {
      words(f, i)[2 * k] = (ph * eta[k]).real();
      words(f, i)[2 * k + 1] = (ph * eta[k]).imag();
    }
  }
  return f;
}
// The spin matrix A applied at every site.
ZAM::LatticeFermion spinTimes(const SpinM& A, const ZAM::LatticeFermion& f) {
  ZAM::LatticeFermion r;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) {
        Cd v = 0;
        for (int t = 0; t < 4; ++t)
          v += A[s][t] * Cd(words(f, i)[2 * (3 * t + c)], words(f, i)[2 * (3 * t + c) + 1]);
        words(r, i)[2 * (3 * s + c)] = v.real();
        words(r, i)[2 * (3 * s + c) + 1] = v.imag();
      }
  return r;
}

// The free hopping term's symbol: 2 sum cos p - 2 i s sum gamma_mu sin p.
SpinM freeSymbol(const std::array<double, 4>& p, int s) {
  SpinM A{};
  for (int mu = 0; mu < 4; ++mu) {
    const SpinM g = gammaMatrix(mu);
    for (int a = 0; a < 4; ++a) {
      A[a][a] += 2 * std::cos(p[mu]);
      for (int b = 0; b < 4; ++b) A[a][b] += Cd(0, -2.0 * s * std::sin(p[mu])) * g[a][b];
    }
  }
  return A;
}

std::array<Cd, 12> someSpinor() {
  std::array<Cd, 12> eta;
  for (int k = 0; k < 12; ++k) eta[k] = Cd(std::cos(0.7 * k + 0.1), std::sin(1.3 * k - 0.4));
  return eta;
}

TYPED_TEST(HoppingTerm, PlaneWavesOnUnitLinks) {
  TypeParam D;
  D.create(antiperiodicState(statestest::unitGauge()));
  const std::vector<Momentum> waves = {
      {{0, 0, 0, 0}}, {{1, 0, 0, 0}}, {{0, 2, 1, 3}}, {{3, 1, 2, 5}}, {{2, 3, 0, 7}}};
  for (const Momentum& m : waves) {
    const std::array<double, 4> p = momentum(m);
    const ZAM::LatticeFermion psi = planeWave(p, someSpinor());
    for (int s : {1, -1}) {
      ZAM::LatticeFermion chi;
      D(chi, psi, s == 1 ? PLUS : MINUS);
      EXPECT_LE(maxDiff(chi, spinTimes(freeSymbol(p, s), psi)), 1e-13)
          << "n = " << m.n[0] << m.n[1] << m.n[2] << m.n[3] << " sign " << s;
    }
  }
}

// ---- Forces -------------------------------------------------------------------------
// d/dh of chi^dag D psi on the state creator(u + h X u), against the
// pairing of X with the PLUS force of (chi, psi) and the MINUS force of
// (psi, chi); also per sink checkerboard, each the derivative of the terms
// whose sink lies on it.
template <class D>
void checkForce(const Creator& c, const Gauge& u, const AnisoParam_t& r,
                const ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi) {
  const Gauge X = statestest::matrixField(911);
  const State s0((*c)(u));
  D d0;
  d0.create(s0, r);
  for (int cb = -1; cb < 2; ++cb) {
    const ZAM::OrderedSubset& sinks = cb < 0 ? ZAM::all : ZAM::rb[cb];
    const Cd fd = derivative([&](double h) {
      D d;
      d.create(State((*c)(statestest::leftPerturbed(u, X, h))), r);
      ZAM::LatticeFermion Dpsi;
      d(Dpsi, psi, PLUS);
      return inner(chi, Dpsi, sinks);
    });
    Gauge Fp, Fm;
    if (cb < 0) {
      d0.deriv(Fp, chi, psi, PLUS);
      d0.deriv(Fm, psi, chi, MINUS);
    } else {
      // The forward terms of sink checkerboard cb, the backward ones of the
      // adjoint's sink checkerboard 1 - cb.
      d0.deriv(Fp, chi, psi, PLUS, cb);
      d0.deriv(Fm, psi, chi, MINUS, 1 - cb);
    }
    const Cd an = pairing(X, s0->getLinks(), Fp) + std::conj(pairing(X, s0->getLinks(), Fm));
    EXPECT_LE(relDist(an, fd), 1e-10) << "checkerboard " << cb << ": " << an << " vs " << fd;
    EXPECT_GT(std::abs(fd), 1.0);
  }
}

TYPED_TEST(HoppingTerm, ForceMatchesFiniteDifference) {
  checkForce<TypeParam>(antiperiodicCreator(), this->u, AnisoParam_t(), this->a, this->b);
  checkForce<TypeParam>(antiperiodicCreator(), this->u, aniso(3, 2.0, 0.8), this->a, this->b);
  checkForce<TypeParam>(antiperiodicCreator(), this->u, aniso(0, 1.5, 1.1), this->a, this->b);
  checkForce<TypeParam>(antiperiodicCreator(), this->u, aniso(9, 1.7, 1.0), this->a, this->b);
}

// The Schroedinger-functional BC fixes the boundary links: their force
// entries are zero, and with fields that obey the BC (zero on the boundary
// slices) the rest still matches the finite difference.
TYPED_TEST(HoppingTerm, ForceUnderFixedBoundaryLinks) {
  const Creator c = schroedingerCreator();
  ZAM::LatticeFermion chi = this->a, psi = this->b;
  c->getBC().modifyF(chi);
  c->getBC().modifyF(psi);
  checkForce<TypeParam>(c, this->u, AnisoParam_t(), chi, psi);
  TypeParam D;
  D.create(State((*c)(this->u)));
  Gauge F;
  D.deriv(F, chi, psi, PLUS);
  const Veltra::SchrSFFermBC& sf = dynamic_cast<const Veltra::SchrSFFermBC&>(D.getFermBC());
  const ZAM::multi1d<ZAM::LatticeBoolean>& fixed = sf.lSFmask();
  long nfixed = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    nfixed += statestest::countTrue(fixed[mu]);
    EXPECT_TRUE(statestest::everySite([&](int i) {
      return !fixed[mu].elem(i).elem().elem().elem() ||
             gaugetest::maxAbs(gaugetest::at(F[mu], i)) == 0;
    })) << "direction " << mu;
  }
  EXPECT_GT(nfixed, 0);
}

// The per-checkerboard force vanishes on the other checkerboard (a
// periodic BC zeroes nothing), and both together give the whole force.
TYPED_TEST(HoppingTerm, CheckerboardForcesSplitTheWholeForce) {
  TypeParam D;
  D.create(periodicState(this->u));
  for (Veltra::PlusMinus s : {PLUS, MINUS}) {
    Gauge F0, F1, F;
    D.deriv(F0, this->a, this->b, s, 0);
    D.deriv(F1, this->a, this->b, s, 1);
    D.deriv(F, this->a, this->b, s);
    ASSERT_EQ(F.size(), ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      EXPECT_TRUE(statestest::everySite([&](int i) {
        const bool even = i < ZAM::Layout::sitesOnNode() / 2;
        const double m0 = double(gaugetest::maxAbs(gaugetest::at(F0[mu], i)));
        const double m1 = double(gaugetest::maxAbs(gaugetest::at(F1[mu], i)));
        return even ? (m0 > 0 && m1 == 0) : (m0 == 0 && m1 > 0);
      }));
      const ZAM::LatticeColorMatrix sum01 = F0[mu] + F1[mu];
      EXPECT_TRUE(statestest::sameBits(sum01, F[mu]));
    }
  }
}

// ---- The kernel-backed hopping term ---------------------------------------------------
class KernelHoppingTerm : public ::testing::Test, public Lattice {
 protected:
  void TearDown() override { wfm_set_path(wfm_best_path()); }
  Gauge u = statestest::randomGauge(303);
};

// The largest |a - b| relative to the largest |b| on the sites of s.
double relDiff(const ZAM::LatticeFermion& a, const ZAM::LatticeFermion& b,
               const ZAM::OrderedSubset& s) {
  return maxDiff(a, b, s) / maxAbs(b, s);
}

TEST_F(KernelHoppingTerm, EqualsTheReference) {
  const std::vector<AnisoParam_t> records = {AnisoParam_t(), aniso(3, 2.0, 0.7),
                                             aniso(0, 1.5, 1.3), aniso(6, 2.5, 1.0)};
  const std::vector<Creator> creators = {antiperiodicCreator(), schroedingerCreator(),
                                         creatorOf("<FermionBC><FermBC>TWISTED_FERMBC</FermBC>"
                                                   "<boundary>1 1 1 -1</boundary><phases_by_pi>"
                                                   "0.5 0.25 1</phases_by_pi><phases_dir>0 1 2"
                                                   "</phases_dir></FermionBC>")};
  const ZAM::LatticeFermion psi = randomFermion(5);
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512}) {
    if (!wfm_path_available(path)) continue;
    for (const Creator& c : creators)
      for (const AnisoParam_t& r : records) {
        const State s((*c)(u));
        Veltra::VEKWilsonDslash D(s, r);
        ASSERT_EQ(wfm_set_path(path), 0);
        ReferenceWilsonDslash R;
        R.create(s, r);
        for (Veltra::PlusMinus sign : {PLUS, MINUS})
          for (int cb = 0; cb < 2; ++cb) {
            ZAM::LatticeFermion x = randomFermion(6), y = x;
            D.apply(x, psi, sign, cb);
            R.apply(y, psi, sign, cb);
            EXPECT_LE(relDiff(x, y, ZAM::rb[cb]), 1e-14)
                << wfm_path_name(path) << " t_dir " << r.t_dir << " cb " << cb;
            EXPECT_TRUE(sameSites(x, y, ZAM::rb[1 - cb]));
          }
      }
  }
}

// Without anisoP the links are not scaled, whatever xi_0 and nu hold.
TEST_F(KernelHoppingTerm, IsotropicRecordsIgnoreXiAndNu) {
  AnisoParam_t r = aniso(1, 2.0, 3.0);
  r.anisoP = false;
  const State s = antiperiodicState(u);
  Veltra::VEKWilsonDslash D(s, r), E(s);
  const ZAM::LatticeFermion psi = randomFermion(9);
  ZAM::LatticeFermion x, y;
  D(x, psi, PLUS);
  E(y, psi, PLUS);
  EXPECT_TRUE(sameSites(x, y, ZAM::all));
  Gauge F, G;
  D.deriv(F, psi, x, MINUS);
  E.deriv(G, psi, x, MINUS);
  EXPECT_TRUE(statestest::sameBits(F, G));
}

// Every hopping term holds one share of the kernel's use count: the first
// starts the kernel, the last one destroyed stops it, a later one starts it
// again; the operators' hopping terms count alike, and a hopping term that
// was never created holds no share.
TEST_F(KernelHoppingTerm, KernelRunsWhileAHoppingTermLives) {
  using Veltra::VEKDslashEnv::refcount;
  ASSERT_EQ(refcount, 0);
  ASSERT_EQ(wfm_vec_started(), 0);
  const State s = periodicState(u);
  { Veltra::VEKWilsonDslash unused; }
  EXPECT_EQ(refcount, 0);
  {
    Veltra::VEKWilsonDslash a(s);
    EXPECT_EQ(refcount, 1);
    EXPECT_EQ(wfm_vec_started(), 1);
    {
      Veltra::VEKWilsonDslash b(s, aniso(3, 2.0, 1.0)), idle;
      const Veltra::EvenOddPrecWilsonLinOp eo(s, real(0.1));
      const Veltra::UnprecWilsonLinOp un(s, real(0.1));
      EXPECT_EQ(refcount, 4);
      b.create(s);  // made again: still one share
      EXPECT_EQ(refcount, 4);
    }
    EXPECT_EQ(refcount, 1);
    EXPECT_EQ(wfm_vec_started(), 1);
    ZAM::LatticeFermion chi;
    a(chi, randomFermion(7), PLUS);
  }
  EXPECT_EQ(refcount, 0);
  EXPECT_EQ(wfm_vec_started(), 0);
  {
    Veltra::VEKWilsonDslash again(s);
    EXPECT_EQ(wfm_vec_started(), 1);
    ZAM::LatticeFermion chi, ref;
    const ZAM::LatticeFermion psi = randomFermion(8);
    again(chi, psi, MINUS);
    ReferenceWilsonDslash R;
    R.create(s);
    R(ref, psi, MINUS);
    EXPECT_LE(relDiff(chi, ref, ZAM::all), 1e-14);
  }
  EXPECT_EQ(wfm_vec_started(), 0);
}

}  // namespace
