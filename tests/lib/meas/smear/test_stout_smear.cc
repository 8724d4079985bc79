// One stout smearing step on a 4^4 lattice, on 1 and 4 processes, against
// an independent long-double evaluation of the exponential of its staples.
#include <gtest/gtest.h>

#include <vector>

#include "link_smearing_test_util.h"
#include "meas/smear/stout_smear.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

// exp(Q) U_mu with Q the traceless antihermitian part of fact S U_mu^+,
// the staple sum S formed here with the layer's shifts and the rest in long
// double, site by site.
LatticeColorMatrix stoutReference(const Gauge& u, int mu, double fact,
                                  const std::vector<bool>& dirs) {
  LatticeColorMatrix S;
  S = ZAM::zero;
  for (int nu = 0; nu < ZAM::Nd; ++nu) {
    if (nu == mu || !dirs[nu]) continue;
    S += (u[nu] * ZAM::shift(u[mu], ZAM::FORWARD, nu)) * adj(ZAM::shift(u[nu], ZAM::FORWARD, mu));
    const LatticeColorMatrix lower = (adj(u[nu]) * u[mu]) * ZAM::shift(u[nu], ZAM::FORWARD, mu);
    S += ZAM::shift(lower, ZAM::BACKWARD, nu);
  }
  LatticeColorMatrix r;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const M3 U = at(u[mu], i);
    const M3 q = Cx(fact) * (at(S, i) * dag(U));
    M3 a = Cx(0.5L) * (q - dag(q));
    const Cx t = tr(a) / Cx(3);
    for (int c = 0; c < 3; ++c) a(c, c) -= t;
    put(r, i, refExp(a) * U);
  }
  return r;
}

ZAM::multi1d<bool> flags(const std::vector<bool>& d) {
  ZAM::multi1d<bool> m(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) m[mu] = d[mu];
  return m;
}

TEST_F(LinkSmearingTest, StoutStepIsTheExponentialOfItsStaples) {
  for (const std::vector<bool>& d :
       {std::vector<bool>{true, true, true, true}, std::vector<bool>{true, false, true, false}}) {
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      LatticeColorMatrix s;
      Veltra::stout_smear(s, u, mu, ZAM::Real(0.13), flags(d));
      EXPECT_LE(maxDiff(s, stoutReference(u, mu, 0.13, d)), 1e-14) << mu;
    }
  }
}

}  // namespace
