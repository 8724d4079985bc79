// Helpers of the operator tests: a reference Wilson hopping term written as
// whole-field expressions of the data-parallel layer's shift and Gamma
// (the route the hopping kernel is checked against), fermion fields that
// are the same on every node layout, the fermion states the tests use,
// comparisons and inner products over all nodes, the adjoint check of an
// operator, and the pairing of a force with a link perturbation for the
// finite-difference checks.
//
// ReferenceWilsonDslash  a WilsonDslashBase: create(state[, aniso]) copies
//   the state's links, scales them by nu / xi_0 off t_dir when anisotropic
//   (every direction when t_dir lies outside 0..3) and keeps the state's
//   boundary condition; apply(chi, psi, isign, cb) writes the kernel tests'
//   shift-and-Gamma form of D (kerneltest::referenceD, s = +1 for PLUS, -1
//   otherwise) on the sites of rb[cb], then the boundary condition's
//   modifyF on rb[cb].
//
// Force pairing: under U -> U + h X U the derivative of chi^dag M psi at
// h = 0 is pairing(X, U, F_plus) + conj(pairing(X, U, F_minus)), F_plus the
// PLUS force of (chi, psi) and F_minus the MINUS force of (psi, chi), with
// pairing(X, U, F) = sum over x and mu of tr(X_mu U_mu F_mu).
#ifndef VELTRA_TESTS_REFERENCE_DSLASH_TEST_UTIL_H
#define VELTRA_TESTS_REFERENCE_DSLASH_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/lwldslash_base_w.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "states_test_util.h"
#include "wilson_kernel_test_util.h"

namespace linoptest {

using statestest::Gauge;
typedef std::complex<double> Cd;
typedef Veltra::Handle<Veltra::WilsonTypeFermState> State;
typedef Veltra::Handle<Veltra::CreateWilsonTypeFermState> Creator;

// The lattice of the operator tests, 4^3 x 8, made before the fixtures'
// fields.
struct Lattice {
  Lattice() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

inline ZAM::Real real(double x) { return ZAM::Real(x); }
inline Veltra::AnisoParam_t aniso(int t_dir, double xi_0, double nu) {
  Veltra::AnisoParam_t a;
  a.anisoP = true;
  a.t_dir = t_dir;
  a.xi_0 = xi_0;
  a.nu = nu;
  return a;
}

class ReferenceWilsonDslash : public Veltra::WilsonDslashBase {
 public:
  ReferenceWilsonDslash() {}
  ~ReferenceWilsonDslash() override {}

  void create(State state, const Veltra::AnisoParam_t& a) {
    aniso = a;
    fbc = state->getFermBC();
    v = state->getLinks();
    if (a.anisoP)
      for (int mu = 0; mu < ZAM::Nd; ++mu)
        if (mu != a.t_dir) v[mu] *= ZAM::Real(a.nu / a.xi_0);
  }
  void create(State state) { create(state, Veltra::AnisoParam_t()); }

  void apply(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi, Veltra::PlusMinus isign,
             int cb) const override {
    chi[ZAM::rb[cb]] = kerneltest::referenceD(v, psi, isign == Veltra::PLUS ? 1 : -1);
    fbc->modifyF(chi, ZAM::rb[cb]);
  }

  const Veltra::WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  const Veltra::AnisoParam_t& getAnisoParam() const override { return aniso; }

 private:
  Veltra::AnisoParam_t aniso;
  Veltra::Handle<Veltra::WilsonTypeFermBC> fbc;
  Gauge v;
};

// ---- Fields -------------------------------------------------------------------------
inline double* words(ZAM::LatticeFermion& f, int i) {
  return reinterpret_cast<double*>(&f.elem(i));
}
inline const double* words(const ZAM::LatticeFermion& f, int i) {
  return reinterpret_cast<const double*>(&f.elem(i));
}

// A gaussian fermion field drawn per global site number: the same field
// on every node layout.
inline ZAM::LatticeFermion randomFermion(unsigned seed) {
  ZAM::LatticeFermion f;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    std::mt19937_64 g(seed * 7919ULL + static_cast<unsigned long long>(gaugetest::lexIndex(i)));
    std::normal_distribution<double> n(0.0, 1.0);
    double* w = words(f, i);
    for (int k = 0; k < 24; ++k) w[k] = n(g);
  }
  return f;
}

// The largest |a - b| over the sites of s on every node (not a number if
// any word is not).
inline double maxDiff(const ZAM::LatticeFermion& a, const ZAM::LatticeFermion& b,
                      const ZAM::OrderedSubset& s = ZAM::all) {
  double m = 0;
  for (int i = s.start(); i <= s.end(); ++i)
    for (int k = 0; k < 24; ++k) {
      const double d = std::fabs(words(a, i)[k] - words(b, i)[k]);
      if (!(d <= m)) m = d;
    }
  return gaugetest::globalMax(m);
}
inline double maxAbs(const ZAM::LatticeFermion& a, const ZAM::OrderedSubset& s = ZAM::all) {
  ZAM::LatticeFermion z = ZAM::zero;
  return maxDiff(a, z, s);
}
// True when the sites of s hold the same words in a and b on every node.
inline bool sameSites(const ZAM::LatticeFermion& a, const ZAM::LatticeFermion& b,
                      const ZAM::OrderedSubset& s) {
  double bad = 0;
  for (int i = s.start(); i <= s.end(); ++i)
    if (std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) != 0) bad = 1;
  return gaugetest::globalMax(bad) == 0;
}

