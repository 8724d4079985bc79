// The building blocks of three-point functions on an 8^4 lattice (--lattice
// L for L^4), in the same run as the yardstick they are judged by:
//  BM_building_blocks     BuildingBlocks with links_max 2 (65 paths), one
//                         backward propagator, momenta up to |p|^2 = 1
//                         (seven), all time slices, files written to a
//                         scratch directory; counter us_per_path (the
//                         fastest call over its paths and backward
//                         propagators);
//  BM_wilson_propagator   the Wilson operator applied to the twelve columns
//                         of a propagator; counter us_per_application.
// A path should cost at most five such applications. Each call is timed
// alone, from a barrier to the end on the slowest node.
//
// Run on one process and on four: mpiexec -n 4 build/bench/bench_threept.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "bench_parallel.h"
#include "meas/hadron/building_blocks_w.h"
#include "util/ferm/transf.h"
#include "util/gauge/reunit.h"
#include "zam.h"

using namespace ZAM;

namespace {

int lattice = 8;
const int kLinks = 2;
const int kPaths = 65;  // 1 + 8 + 8 * 7

struct Setup {
  multi1d<LatticeColorMatrix> u;
  multi1d<LatticePropagator> B;
  LatticePropagator F;
  multi1d<LatticeFermion> columns, out;
  Veltra::SftMom* phases = nullptr;
  Veltra::SftMom* canon = nullptr;
  Veltra::UnprecWilsonLinOp* wilson = nullptr;
  std::string dir;
  multi2d<std::string> names;
};

Setup* setup = nullptr;

void allPaths(bool&, bool&, multi1d<unsigned short>&) {}

void makeSetup() {
  setup = new Setup;
  Setup& s = *setup;
  s.u.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) {
    benchutil::fillWords(s.u[mu], 10 + mu);
    Veltra::reunit(s.u[mu]);
  }
  s.B.resize(1);
  benchutil::fillWords(s.B[0], 1);
  benchutil::fillWords(s.F, 2);
  s.phases = new Veltra::SftMom(1, false, 3);
  s.canon = new Veltra::SftMom(1, true, 3);
  // One scratch directory, named on the primary node and used by all.
  char tmpl[] = "/tmp/bench_threept.XXXXXX";
  std::string dir;
  if (Layout::primaryNode()) dir = mkdtemp(tmpl);
  ZAM::Internal::broadcast_str(dir);
  s.dir = dir;
  const int nq = s.canon->numMomenta();
  s.names.resize(1, nq);
  for (int q = 0; q < nq; ++q) s.names(0, q) = dir + "/bb_" + std::to_string(q);
  s.columns.resize(12);
  s.out.resize(12);
  for (int c = 0; c < 12; ++c) Veltra::PropToFerm(s.F, s.columns[c], c % 3, c / 3);
  s.wilson = new Veltra::UnprecWilsonLinOp(
      Veltra::Handle<Veltra::WilsonTypeFermState>(new Veltra::PeriodicFermState(s.u)),
      ZAM::Real(0.1));
}

void releaseSetup() {
  if (Layout::primaryNode()) std::filesystem::remove_all(setup->dir);
  delete setup->wilson;
  delete setup->phases;
  delete setup->canon;
  delete setup;
  setup = nullptr;
}

void BM_building_blocks(benchmark::State& state) {
  Setup& s = *setup;
  multi1d<int> gammas(1), flavors(1), sinkMom(3);
  gammas[0] = 15;
  flavors[0] = 0;
  sinkMom = 0;
  const short T = static_cast<short>(Layout::lattSize()[3] - 1);
  // The timing lines of every path would drown the table.
  benchutil::NullBuffer null;
  std::streambuf* cout = std::cout.rdbuf(&null);
  const std::vector<double> times = benchutil::timeEachApplication(state, [&] {
    Veltra::BuildingBlocks(s.B, s.F, s.u, gammas, flavors, kLinks, allPaths, *s.phases, *s.canon,
                           s.names, 0, T, 0, "NUCL_U_UNPOL", sinkMom, 3, false, false);
  });
  std::cout.rdbuf(cout);
  state.counters["us_per_path"] = 1e6 * times.front() / kPaths / s.B.size();
}

void BM_wilson_propagator(benchmark::State& state) {
  Setup& s = *setup;
  const std::vector<double> times = benchutil::timeEachApplication(state, [&] {
    for (int c = 0; c < 12; ++c) (*s.wilson)(s.out[c], s.columns[c], Veltra::PLUS);
  });
  state.counters["us_per_application"] = 1e6 * times.front();
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::startOnHypercube(&argc, &argv, "bench_threept", 4, 32, lattice, [] {});
  makeSetup();
  benchutil::registerTimed("BM_building_blocks", BM_building_blocks, 3);
  benchutil::registerTimed("BM_wilson_propagator", BM_wilson_propagator, 20);
  benchutil::runOnEveryProcess(&argc, argv);
  releaseSetup();
  ZAM_finalize();
  return 0;
}
