// Gauge-file input and output on a 24^3 x 48 lattice: a NERSC configuration
// written and read back (header, means, checksum, the data through the
// primary node), MILC and YONT configurations read (header, links routed to
// their owners a chunk at a time, the link check), a YONT configuration
// written, and the whole-field transfer of one LatticeColorMatrix.
// Runs on any number of processes: mpiexec -n 4 build/bench/bench_gauge_io.
// Every process runs every benchmark with a fixed iteration count (the
// operations are collective); the primary node reports. The files go to
// the temporary directory and are removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench_parallel.h"
#include "io/milc_io.h"
#include "io/nersc_io.h"
#include "io/site_order_io.h"
#include "io/yont_io.h"
#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_binaryio.h"
#include "zam_fieldio.h"
#include "zam_stdio.h"

using namespace ZAM;

namespace {

multi1d<LatticeColorMatrix> gauge;  // released before the layer stops
std::string nersc_file, field_file, milc_file, yont_file;

// An SU(3) link from the global site: two orthonormal rows and the
// conjugate of their cross product.
void su3Link(int g, int mu, double* m) {
  double r[3][3][2];
  for (int b = 0; b < 3; ++b) {
    r[0][b][0] = std::sin(0.3 + 0.917 * g + 1.31 * mu + 2.1 * b);
    r[0][b][1] = std::cos(0.7 + 0.533 * g + 0.77 * mu + 1.3 * b);
    r[1][b][0] = std::cos(1.1 + 0.311 * g + 0.29 * mu + 0.9 * b);
    r[1][b][1] = std::sin(0.2 + 0.671 * g + 1.93 * mu + 2.7 * b);
  }
  double n = 0;
  for (int b = 0; b < 3; ++b) n += r[0][b][0] * r[0][b][0] + r[0][b][1] * r[0][b][1];
  for (int b = 0; b < 3; ++b) r[0][b][0] /= std::sqrt(n), r[0][b][1] /= std::sqrt(n);
  double dr = 0, di = 0;  // <row0, row1>
  for (int b = 0; b < 3; ++b) {
    dr += r[0][b][0] * r[1][b][0] + r[0][b][1] * r[1][b][1];
    di += r[0][b][0] * r[1][b][1] - r[0][b][1] * r[1][b][0];
  }
  for (int b = 0; b < 3; ++b) {
    const double pr = dr * r[0][b][0] - di * r[0][b][1];
    const double pi = dr * r[0][b][1] + di * r[0][b][0];
    r[1][b][0] -= pr;
    r[1][b][1] -= pi;
  }
  n = 0;
  for (int b = 0; b < 3; ++b) n += r[1][b][0] * r[1][b][0] + r[1][b][1] * r[1][b][1];
  for (int b = 0; b < 3; ++b) r[1][b][0] /= std::sqrt(n), r[1][b][1] /= std::sqrt(n);
  for (int j = 0; j < 3; ++j) {
    const int k = (j + 1) % 3, l = (j + 2) % 3;
    const double re = (r[0][k][0] * r[1][l][0] - r[0][k][1] * r[1][l][1]) -
                      (r[0][l][0] * r[1][k][0] - r[0][l][1] * r[1][k][1]);
    const double im = (r[0][k][0] * r[1][l][1] + r[0][k][1] * r[1][l][0]) -
                      (r[0][l][0] * r[1][k][1] + r[0][l][1] * r[1][k][0]);
    r[2][j][0] = re;
    r[2][j][1] = -im;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      m[2 * (3 * a + b)] = r[a][b][0];
      m[2 * (3 * a + b) + 1] = r[a][b][1];
    }
}

void makeGauge() {
  gauge.resize(Nd);
  const multi1d<int>& L = Layout::lattSize();
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    const int g = c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
    for (int mu = 0; mu < Nd; ++mu) {
      double m[18];
      su3Link(g, mu, m);
      std::memcpy(static_cast<void*>(&gauge[mu].elem(i)), m, sizeof m);
    }
  }
}

