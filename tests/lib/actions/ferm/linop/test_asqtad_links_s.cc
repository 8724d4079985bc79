// The fat and Naik links on a 4^3 x 8 lattice: their values on the unit
// field, with and without the staggered phases and for u0 = 1 and 0.5, and
// their gauge covariance under a random SU(3) transformation of a random
// SU(3) field.
#include <gtest/gtest.h>

#include "actions/ferm/linop/asqtad_links_s.h"
#include "asqtad_test_util.h"
#include "util/gauge/stag_phases_s.h"

namespace {

using namespace asqtadtest;
using gaugetest::maxLinkDistance;

struct AsqtadLinks : Lattice, ::testing::Test {};

Gauge scaled(const Gauge& u, double f, bool phased) {
  Gauge v(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    v[mu] = ZAM::Real(f) * u[mu];
    if (phased) v[mu] *= Veltra::StagPhases::alpha(mu);
  }
  return v;
}

TEST_F(AsqtadLinks, UnitFieldValues) {
  struct Row {
    double u0;
    bool phased;
    double fat, naik;
  };
  const Row rows[] = {
      {1.0, false, 1.0 / 8, -1.0 / 24},
      {1.0, true, 9.0 / 8, -1.0 / 24},
      {0.5, false, -8.875, -1.0 / 6},
  };
  const Gauge one = statestest::unitGauge();
  for (const Row& r : rows) {
    const Gauge u = scaled(one, 1.0, r.phased);
    Gauge fat(ZAM::Nd), tri(ZAM::Nd);
    Veltra::Fat7_Links(u, fat, ZAM::Real(r.u0));
    Veltra::Triple_Links(u, tri, ZAM::Real(r.u0));
    EXPECT_LE(maxLinkDistance(fat, scaled(one, r.fat, r.phased)), 1e-14) << r.u0 << r.phased;
    EXPECT_LE(maxLinkDistance(tri, scaled(one, r.naik, r.phased)), 1e-14) << r.u0 << r.phased;
  }
}

TEST_F(AsqtadLinks, GaugeCovariant) {
  const Gauge u = statestest::randomGauge(11);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(12);
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  Gauge fat(ZAM::Nd), tri(ZAM::Nd), fatg(ZAM::Nd), trig(ZAM::Nd);
  Veltra::Fat7_Links(u, fat, ZAM::Real(0.8));
  Veltra::Triple_Links(u, tri, ZAM::Real(0.8));
  Veltra::Fat7_Links(ug, fatg, ZAM::Real(0.8));
  Veltra::Triple_Links(ug, trig, ZAM::Real(0.8));
  // Fat links go from x to x + mu, Naik links from x to x + 3 mu.
  Gauge fatExpect = gaugetest::gaugeTransformed(fat, g), triExpect(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    ZAM::LatticeColorMatrix g1 = ZAM::shift(g, ZAM::FORWARD, mu);
    ZAM::LatticeColorMatrix g2 = ZAM::shift(g1, ZAM::FORWARD, mu);
    ZAM::LatticeColorMatrix g3 = ZAM::shift(g2, ZAM::FORWARD, mu);
    triExpect[mu] = g * tri[mu] * adj(g3);
  }
  EXPECT_LE(maxLinkDistance(fatg, fatExpect), 1e-12);
  EXPECT_LE(maxLinkDistance(trig, triExpect), 1e-12);
  EXPECT_GT(maxLinkDistance(fatg, fat), 0.1);  // the transformation did something
}

}  // namespace
