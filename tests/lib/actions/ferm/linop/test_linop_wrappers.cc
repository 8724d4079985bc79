// The operator interfaces' generic parts, the wrappers and the Delta-L
// operator on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - the epsilon forms give the three- and four-argument results;
//  - the hopping-term kind applies checkerboard 0, then 1;
//  - the staggered even-odd kind assembles its blocks and passes only the
//    odd checkerboard through the boundary condition;
//  - lopscl, MdagMLinOp, lgherm and DiffMdagMLinOp against the operator
//    they wrap, their subsets, counts and handle sharing, and the M^dag M
//    force against a finite difference;
//  - Delta-L: zero for a zero field, for D = 1 and for D = (1 + gamma5 E)/2
//    with E^2 = 1, (1 - e^2)/4 for E = e gamma_1, the same for both signs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/ldeltals_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "reference_dslash_test_util.h"

using namespace linoptest;
using Veltra::Handle;
using Veltra::LinearOperator;
using Veltra::LinkFields;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {

typedef Veltra::EvenOddPrecWilsonLinOp EOWilson;
typedef Veltra::UnprecWilsonLinOp Wilson;
typedef Handle<const LinearOperator<LatticeFermion>> OpHandle;

class Wrappers : public ::testing::Test, public Lattice {
 protected:
  Gauge u = statestest::randomGauge(701);
  State s = antiperiodicState(u);
  LatticeFermion a = randomFermion(31), b = randomFermion(32);
};

// ---- Interfaces -----------------------------------------------------------------------
TEST_F(Wrappers, EpsilonFormsIgnoreEpsilon) {
  const Wilson M(s, real(0.1));
  const EOWilson E(s, real(0.1));
  const DiffOp& m = M;
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    LatticeFermion x, y, p, q;
    m(x, b, sign);
    m(y, b, sign, real(1e-3));
    EXPECT_TRUE(sameSites(x, y, ZAM::all));
    E(p, b, sign);
    static_cast<const LinearOperator<LatticeFermion>&>(E)(q, b, sign, real(7.0));
    EXPECT_TRUE(sameSites(p, q, rb[1]));
    LinkFields F, G;
    m.deriv(F, a, b, sign);
    m.deriv(G, a, b, sign, real(0.5));
    EXPECT_TRUE(statestest::sameBits(F, G));
  }
}

TEST_F(Wrappers, HoppingTermAppliesBothCheckerboards) {
  Veltra::VEKWilsonDslash D(s);
  LatticeFermion whole, parts;
  D(whole, b, MINUS);
  D.apply(parts, b, MINUS, 0);
  D.apply(parts, b, MINUS, 1);
  EXPECT_TRUE(sameSites(whole, parts, ZAM::all));
}

// A staggered BC that zeroes the fields on time slice 0 (of the subset it
// is given).
class SliceZeroBC : public Veltra::LinkOnlyFermBC<ZAM::LatticeStaggeredFermion> {
 public:
  void modify(LinkFields&) const override {}
  bool nontrivialP() const override { return false; }
  void modifyF(ZAM::LatticeStaggeredFermion& psi) const override { modifyF(psi, ZAM::all); }
  void modifyF(ZAM::LatticeStaggeredFermion& psi, const ZAM::OrderedSubset& s) const override {
    for (int i = s.start(); i <= s.end(); ++i)
      if (statestest::coords(i)[3] == 0) std::memset(&psi.elem(i), 0, sizeof(psi.elem(i)));
  }
};

// Blocks: ee = 2, eo = 3 psi(x + 0^), oe = 5 psi(x - 0^), oo = 7.
class ToyStaggered
    : public Veltra::EvenOddLinearOperator<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeStaggeredFermion T;

 public:
  const Veltra::FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return bc; }
  void evenEvenLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[rb[0]] = ZAM::Real(2.0) * psi;
  }
  void evenOddLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[rb[0]] = ZAM::Real(3.0) * ZAM::shift(psi, ZAM::FORWARD, 0);
  }
  void oddEvenLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[rb[1]] = ZAM::Real(5.0) * ZAM::shift(psi, ZAM::BACKWARD, 0);
  }
  void oddOddLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[rb[1]] = ZAM::Real(7.0) * psi;
  }
  unsigned long evenEvenNFlops() const override { return 1; }
  unsigned long evenOddNFlops() const override { return 20; }
  unsigned long oddEvenNFlops() const override { return 300; }
  unsigned long oddOddNFlops() const override { return 4000; }

 private:
  SliceZeroBC bc;
};