inline Cd cd(const ZAM::Complex& z) {
  return Cd(z.elem().elem().elem().real(), z.elem().elem().elem().imag());
}
inline Cd inner(const ZAM::LatticeFermion& a, const ZAM::LatticeFermion& b,
                const ZAM::OrderedSubset& s = ZAM::all) {
  return cd(ZAM::innerProduct(a, b, s));
}
inline double norm(const ZAM::LatticeFermion& a, const ZAM::OrderedSubset& s = ZAM::all) {
  return std::sqrt(gaugetest::toDouble(ZAM::norm2(a, s)));
}

// ---- States -------------------------------------------------------------------------
inline State periodicState(const Gauge& u) { return State(new Veltra::PeriodicFermState(u)); }

// The simple BC with the factors b on the last slice of each direction.
inline Veltra::Handle<Veltra::WilsonTypeFermBC> simpleBC(int b0, int b1, int b2, int b3) {
  ZAM::multi1d<int> b(ZAM::Nd);
  b[0] = b0;
  b[1] = b1;
  b[2] = b2;
  b[3] = b3;
  return Veltra::Handle<Veltra::WilsonTypeFermBC>(new Veltra::SimpleFermBC<ZAM::LatticeFermion>(
      Veltra::Handle<Veltra::GaugeBC<Veltra::LinkFields, Veltra::LinkFields>>(
          new Veltra::PeriodicGaugeBC()),
      b));
}
// Antiperiodic in time (direction 3).
inline State antiperiodicState(const Gauge& u) {
  return State(new Veltra::SimpleFermState<ZAM::LatticeFermion>(simpleBC(1, 1, 1, -1), u));
}

// The creator an action element with `inner` content reads.
inline Creator creatorOf(const std::string& inner) {
  Veltra::CreateFermStateEnv::registerAll();
  auto xml = statestest::xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::CreateFermStateEnv::reader(*xml, "/FermionAction");
}
// A Schroedinger-functional BC along time: fermions vanish on the first
// and last time slices, the boundary links are fixed.
inline Creator schroedingerCreator() {
  return creatorOf(
      "<FermionBC><FermBC>SCHROEDINGER_NONPERT_FERMBC</FermBC><SchrPhiMult>1</SchrPhiMult>"
      "<decay_dir>3</decay_dir><loop_extent>1</loop_extent><theta>0.1 0.2 0.3</theta>"
      "</FermionBC>");
}
inline Creator antiperiodicCreator() { return creatorOf("<boundary>1 1 1 -1</boundary>"); }

// ---- Forces -------------------------------------------------------------------------
inline Cd pairing(const Gauge& X, const Gauge& U, const Gauge& F) {
  EXPECT_EQ(F.size(), ZAM::Nd);
  Cd s = 0;
  for (int mu = 0; mu < ZAM::Nd && mu < F.size(); ++mu)
    s += cd(ZAM::sum(ZAM::trace(X[mu] * U[mu] * F[mu])));
  return s;
}

// d/dh at h = 0 of f(h), complex, by Richardson extrapolation of two
// central differences: exact but for rounding for polynomials of degree
// up to four (every operator here is a polynomial in the links).
inline Cd derivative(const std::function<Cd(double)>& f, double h = 0.02) {
  const Cd d1 = (f(h) - f(-h)) / (2 * h);
  const Cd d2 = (f(h / 2) - f(-h / 2)) / h;
  return (4.0 * d2 - d1) / 3.0;
}

// Relative distance of two complex numbers.
inline double relDist(Cd a, Cd b) { return std::abs(a - b) / std::max(std::abs(b), 1e-300); }

// <a, M(PLUS) b> = conj <b, M(MINUS) a> over the operator's subset, a
// number of size above 1.
inline void expectAdjoint(const Veltra::LinearOperator<ZAM::LatticeFermion>& M,
                          const ZAM::LatticeFermion& a, const ZAM::LatticeFermion& b,
                          const char* what) {
  ZAM::LatticeFermion Mb, Ma;
  M(Mb, b, Veltra::PLUS);
  M(Ma, a, Veltra::MINUS);
  const Cd lhs = inner(a, Mb, M.subset()), rhs = std::conj(inner(b, Ma, M.subset()));
  EXPECT_LE(relDist(lhs, rhs), 1e-13) << what << ": " << lhs << " vs " << rhs;
  EXPECT_GT(std::abs(lhs), 1.0) << what;
}

typedef Veltra::DiffLinearOperator<ZAM::LatticeFermion, Veltra::LinkFields, Veltra::LinkFields>
    DiffOp;

// d/dh of chi^dag M psi (summed over M's subset) for M = make(creator(u +
// h X u)), against the pairing of X with the PLUS force of (chi, psi) and
// the MINUS force of (psi, chi) of M = make(creator(u)).
inline void expectForce(const Creator& c, const Gauge& u,
                        const std::function<DiffOp*(State)>& make, const ZAM::LatticeFermion& chi,
                        const ZAM::LatticeFermion& psi, const std::string& what) {
  const Gauge X = statestest::matrixField(913);
  const State s0((*c)(u));
  const std::unique_ptr<DiffOp> M0(make(s0));
  const Cd fd = derivative([&](double h) {
    const std::unique_ptr<DiffOp> M(make(State((*c)(statestest::leftPerturbed(u, X, h)))));
    ZAM::LatticeFermion Mpsi;
    (*M)(Mpsi, psi, Veltra::PLUS);
    return inner(chi, Mpsi, M->subset());
  });
  Gauge Fp, Fm;
  M0->deriv(Fp, chi, psi, Veltra::PLUS);
  M0->deriv(Fm, psi, chi, Veltra::MINUS);
  const Cd an = pairing(X, s0->getLinks(), Fp) + std::conj(pairing(X, s0->getLinks(), Fm));
  EXPECT_LE(relDist(an, fd), 1e-9) << what << ": " << an << " vs " << fd;
  EXPECT_GT(std::abs(fd), 0.5) << what;
}

}  // namespace linoptest

#endif
