// Helpers of the domain-wall action and driver tests on a 4^3 x 4 lattice:
// the fixture with the five-dimensional actions registered, actions made
// from XML through either factory, and the free domain-wall propagators
// worked out in momentum space, where the five-dimensional operator of
// each momentum p is an N5 x N5 block matrix of 4 x 4 spin matrices (colour
// is trivial on unit links), solved densely here:
//
//   M(p)[s][s]   = (5 - OverMass) - sum_mu cos p_mu + i sum_mu gamma_mu sin p_mu
//   M(p)[s][s-1] = -P+,  M(p)[s][s+1] = -P-,  M(p)[0][N5-1] = m P+,
//   M(p)[N5-1][0] = m P-,
//
// P+- = (1 +- gamma_5)/2, gamma_mu of the DeGrand-Rossi basis, p_mu = 2 pi
// n / L in space and (2 n + 1) pi / L in time (antiperiodic). This is the
// Moebius operator below at b5 = 1, c5 = 0:
//
//   D_W(p)       = (4 - OverMass) - sum_mu cos p_mu + i sum_mu gamma_mu sin p_mu
//   M(p)[s][s]   = b5[s] D_W(p) + 1,
//   M(p)[s][s-1] = (c5[s] D_W(p) - 1) P+,  M(p)[s][s+1] = (c5[s] D_W(p) - 1) P-,
//   M(p)[0][N5-1] = -m (c5[0] D_W(p) - 1) P+, M(p)[N5-1][0] = -m (c5[N5-1] D_W(p) - 1) P-.
//
//  freeMobiusOperator(p, M5, m, b5, c5)  M(p) on 4 N5 components.
//  freeMomentumPropagator(q)  q(x) = (1/V) sum_p exp(i p x) q(p), diagonal
//      in colour, for the spin matrices q(p) the function gives.
//  freeBoundaryPropagator(M5, m, N5)  the propagator dwf_quarkProp4 forms
//      of a point source at the origin: per momentum, column s solves M(p)
//      Psi = (P+ e_s in slice 0, P- e_s in slice N5-1), q(p) = P- Psi[0] +
//      P+ Psi[N5-1]; q(x) = (1/V) sum_p exp(i p x) q(p).
//  freeSubtractedPropagator(M5, m, N5)  the propagator DWFQprop forms:
//      Psi = M(p)^-1 PV(p) (P- e_s in slice 0, P+ e_s in slice N5-1), PV
//      the operator at mass 1, q(p) = (P- Psi[0] + P+ Psi[N5-1] - e_s) /
//      (1 - m).
#ifndef VELTRA_TESTS_DWF_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_DWF_FERMACTS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/dwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_array_w.h"
#include "fermact_test_util.h"

namespace dwftest {

using namespace fermacttest;
using namespace linoptest;
using namespace solvertest;
using gaugetest::toDouble;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
typedef Veltra::Handle<Veltra::WilsonTypeFermAct5D> Action5D;

inline const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

// A domain-wall group of the key with these parameters.
inline std::string dwfGroup(const std::string& key, double over_mass, double mass, int n5,
                            const std::string& extra = "") {
  std::ostringstream os;
  os.precision(17);
  os << "<FermAct>" << key << "</FermAct><OverMass>" << over_mass << "</OverMass><Mass>" << mass
     << "</Mass><N5>" << n5 << "</N5>" << extra << kBoundary;
  return os.str();
}

// The action of a FermionAction group with content `inner` from the
// five-dimensional factory.
inline Action5D action5D(const std::string& inner) {
  Veltra::WilsonTypeFermActs5DEnv::registerAll();
  auto xml = statestest::xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Action5D(Veltra::TheWilsonTypeFermAct5DFactory::Instance().createObject(keyOf(*xml), *xml,
                                                                                 "/FermionAction"));
}

// The lattice of these tests, made before the fixture's fields.
struct SmallLattice {
  SmallLattice() { zam_test::ensureLayout({4, 4, 4, 4}); }
};

class DWF : public ::testing::Test, public SmallLattice {
 protected:
  DWF() { Veltra::WilsonTypeFermActs5DEnv::registerAll(); }
  statestest::Gauge unit = statestest::unitGauge();
  statestest::Gauge hot = statestest::randomGauge(733);
};

// ---- the free five-dimensional operator in momentum space ----------------------------------
typedef std::vector<Cd> Dense;  // row-major, n x n

// x = A^-1 b by Gaussian elimination with partial pivoting (A, b copied).
inline std::vector<Cd> solveDense(Dense A, std::vector<Cd> b) {
  const int n = int(b.size());
  for (int k = 0; k < n; ++k) {
    int piv = k;
    for (int i = k + 1; i < n; ++i)
      if (std::abs(A[i * n + k]) > std::abs(A[piv * n + k])) piv = i;
    for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[piv * n + j]);
    std::swap(b[k], b[piv]);
    for (int i = k + 1; i < n; ++i) {
      const Cd f = A[i * n + k] / A[k * n + k];
      for (int j = k; j < n; ++j) A[i * n + j] -= f * A[k * n + j];
      b[i] -= f * b[k];
    }
  }
  std::vector<Cd> x(n);
  for (int i = n - 1; i >= 0; --i) {
    Cd v = b[i];
    for (int j = i + 1; j < n; ++j) v -= A[i * n + j] * x[j];
    x[i] = v / A[i * n + i];
  }
  return x;
}