TEST_F(Wrappers, StaggeredEvenOddOperatorPassesOnlyOddSitesThroughTheBC) {
  ZAM::LatticeStaggeredFermion psi, chi, expect;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    double* w = reinterpret_cast<double*>(&psi.elem(i));
    for (int k = 0; k < 6; ++k) w[k] = std::sin(gaugetest::lexIndex(i) + 0.37 * k);
  }
  const ToyStaggered M;
  M(chi, psi, PLUS);
  expect[rb[0]] = ZAM::Real(2.0) * psi + ZAM::Real(3.0) * ZAM::shift(psi, ZAM::FORWARD, 0);
  expect[rb[1]] = ZAM::Real(5.0) * ZAM::shift(psi, ZAM::BACKWARD, 0) + ZAM::Real(7.0) * psi;
  int zeroedEven = 0;
  EXPECT_TRUE(statestest::everySite([&](int i) {
    const bool odd = i >= ZAM::Layout::sitesOnNode() / 2, slice0 = statestest::coords(i)[3] == 0;
    if (!odd && slice0) ++zeroedEven;
    if (odd && slice0) {
      const double* w = reinterpret_cast<const double*>(&chi.elem(i));
      for (int k = 0; k < 6; ++k)
        if (w[k] != 0) return false;
      return true;
    }
    return std::memcmp(&chi.elem(i), &expect.elem(i), sizeof(chi.elem(i))) == 0;
  }));
  EXPECT_GT(gaugetest::globalMax(zeroedEven), 0);
  EXPECT_EQ(M.nFlops(), 4321u);
  EXPECT_EQ(&M.subset(), &ZAM::all);
}

// ---- Wrappers -------------------------------------------------------------------------
TEST_F(Wrappers, ScaledOperator) {
  EOWilson* raw = new EOWilson(s, real(0.2));
  const OpHandle M(raw);
  LatticeFermion Mb;
  (*M)(Mb, b, PLUS);
  {
    const Veltra::lopscl<LatticeFermion, ZAM::Real> one(M, real(1.0));
    EXPECT_EQ(M.count(), 2);
    EXPECT_EQ(&one.subset(), &rb[1]);
    EXPECT_EQ(one.nFlops(), 0u);
    LatticeFermion x;
    one(x, b, PLUS);
    EXPECT_TRUE(sameSites(x, Mb, rb[1]));
  }
  EXPECT_EQ(M.count(), 1);
  const Veltra::lopscl<LatticeFermion, ZAM::Real> none(M, real(0.0)), twice(M, real(2.5));
  LatticeFermion x = randomFermion(33), y;
  const LatticeFermion before = x;
  none(x, b, MINUS);
  EXPECT_EQ(maxAbs(x, rb[1]), 0.0);
  EXPECT_TRUE(sameSites(x, before, rb[0]));
  twice(y, b, PLUS);
  const LatticeFermion expect = ZAM::Real(2.5) * Mb;
  EXPECT_TRUE(sameSites(y, expect, rb[1]));
  // Built from a pointer it owns the operator.
  const Veltra::lopscl<LatticeFermion, ZAM::Real> own(new Wilson(s, real(0.2)), real(-1.0));
  own(y, b, PLUS);
  Wilson W(s, real(0.2));
  LatticeFermion Wb;
  W(Wb, b, PLUS);
  EXPECT_EQ(maxDiff(y, ZAM::Real(-1.0) * Wb), 0.0);
}

