// Writing and reading a 24^3 x 48 LatticePropagator (2304 bytes a site,
// 1.5 GB) as a lattice record file, in each volume format. Run by hand on
// one and on several processes, e.g.
//   bench_record_io
//   mpiexec -n 4 bench_record_io
// The files go to $VELTRA_BENCH_DIR (default /tmp) and are removed at the
// end. Every process runs the same fixed number of iterations, since every
// operation is collective; only the primary node reports. The time of an
// iteration is the largest over the processes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "zam.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_timer.h"
#include "zam_vornio.h"
#include "zam_xmlio.h"

using namespace ZAM;

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};
NullBuffer null_buffer;
std::ostream null_stream(&null_buffer);

std::string benchFile(int volfmt) {
  const char* dir = std::getenv("VELTRA_BENCH_DIR");
  return std::string(dir ? dir : "/tmp") + "/veltra_bench_record_io_" + std::to_string(volfmt) +
         ".lime";
}

LatticePropagator& field() {
  static LatticePropagator* q = nullptr;
  if (q == nullptr) {
    q = new LatticePropagator;
    double* w = reinterpret_cast<double*>(q->getF());
    const size_t n = static_cast<size_t>(Layout::sitesOnNode()) * 288;
    for (size_t i = 0; i < n; ++i) w[i] = 0.5 + static_cast<double>(i % 1000) / 7.0;
  }
  return *q;
}

// The largest elapsed time over the processes (every node gets it).
double slowest(double seconds) {
  const int n = Layout::numNodes();
  std::vector<double> all(static_cast<size_t>(n), 0.0);
  all[static_cast<size_t>(Layout::nodeNumber())] = seconds;
  Internal::globalSumArray(all.data(), n);
  double m = 0;
  for (double s : all) m = s > m ? s : m;
  return m;
}

void writeOnce(int volfmt) {
  XMLBufferWriter file_xml, record_xml;
  push(file_xml, "bench");
  pop(file_xml);
  push(record_xml, "propagator");
  pop(record_xml);
  ZAMFileWriter w(file_xml, benchFile(volfmt), static_cast<ZAM_volfmt_t>(volfmt), ZAM_SERIAL);
  write(w, record_xml, field());
  close(w);
}

void readOnce(int volfmt) {
  XMLReader file_xml, record_xml;
  ZAMFileReader r(file_xml, benchFile(volfmt), ZAM_SERIAL);
  read(r, record_xml, field());
  close(r);
}

void BM_WritePropagator(benchmark::State& state) {
  const int volfmt = static_cast<int>(state.range(0));
  for (auto _ : state) {
    StopWatch t;
    t.start();
    writeOnce(volfmt);
    t.stop();
    state.SetIterationTime(slowest(t.getTimeInSeconds()));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Layout::vol()) * 2304);
}

void BM_ReadPropagator(benchmark::State& state) {
  const int volfmt = static_cast<int>(state.range(0));
  ZARIR::cout.init(&null_stream);  // "Reading Double Precision" ...
  for (auto _ : state) {
    StopWatch t;
    t.start();
    readOnce(volfmt);
    t.stop();
    state.SetIterationTime(slowest(t.getTimeInSeconds()));
  }
  ZARIR::cout.init(&std::cout);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Layout::vol()) * 2304);
}

// Write then read, per volume format (the read needs the file).
BENCHMARK(BM_WritePropagator)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReadPropagator)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WritePropagator)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReadPropagator)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WritePropagator)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReadPropagator)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// Reports nothing: the other processes run the benchmarks silently.
class QuietReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  benchmark::Initialize(&argc, argv);
  multi1d<int> nrow(Nd);
  nrow[0] = nrow[1] = nrow[2] = 24;
  nrow[3] = 48;
  Layout::setLattSize(nrow);
  ZARIR::cout.init(&null_stream);
  Layout::create();
  ZARIR::cout.init(&std::cout);
  field();
  if (Layout::primaryNode()) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    QuietReporter quiet;
    benchmark::RunSpecifiedBenchmarks(&quiet);
  }
  benchmark::Shutdown();
  // Every file of every format (the volume files of node n end in .volNNNN).
  for (int volfmt = 0; volfmt < 3; ++volfmt) {
    const std::string f = benchFile(volfmt);
    if (Layout::primaryNode()) std::remove(f.c_str());
    char name[1024];
    std::snprintf(name, sizeof name, "%s.vol%04d", f.c_str(), Layout::nodeNumber());
    std::remove(name);
  }
  ZAM_finalize();
  return 0;
}
