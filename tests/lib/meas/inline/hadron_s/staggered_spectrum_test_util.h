// Helpers of the tests of the staggered spectrum steps on a 4^3 x 8
// lattice: the asqtad action, its state and solver on a random SU(3)
// field, unit point sources, and M applied to a solution (the source it
// solves), so that a test can read the source a step built from its
// solution.
#ifndef VELTRA_TESTS_STAGGERED_SPECTRUM_TEST_UTIL_H
#define VELTRA_TESTS_STAGGERED_SPECTRUM_TEST_UTIL_H

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "asqtad_test_util.h"
#include "meas/inline/hadron_s/quark_propagator_s.h"
#include "meas/sources/source_fillers.h"

namespace spectrumtest {

using namespace asqtadtest;

const double kMass = 0.2, kRsd = 1e-11;

inline Veltra::GroupXML_t cgGroup(double rsd = kRsd, int maxcg = 1000) {
  std::ostringstream os;
  os.precision(17);
  os << "<InvertParam><invType>CG_INVERTER</invType><RsdCG>" << rsd << "</RsdCG><MaxCG>"
     << maxcg << "</MaxCG></InvertParam>";
  Veltra::GroupXML_t g;
  g.xml = os.str();
  g.id = "CG_INVERTER";
  g.path = "/InvertParam";
  return g;
}

// The action, its state on u and its solver.
struct SpectrumSolve : Lattice, ::testing::Test {
  Gauge u = statestest::randomGauge(71);
  std::unique_ptr<Veltra::AsqtadFermAct> S = action(kMass, 0.85, -1);
  State state{S->createState(u)};
  Veltra::Handle<Veltra::AsqtadLinOp> M{S->linOp(state)};
  Veltra::StaggeredSolver qprop{S->qprop(state, cgGroup())};

  // The state, operator and solver on another gauge field.
  void useGauge(const Gauge& g) {
    u = g;
    state = State(S->createState(u));
    M = Veltra::Handle<Veltra::AsqtadLinOp>(S->linOp(state));
    qprop = Veltra::StaggeredSolver(S->qprop(state, cgGroup()));
  }

  // M psi: the source that psi solves.
  SF sourceOf(const SF& psi) const {
    SF chi;
    (*M)(chi, psi, Veltra::PLUS);
    return chi;
  }
};

// The unit point of colour c at x.
inline SF point(const std::vector<int>& x, int c) {
  ZAM::multi1d<int> site(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) site[mu] = x[mu];
  SF f = ZAM::zero;
  Veltra::srcfil(f, site, c);
  return f;
}

inline Gauge unitGauge() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

inline ZAM::multi1d<int> offset(const std::vector<int>& d) {
  ZAM::multi1d<int> delta(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) delta[mu] = d[mu];
  return delta;
}

}  // namespace spectrumtest

#endif