TEST_F(Wrappers, MdagMAndItsForce) {
  const Handle<const DiffOp> M(new EOWilson(s, real(0.15)));
  const Veltra::MdagMLinOp<LatticeFermion> plain(OpHandle(new EOWilson(s, real(0.15))));
  const Veltra::DiffMdagMLinOp<LatticeFermion, LinkFields, LinkFields> diff(M);
  LatticeFermion Mb, MdMb;
  (*M)(Mb, b, PLUS);
  (*M)(MdMb, Mb, MINUS);
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    LatticeFermion x, y;
    plain(x, b, sign);
    diff(y, b, sign);
    EXPECT_TRUE(sameSites(x, MdMb, rb[1]));
    EXPECT_TRUE(sameSites(y, MdMb, rb[1]));
  }
  EXPECT_EQ(&plain.subset(), &rb[1]);
  EXPECT_EQ(&diff.subset(), &rb[1]);
  EXPECT_EQ(plain.nFlops(), 2 * M->nFlops());
  EXPECT_EQ(diff.nFlops(), 2 * M->nFlops());
  EXPECT_EQ(&diff.getFermBC(), &M->getFermBC());

  // The force of chi^dag M^dag M psi, for the even-odd and the
  // unpreconditioned operator, and (chi = psi) that of |M psi|^2.
  const Creator c = antiperiodicCreator();
  typedef Veltra::DiffMdagMLinOp<LatticeFermion, LinkFields, LinkFields> MdagM;
  expectForce(c, u, [](State t) { return new MdagM(new EOWilson(t, real(0.4))); }, a, b,
              "M^dag M, even-odd");
  expectForce(c, u, [](State t) { return new MdagM(new Wilson(t, real(0.4))); }, a, b,
              "M^dag M");
  expectForce(c, u, [](State t) { return new MdagM(new Wilson(t, real(0.4))); }, b, b,
              "|M psi|^2");
  // The epsilon form passes epsilon on and gives the same force.
  LinkFields F, G;
  diff.deriv(F, a, b, PLUS);
  diff.deriv(G, a, b, MINUS, real(1e-6));
  EXPECT_TRUE(statestest::sameBits(F, G));
}

TEST_F(Wrappers, HermitianForm) {
  const OpHandle M(new Wilson(s, real(0.1)));
  const Veltra::lgherm<LatticeFermion> H(M);
  LatticeFermion Mb;
  (*M)(Mb, b, PLUS);
  const LatticeFermion g5Mb = ZAM::Gamma(15) * Mb;
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    LatticeFermion x;
    H(x, b, sign);
    EXPECT_TRUE(sameSites(x, g5Mb, ZAM::all));
  }
  // gamma5 M is hermitian for the gamma5-hermitian Wilson operator.
  LatticeFermion Ha, Hb;
  H(Ha, a, PLUS);
  H(Hb, b, PLUS);
  EXPECT_LE(relDist(inner(a, Hb), std::conj(inner(b, Ha))), 1e-13);
  EXPECT_EQ(H.nFlops(), 0u);
}

// ---- Delta-L --------------------------------------------------------------------------
// D psi = (psi + gamma5 (e gamma_1 psi)) / 2, so eps = e gamma_1 and
// Delta_L = (1 - e^2) / 4; e = 1 makes eps^2 = 1 exactly.
class ChiralToy : public LinearOperator<LatticeFermion> {
 public:
  explicit ChiralToy(double e_) : e(e_) {}
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    const LatticeFermion g1 = ZAM::Gamma(1) * psi;
    chi = ZAM::Real(0.5) * psi + ZAM::Real(0.5 * e) * (ZAM::Gamma(15) * g1);
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  double e;
};
class Identity : public LinearOperator<LatticeFermion> {
 public:
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    chi = psi;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
};

TEST_F(Wrappers, DeltaL) {
  const LatticeFermion zero = ZAM::zero;
  struct Case {
    const char* what;
    LinearOperator<LatticeFermion>* D;
    double factor;  // Delta_L = factor
  };
  const std::vector<Case> cases = {{"D = 1", new Identity, 0.0},
                                   {"E = gamma_1", new ChiralToy(1.0), 0.0},
                                   {"E = 0.8 gamma_1", new ChiralToy(0.8), (1 - 0.64) / 4}};
  for (const Case& k : cases) {
    const Veltra::lDeltaLs L(OpHandle(k.D));
    EXPECT_EQ(&L.subset(), &ZAM::all);
    LatticeFermion x, y, z;
    L(x, b, PLUS);
    L(y, b, MINUS);
    L(z, zero, PLUS);
    const LatticeFermion expect = ZAM::Real(k.factor) * b;
    EXPECT_LE(maxDiff(x, expect), 1e-15) << k.what;
    EXPECT_TRUE(sameSites(x, y, ZAM::all)) << k.what;
    EXPECT_EQ(maxAbs(z), 0.0) << k.what;
  }
}

}  // namespace
