// Helpers of the staggered tests on a 4^3 x 8 lattice: the asqtad action
// on a simple fermion boundary condition, its states on the unit and on a
// random SU(3) field, staggered fields filled from a site's global number
// (the same on any node layout), fields kept on one checkerboard, inner
// products and the staggered phase computed from the coordinates.
#ifndef VELTRA_TESTS_ASQTAD_TEST_UTIL_H
#define VELTRA_TESTS_ASQTAD_TEST_UTIL_H

#include <gtest/gtest.h>

#include <complex>
#include <memory>

#include "actions/ferm/fermacts/asqtad_fermact_s.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "states_test_util.h"

namespace asqtadtest {

using ZAM::LatticeStaggeredFermion;
typedef ZAM::LatticeStaggeredFermion SF;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef Veltra::Handle<Veltra::FermState<SF, Veltra::LinkFields, Veltra::LinkFields>> State;

// The asqtad action on a simple BC with factor `bc` in direction 3.
inline std::unique_ptr<Veltra::AsqtadFermAct> action(double mass, double u0, int bc = 1) {
  ZAM::multi1d<int> boundary(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) boundary[mu] = 1;
  boundary[3] = bc;
  Veltra::Handle<Veltra::FermBC<SF, Veltra::LinkFields, Veltra::LinkFields>> fbc(
      new Veltra::SimpleFermBC<SF>(
          Veltra::Handle<Veltra::GaugeBC<Veltra::LinkFields, Veltra::LinkFields>>(
              new Veltra::PeriodicGaugeBC()),
          boundary));
  Veltra::Handle<Veltra::CreateFermState<SF, Veltra::LinkFields, Veltra::LinkFields>> cfs(
      new Veltra::CreateSimpleFermState<SF>(fbc));
  Veltra::AsqtadFermActParams p;
  p.Mass = mass;
  p.u0 = u0;
  return std::unique_ptr<Veltra::AsqtadFermAct>(new Veltra::AsqtadFermAct(cfs, p));
}

inline Veltra::Handle<Veltra::AsqtadConnectStateBase> asqtadState(const State& s) {
  return s.cast<Veltra::AsqtadConnectStateBase>();
}

struct Lattice {
  Lattice() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

inline SF randomFermion(unsigned seed) { return gaugetest::randomField<SF>(seed); }
// f on the sites of rb[cb], zero elsewhere.
inline SF onCheckerboard(const SF& f, int cb) {
  SF g = ZAM::zero;
  g[ZAM::rb[cb]] = f;
  return g;
}
inline std::complex<double> inner(const SF& a, const SF& b) {
  return gaugetest::globalInner(a, b);
}
inline double norm(const SF& a) { return std::sqrt(std::abs(inner(a, a))); }

// (-1)^(x_0 + ... + x_{mu-1}) from the coordinates.
inline int alphaAt(const std::vector<int>& x, int mu) {
  int s = 0;
  for (int nu = 0; nu < mu; ++nu) s += x[nu];
  return s % 2 == 0 ? 1 : -1;
}

}  // namespace asqtadtest

#endif