// D_W(p) of the header.
inline SpinMatrix freeWilsonKernel(const double p[4], double over_mass) {
  SpinMatrix d{};
  double c = 4 - over_mass;
  for (int mu = 0; mu < 4; ++mu) c -= std::cos(p[mu]);
  for (int a = 0; a < 4; ++a) {
    d[a][a] += c;
    for (int mu = 0; mu < 4; ++mu)
      for (int b = 0; b < 4; ++b) d[a][b] += Cd(0, 1) * gammaMatrix(mu)[a][b] * std::sin(p[mu]);
  }
  return d;
}

// The Moebius M(p) of the header on 4 N5 components (index 4 s + spin).
inline Dense freeMobiusOperator(const double p[4], double over_mass, double mass,
                                const std::vector<double>& b5, const std::vector<double>& c5) {
  const int n5 = int(b5.size());
  const int n = 4 * n5;
  Dense M(n * n, Cd(0, 0));
  const SpinMatrix dw = freeWilsonKernel(p, over_mass);
  // P+ keeps spins 0, 1 and P- spins 2, 3 (gamma_5 = diag(1, 1, -1, -1)).
  const auto plus = [](int b) { return b < 2; };
  for (int s = 0; s < n5; ++s)
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) {
        const Cd one = a == b ? Cd(1, 0) : Cd(0, 0);
        M[(4 * s + a) * n + 4 * s + b] = b5[s] * dw[a][b] + one;
        // (c5 D_W - 1) after the projection of the neighbour: below
        // through P+, above through P-, closed by -m at the ends.
        const Cd hop = c5[s] * dw[a][b] - one;
        if (plus(b)) {
          if (s > 0)
            M[(4 * s + a) * n + 4 * (s - 1) + b] = hop;
          else
            M[(4 * s + a) * n + 4 * (n5 - 1) + b] = -mass * hop;
        } else {
          if (s < n5 - 1)
            M[(4 * s + a) * n + 4 * (s + 1) + b] = hop;
          else
            M[(4 * s + a) * n + b] = -mass * hop;
        }
      }
  return M;
}

// The Shamir M(p) of the header.
inline Dense freeDwfOperator(const double p[4], double over_mass, double mass, int n5) {
  return freeMobiusOperator(p, over_mass, mass, std::vector<double>(n5, 1.0),
                            std::vector<double>(n5, 0.0));
}

inline std::vector<Cd> times(const Dense& A, const std::vector<Cd>& x) {
  const int n = int(x.size());
  std::vector<Cd> y(n, Cd(0, 0));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) y[i] += A[i * n + j] * x[j];
  return y;
}

