// The hadron contractions of one propagator pair on an 8^4 lattice (the
// smallest hypercube the start-up takes; --lattice L for L^4), momenta up
// to |p|^2 = 1 (seven momenta):
//  BM_mesons      mesonCorrelators, all sixteen gamma insertions;
//  BM_baryons     barhqlq, the sixteen baryons;
//  BM_baryons_one_field  the same with one field as both propagators (one
//                 diquark per spin matrix instead of three);
//  BM_baryons_rev the baryons with the time-reversed pass as well;
//  BM_currents    curcor2 with three vector-current kinds;
//  BM_stoch_baryon  one ordering of the stochastic baryon operator:
//                 NUCLEON (no smearing) on the 4 x 4 x 4 combinations of
//                 four fields per quark, every component projected
//                 (counter us_per_call_site: one operator call and its
//                 projections per site of one node).
// Each application is timed alone, from a barrier to the end on the slowest
// node; counters us_per_site (the fastest application over the sites of
// one node) and us_per_site_median.
//
// Run on one process and on several: mpiexec -n 4 build/bench/bench_hadron.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "bench_parallel.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "util/ft/sftmom.h"
#include "util/gauge/reunit.h"
#include "zam.h"

using namespace ZAM;

namespace {

int lattice = 8;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticePropagator q1, q2;
};

Setup* setup = nullptr;
Veltra::SftMom* phases = nullptr;


void makeSetup() {
  setup = new Setup;
  setup->u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    benchutil::fillWords(setup->u[mu], 10 + mu);
    Veltra::reunit(setup->u[mu]);
  }
  benchutil::fillWords(setup->q1, 1);
  benchutil::fillWords(setup->q2, 2);
  phases = new Veltra::SftMom(1, false, 3);
}


void BM_mesons(benchmark::State& state) {
  benchutil::timePerSite(state, [] { Veltra::mesonCorrelators(setup->q1, setup->q2, *phases); });
}
void BM_baryons(benchmark::State& state) {
  ZAM::multi3d<ZAM::Complex> t;
  benchutil::timePerSite(state, [&] { Veltra::barhqlq(setup->q1, setup->q2, *phases, t); });
}
void BM_baryons_one_field(benchmark::State& state) {
  ZAM::multi3d<ZAM::Complex> t;
  benchutil::timePerSite(state, [&] { Veltra::barhqlq(setup->q1, setup->q1, *phases, t); });
}
void BM_baryons_rev(benchmark::State& state) {
  benchutil::timePerSite(state, [] {
    ZAM::XMLBufferWriter w;
    ZAM::push(w, "root");
    Veltra::barhqlq(setup->q1, setup->q2, *phases, 0, -1, true, w, "baryons");
  });
}
void BM_stoch_baryon(benchmark::State& state) {
  Veltra::QuarkSmearingEnv::registerAll();
  Veltra::LinkSmearingEnv::registerAll();
  Veltra::BaryonOperatorEnv::registerAll();
  std::istringstream is(
      "<BaryonOperator><version>2</version><BaryonOperatorType>NUCLEON</BaryonOperatorType>"
      "<SourceQuarkSmearing><wvf_kind>NONE</wvf_kind></SourceQuarkSmearing><SinkQuarkSmearing>"
      "<wvf_kind>NONE</wvf_kind></SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE"
      "</LinkSmearingType></LinkSmearing></BaryonOperator>");
  ZAM::XMLReader xml(is);
  const std::unique_ptr<Veltra::BaryonOperator<LatticeFermion>> op(
      Veltra::TheBaryonOperatorFactory::Instance().createObject("NUCLEON", xml, "/BaryonOperator",
                                                                setup->u));
  const int D = 4;
  std::vector<LatticeFermion> f(3 * D);
  std::vector<const LatticeFermion*> q[3];
  for (int n = 0; n < 3 * D; ++n) {
    benchutil::fillWords(f[n], 20 + n);
    q[n / D].push_back(&f[n]);
  }
  const std::vector<double> times = benchutil::timePerSite(
      state, [&] { Veltra::baryonInsertion(*op, q[0], q[1], q[2], 1, *phases); });
  state.counters["us_per_call_site"] = state.counters["us_per_site"] / (D * D * D);
}
void BM_currents(benchmark::State& state) {
  benchutil::timePerSite(state, [] {
    ZAM::XMLBufferWriter w;
    Veltra::curcor2(setup->u, setup->q1, setup->q2, *phases, 0, 3, w, "currents");
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_hadron", 4, 32, lattice, [] {});
  makeSetup();
  benchutil::registerTimed("BM_mesons", BM_mesons, 10);
  benchutil::registerTimed("BM_baryons", BM_baryons, 5);
  benchutil::registerTimed("BM_baryons_one_field", BM_baryons_one_field, 5);
  benchutil::registerTimed("BM_baryons_rev", BM_baryons_rev, 3);
  benchutil::registerTimed("BM_currents", BM_currents, 10);
  benchutil::registerTimed("BM_stoch_baryon", BM_stoch_baryon, 5);
  benchutil::runOnEveryProcess(&argc, argv);
  delete phases;
  delete setup;
  ZAM_finalize();
  return 0;
}