void BM_NerscWrite(benchmark::State& state) {
  for (auto _ : state) Veltra::writeArchiv(gauge, nersc_file);
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 4 * 12 * 4);
}
BENCHMARK(BM_NerscWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NerscRead(benchmark::State& state) {
  multi1d<LatticeColorMatrix> u;
  for (auto _ : state) Veltra::readArchiv(u, nersc_file);
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 4 * 12 * 4);
}
BENCHMARK(BM_NerscRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FieldWrite(benchmark::State& state) {
  for (auto _ : state) {
    BinaryWriter bin(field_file);
    write(bin, gauge[0]);
    bin.close();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 144);
}
BENCHMARK(BM_FieldWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FieldRead(benchmark::State& state) {
  LatticeColorMatrix f;
  for (auto _ : state) {
    BinaryReader bin(field_file);
    read(bin, f);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 144);
}
BENCHMARK(BM_FieldRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The parts of a NERSC write and read besides the file: the two means and
// the checksum.
void BM_Means(benchmark::State& state) {
  for (auto _ : state) {
    double w, s, t, link;
    Veltra::MesPlq(gauge, w, s, t, link);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_Means)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Checksum(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Veltra::computeChecksum(gauge, 12));
}
BENCHMARK(BM_Checksum)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The data alone, without header, means or checksum.
void BM_NerscDataWrite(benchmark::State& state) {
  for (auto _ : state) {
    BinaryWriter bin(field_file);
    Veltra::writeArchiv(bin, gauge, 12);
    bin.close();
  }
}
BENCHMARK(BM_NerscDataWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NerscDataRead(benchmark::State& state) {
  multi1d<LatticeColorMatrix> u;
  for (auto _ : state) {
    BinaryReader bin(field_file);
    uint32_t sum = 0;
    Veltra::readArchiv(bin, u, sum, 12, 4);
  }
}
BENCHMARK(BM_NerscDataRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// A MILC file of the gauge field: its header, then the links of each site
// in lexicographic order (the format has no writer of its own).
void writeMilcFile(const std::string& file) {
  BinaryWriter bin(file);
  bin.write(20103);
  for (int d = 0; d < Nd; ++d) bin.write(Layout::lattSize()[d]);
  const std::string stamp(64, '\0');
  bin.writeArray(stamp.data(), 1, stamp.size());
  bin.write(0);
  bin.write(0u);
  bin.write(0u);
  Veltra::writeSites(bin, Veltra::lexicographicSites(), sizeof(double), 72, [](char* block, int site) {
    for (int mu = 0; mu < Nd; ++mu)
      std::memcpy(block + mu * 144, static_cast<const void*>(&gauge[mu].elem(site)), 144);
  });
  bin.close();
}

void BM_MilcRead(benchmark::State& state) {
  multi1d<LatticeColorMatrix> u;
  for (auto _ : state) {
    Veltra::MILCGauge_t h;
    Veltra::readMILC(h, u, milc_file);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 576);
}
BENCHMARK(BM_MilcRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_YontWrite(benchmark::State& state) {
  const Veltra::YontGauge_t h;
  for (auto _ : state) Veltra::writeYont(h, gauge, yont_file);
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 288);
}
BENCHMARK(BM_YontWrite)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_YontRead(benchmark::State& state) {
  multi1d<LatticeColorMatrix> u;
  for (auto _ : state) {
    Veltra::YontGauge_t h;
    Veltra::readYont(h, u, yont_file);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Layout::vol()) * 288);
}
BENCHMARK(BM_YontRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Swallows the header lines the reader prints; other processes run the
// benchmarks silently.
using benchutil::NullBuffer;
using NullReporter = benchutil::SilentReporter;

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> nrow(4);
  nrow[0] = nrow[1] = nrow[2] = 24;
  nrow[3] = 48;
  Layout::setLattSize(nrow);
  Layout::create();
  const std::string stem = (std::filesystem::temp_directory_path() /
                            ("veltra_bench_gauge_io_" + std::to_string(getpid())))
                               .string();
  nersc_file = stem + ".nersc";
  field_file = stem + ".field";
  milc_file = stem + ".milc";
  yont_file = stem + ".yont";
  makeGauge();
  writeMilcFile(milc_file);
  Veltra::writeYont(Veltra::YontGauge_t(), gauge, yont_file);

  NullBuffer null_buffer;
  std::ostream null_stream(&null_buffer);
  ZARIR::cout.init(&null_stream);

  benchmark::Initialize(&argc, argv);
  if (Layout::primaryNode()) {
    benchmark::RunSpecifiedBenchmarks();
    std::remove(nersc_file.c_str());
    std::remove(field_file.c_str());
    std::remove(milc_file.c_str());
    std::remove(yont_file.c_str());
  } else {
    NullReporter quiet;
    benchmark::RunSpecifiedBenchmarks(&quiet);
  }
  benchmark::Shutdown();
  gauge.resize(0);
  ZARIR::cout.init(&std::cout);
  ZAM_finalize();
  return 0;
}