// The four-dimensional spin matrix q(p) of one momentum (see the header).
inline SpinMatrix freeDwfMomentum(const double p[4], double over_mass, double mass, int n5,
                                  bool subtracted) {
  const Dense M = freeDwfOperator(p, over_mass, mass, n5);
  const Dense PV = subtracted ? freeDwfOperator(p, over_mass, 1.0, n5) : Dense();
  const int n = 4 * n5;
  SpinMatrix q{};
  for (int s = 0; s < 4; ++s) {
    std::vector<Cd> chi(n, Cd(0, 0));
    // Unsubtracted: P+ e_s in slice 0, P- e_s in slice N5-1; subtracted the
    // other way round, then PV.
    const bool first = (s < 2) != subtracted;
    chi[first ? s : 4 * (n5 - 1) + s] = 1;
    if (subtracted) chi = times(PV, chi);
    const std::vector<Cd> psi = solveDense(M, chi);
    for (int a = 0; a < 4; ++a) {
      Cd v = a < 2 ? psi[4 * (n5 - 1) + a] : psi[a];
      if (subtracted) v = (v - (a == s ? Cd(1, 0) : Cd(0, 0))) / (1 - mass);
      q[a][s] = v;
    }
  }
  return q;
}

// q(x) = (1/V) sum_p exp(i p x) q(p) at every site, diagonal in colour.
inline LatticePropagator freeMomentumPropagator(
    const std::function<SpinMatrix(const double p[4])>& momentum) {
  const double pi = std::acos(-1.0);
  int L[4];
  for (int mu = 0; mu < 4; ++mu) L[mu] = statestest::extent(mu);
  const double V = double(L[0]) * L[1] * L[2] * L[3];
  std::vector<std::array<double, 4>> moms;
  std::vector<SpinMatrix> qp;
  int k[4];
  for (k[0] = 0; k[0] < L[0]; ++k[0])
    for (k[1] = 0; k[1] < L[1]; ++k[1])
      for (k[2] = 0; k[2] < L[2]; ++k[2])
        for (k[3] = 0; k[3] < L[3]; ++k[3]) {
          std::array<double, 4> p;
          for (int mu = 0; mu < 4; ++mu)
            p[mu] = (mu < 3 ? 2.0 * k[mu] : 2.0 * k[mu] + 1) * pi / L[mu];
          moms.push_back(p);
          qp.push_back(momentum(p.data()));
        }
  LatticePropagator ref = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    SpinMatrix S{};
    for (size_t j = 0; j < moms.size(); ++j) {
      double phase = 0;
      for (int mu = 0; mu < 4; ++mu) phase += moms[j][mu] * x[mu];
      const Cd e = std::polar(1.0, phase) / V;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) S[a][b] += e * qp[j][a][b];
    }
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 3; ++c)
          ref.elem(i).elem(a, b).elem(c, c) = ZAM::RComplex<double>(S[a][b].real(), S[a][b].imag());
  }
  return ref;
}

inline LatticePropagator freeDwfPropagator(double over_mass, double mass, int n5, bool subtracted) {
  return freeMomentumPropagator([&](const double p[4]) {
    return freeDwfMomentum(p, over_mass, mass, n5, subtracted);
  });
}

// The propagator of a point source at the origin through the ten-argument
// quarkProp with source slice t_src along direction 3 (obsvP true: the
// domain-wall driver), with its writer's text under <root>.
inline LatticePropagator dwfPropagator(const Veltra::WilsonFermionAction& S,
                                       const statestest::Gauge& u, double rsd,
                                       ZAM::XMLBufferWriter& w, bool obsvP = true, int t_src = 0) {
  LatticePropagator q = ZAM::zero;
  int n = -1;
  ZAM::push(w, "root");
  statestest::coutOf([&] {
    S.quarkProp(q, w, pointSource(), t_src, 3, stateOf(S, u), invertParam(cgGroup(rsd, 2000)),
                Veltra::QUARK_SPIN_TYPE_FULL, obsvP, n);
  });
  ZAM::pop(w);
  return q;
}

// The ten-argument quarkProp with observables of the action of this group
// on unit links, for a point source with source slice t_src and solver
// limit max_cg (for the paths that end the job).
inline void driveOnUnitLinks(const std::string& group, int t_src, int max_cg = 2000,
                             int j_decay = 3) {
  auto S = action(group);
  LatticePropagator q;
  ZAM::XMLBufferWriter w;
  int n = 0;
  S->quarkProp(q, w, pointSource(), t_src, j_decay, stateOf(*S, statestest::unitGauge()),
               invertParam(cgGroup(1e-10, max_cg)), Veltra::QUARK_SPIN_TYPE_FULL, true, n);
}

}  // namespace dwftest

#endif
