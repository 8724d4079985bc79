// Helpers of the action and propagator tests: actions made from XML
// through the two factories, point sources, propagator columns, the free
// Wilson propagator worked out in momentum space (DeGrand-Rossi gamma
// matrices written out here) and the QuarkProp4 records of a writer.
#ifndef VELTRA_TESTS_FERMACT_TEST_UTIL_H
#define VELTRA_TESTS_FERMACT_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "solver_test_util.h"

namespace fermacttest {

using linoptest::Cd;
typedef std::array<std::array<Cd, 4>, 4> SpinMatrix;

inline std::string keyOf(ZAM::XMLReader& xml) {
  std::string key;
  ZAM::read(xml, "/FermionAction/FermAct", key);
  return key;
}
// The action of a FermionAction group with content `inner`, from the
// Wilson-type factory or from the FermionAction factory.
inline Veltra::Handle<Veltra::WilsonTypeFermAction> action4D(const std::string& inner) {
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  auto xml = statestest::xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::Handle<Veltra::WilsonTypeFermAction>(
      Veltra::TheWilsonTypeFermActFactory::Instance().createObject(keyOf(*xml), *xml,
                                                                   "/FermionAction"));
}
inline Veltra::Handle<Veltra::WilsonFermionAction> action(const std::string& inner) {
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  auto xml = statestest::xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::Handle<Veltra::WilsonFermionAction>(
      Veltra::TheFermionActionFactory::Instance().createObject(keyOf(*xml), *xml,
                                                               "/FermionAction"));
}
inline linoptest::State stateOf(const Veltra::WilsonFermionAction& S, const statestest::Gauge& u) {
  return linoptest::State(S.createState(u));
}

// The local site at global coordinates x, or -1 on the other nodes.
inline int localSite(const std::array<int, 4>& x) {
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords c = statestest::coords(i);
    if (c[0] == x[0] && c[1] == x[1] && c[2] == x[2] && c[3] == x[3]) return i;
  }
  return -1;
}

// The point source at the origin: column (c, s) is 1 at colour c, spin s.
inline ZAM::LatticePropagator pointSource() {
  ZAM::LatticePropagator q = ZAM::zero;
  const int i = localSite({{0, 0, 0, 0}});
  if (i >= 0)
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) q.elem(i).elem(s, s).elem(c, c) = ZAM::RComplex<double>(1, 0);
  return q;
}

inline Cd entry(const ZAM::LatticePropagator& q, int i, int s1, int s2, int c1, int c2) {
  const auto& z = q.elem(i).elem(s1, s2).elem(c1, c2);
  return Cd(z.real(), z.imag());
}

// The largest |a - b| over all entries and sites on every node.
inline double maxDiff(const ZAM::LatticePropagator& a, const ZAM::LatticePropagator& b) {
  double m = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int s1 = 0; s1 < 4; ++s1)
      for (int s2 = 0; s2 < 4; ++s2)
        for (int c1 = 0; c1 < 3; ++c1)
          for (int c2 = 0; c2 < 3; ++c2) {
            const double d = std::abs(entry(a, i, s1, s2, c1, c2) - entry(b, i, s1, s2, c1, c2));
            if (!(d <= m)) m = d;
          }
  return gaugetest::globalMax(m);
}

// gamma_1 .. gamma_4 of the DeGrand-Rossi basis.
inline SpinMatrix gammaMatrix(int mu) {
  const Cd i(0, 1), o(0, 0), one(1, 0);
  switch (mu) {
    case 0:
      return {{{o, o, o, i}, {o, o, i, o}, {o, -i, o, o}, {-i, o, o, o}}};
    case 1:
      return {{{o, o, o, -one}, {o, o, one, o}, {o, one, o, o}, {-one, o, o, o}}};
    case 2:
      return {{{o, o, i, o}, {o, o, o, -i}, {-i, o, o, o}, {o, i, o, o}}};
    default:
      return {{{o, o, one, o}, {o, o, o, one}, {one, o, o, o}, {o, one, o, o}}};
  }
}

