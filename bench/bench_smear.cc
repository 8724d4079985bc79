// The Klein-Gordon operator, which gaussian quark smearing applies once per
// iteration, on a 12^4 lattice in double precision:
//  BM_kg_<field>_stencil  klein_gord: one pass over the sites, the faces of
//                         all shifts in flight together;
//  BM_kg_<field>_shifts   the same operator as whole-lattice statements, two
//                         shifts and three temporaries per direction;
// for <field> fermion and propagator, with the direction 3 left out, on
// random SU(3) links; and BM_gaus_smear_fermion, gaussian smearing of a
// fermion with 10 iterations (one scaling and one stencil pass each). Each application is timed
// alone, from a barrier to the end on the slowest node; counters us_per_site (the fastest
// application over the sites of one node) and us_per_site_median.
//
// Run on one process and on several: mpiexec -n 4 build/bench/bench_smear
// (--lattice L runs on L^4). Every process runs the same fixed iteration
// counts (an application is collective) and the primary node reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "actions/boson/operator/klein_gord.h"
#include "bench_parallel.h"
#include "meas/smear/gaus_smear.h"
#include "util/gauge/reunit.h"
#include "zam.h"

using namespace ZAM;

namespace {

int lattice = 12;

struct Setup {
  multi1d<LatticeColorMatrix> u;
  LatticeFermion psi, chi;
  LatticePropagator prop, prop_out;
  Real m2 = 0.0;
};

Setup* setup = nullptr;

int sites() { return Layout::sitesOnNode(); }


void makeSetup() {
  setup = new Setup;
  setup->u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    benchutil::fillWords(setup->u[mu], 10 + mu);
    Veltra::reunit(setup->u[mu]);
  }
  benchutil::fillWords(setup->psi, 1);
  benchutil::fillWords(setup->prop, 2);
  benchutil::fillWords(setup->chi, 3);
}

template <class F>
void shifts(const multi1d<LatticeColorMatrix>& u, const F& psi, F& chi, const Real& m2,
            int j_decay) {
  const Real c = Real(6.0) + m2;
  chi = c * psi;
  for (int mu = 0; mu < Nd; ++mu) {
    if (mu == j_decay) continue;
    chi = chi - (u[mu] * shift(psi, FORWARD, mu) + shift(adj(u[mu]) * psi, BACKWARD, mu));
  }
}

int iterations(int site_bytes) {
  return std::clamp(static_cast<int>(400000000L / (static_cast<long>(sites()) * site_bytes)), 20,
                    2000);
}


void BM_kg_fermion_stencil(benchmark::State& state) {
  Setup& s = *setup;
  benchutil::timePerSite(state, [&] { Veltra::klein_gord(s.u, s.psi, s.chi, s.m2, 3); });
}
void BM_kg_fermion_shifts(benchmark::State& state) {
  Setup& s = *setup;
  benchutil::timePerSite(state, [&] { shifts(s.u, s.psi, s.chi, s.m2, 3); });
}
void BM_kg_propagator_stencil(benchmark::State& state) {
  Setup& s = *setup;
  benchutil::timePerSite(state, [&] { Veltra::klein_gord(s.u, s.prop, s.prop_out, s.m2, 3); });
}
void BM_kg_propagator_shifts(benchmark::State& state) {
  Setup& s = *setup;
  benchutil::timePerSite(state, [&] { shifts(s.u, s.prop, s.prop_out, s.m2, 3); });
}

void BM_gaus_smear_fermion(benchmark::State& state) {
  Setup& s = *setup;
  benchutil::timePerSite(state, [&] { Veltra::gausSmear(s.u, s.chi, Real(2.0), 10, 3); });
}

void add(const char* name, void (*fn)(benchmark::State&), int site_bytes) {
  benchmark::RegisterBenchmark(name, fn)
      ->Iterations(iterations(site_bytes))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_smear", 4, 48, lattice, [] {});
  makeSetup();

  const int fb = static_cast<int>(sizeof(LatticeFermion::Subtype_t));
  const int pb = static_cast<int>(sizeof(LatticePropagator::Subtype_t));
  add("BM_kg_fermion_stencil", BM_kg_fermion_stencil, fb);
  add("BM_kg_fermion_shifts", BM_kg_fermion_shifts, fb);
  add("BM_kg_propagator_stencil", BM_kg_propagator_stencil, pb);
  add("BM_kg_propagator_shifts", BM_kg_propagator_shifts, pb);
  add("BM_gaus_smear_fermion", BM_gaus_smear_fermion, 10 * fb);

  benchutil::runOnEveryProcess(&argc, argv);
  delete setup;
  ZAM_finalize();
  return 0;
}