// The free Wilson propagator S(x, 0) on unit links with the time direction
// antiperiodic: (1/V) sum_p exp(i p x) M(p)^-1, M(p) = A + i sum_mu gamma_mu
// sin p_mu, A = Mass + sum_mu (1 - cos p_mu), p_mu = 2 pi n / L (space) and
// (2 n + 1) pi / L (time); M(p)^-1 = (A - i sum gamma_mu sin p_mu) / (A^2 +
// sum sin^2 p_mu).
inline SpinMatrix freePropagator(double mass, const statestest::Coords& x) {
  const double pi = std::acos(-1.0);
  int L[4];
  for (int mu = 0; mu < 4; ++mu) L[mu] = statestest::extent(mu);
  const double V = double(L[0]) * L[1] * L[2] * L[3];
  SpinMatrix S{};
  const std::array<SpinMatrix, 4> g = {gammaMatrix(0), gammaMatrix(1), gammaMatrix(2),
                                       gammaMatrix(3)};
  int n[4];
  for (n[0] = 0; n[0] < L[0]; ++n[0])
    for (n[1] = 0; n[1] < L[1]; ++n[1])
      for (n[2] = 0; n[2] < L[2]; ++n[2])
        for (n[3] = 0; n[3] < L[3]; ++n[3]) {
          double p[4], A = mass, s2 = 0, phase = 0;
          for (int mu = 0; mu < 4; ++mu) {
            p[mu] = (mu < 3 ? 2.0 * n[mu] : 2.0 * n[mu] + 1) * pi / L[mu];
            A += 1 - std::cos(p[mu]);
            s2 += std::sin(p[mu]) * std::sin(p[mu]);
            phase += p[mu] * x[mu];
          }
          const Cd e = std::polar(1.0, phase) / (V * (A * A + s2));
          for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b) {
              Cd m = a == b ? Cd(A, 0) : Cd(0, 0);
              for (int mu = 0; mu < 4; ++mu) m -= Cd(0, 1) * g[mu][a][b] * std::sin(p[mu]);
              S[a][b] += e * m;
            }
        }
  return S;
}

// The free propagator of a point source at the origin as a field: the
// spin matrix of freePropagator at every site, diagonal in colour.
inline ZAM::LatticePropagator freePropagatorField(double mass) {
  ZAM::LatticePropagator ref = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const SpinMatrix S = freePropagator(mass, statestest::coords(i));
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 3; ++c)
          ref.elem(i).elem(a, b).elem(c, c) = ZAM::RComplex<double>(S[a][b].real(), S[a][b].imag());
  }
  return ref;
}

// The propagator of a point source at the origin through quarkProp, with
// its writer.
inline ZAM::LatticePropagator propagator(const Veltra::WilsonFermionAction& S,
                                        const statestest::Gauge& u,
                                        const ZAM::LatticePropagator& src, double rsd,
                                        ZAM::XMLBufferWriter& w,
                                        Veltra::QuarkSpinType type = Veltra::QUARK_SPIN_TYPE_FULL,
                                        int* ncg = nullptr) {
  ZAM::LatticePropagator q = ZAM::zero;
  int n = -1;
  ZAM::push(w, "root");
  statestest::coutOf([&] {
    S.quarkProp(q, w, src, stateOf(S, u), solvertest::invertParam(solvertest::cgGroup(rsd, 1000)),
                type, n);
  });
  ZAM::pop(w);
  if (ncg) *ncg = n;
  return q;
}

// The records of QuarkProp4 in a writer's text: (colour, spin, n_count,
// resid) in order.
struct Qprop {
  int color, spin, n_count;
  double resid;
};
inline std::vector<Qprop> qpropRecords(ZAM::XMLBufferWriter& w) {
  std::istringstream is(w.str());
  ZAM::XMLReader xml(is);
  const int n = xml.count("/root/QuarkProp4/Qprop");
  std::vector<Qprop> out;
  for (int k = 1; k <= n; ++k) {
    const std::string p = "/root/QuarkProp4/Qprop[" + std::to_string(k) + "]/";
    Qprop q;
    ZAM::read(xml, p + "color_source", q.color);
    ZAM::read(xml, p + "spin_source", q.spin);
    ZAM::read(xml, p + "n_count", q.n_count);
    ZAM::read(xml, p + "resid", q.resid);
    out.push_back(q);
  }
  return out;
}

}  // namespace fermacttest

#endif
