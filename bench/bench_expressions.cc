// Whole-lattice statements through the expression engine against the same
// statements written as plain loops over the fields' raw site arrays, on
// 8^4 and 16^4 lattices (one process):
//   axpy       psi = a*chi + phi          (LatticeFermion, a a Real)
//   matvec     psi = u*chi                (colour matrix times fermion)
//   adjmatvec  psi = adj(u)*chi
//   chain      c = u1*u2*adj(u3)*adj(u4)  (LatticeColorMatrix)
//   retrace    r = real(trace(u*v))       (into LatticeReal)
// BM_<case>_engine times the statement, BM_<case>_hand the loop; each
// iteration is one pass over the lattice. Starts the data-parallel layer
// itself; run by hand in a Release build: bench_expressions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>

#include "zam.h"
#include "zam_stdio.h"

using namespace ZAM;

namespace {

// Swallows the layout printout.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};
NullBuffer null_buffer;
std::ostream null_stream(&null_buffer);

int current_extent = 0;

void layOut(int l) {
  if (l == current_extent) return;
  multi1d<int> nrow(4);
  for (int mu = 0; mu < 4; ++mu) nrow[mu] = l;
  Layout::setLattSize(nrow);
  ZARIR::cout.init(&null_stream);
  Layout::create();
  ZARIR::cout.init(&std::cout);
  current_extent = l;
}

template <class T>
void fill(OLattice<T>& f, int seed) {
  double* w = reinterpret_cast<double*>(f.getF());
  const long n = static_cast<long>(Layout::sitesOnNode()) * (sizeof(T) / sizeof(double));
  for (long k = 0; k < n; ++k) w[k] = std::sin(0.3 + 0.77 * k + 1.9 * seed);
}

// The operands of every case, made after the layout.
struct Fields {
  Fields() : a(0.37) {
    fill(chi, 1);
    fill(phi, 2);
    fill(u, 3);
    fill(v, 4);
    fill(u1, 5);
    fill(u2, 6);
    fill(u3, 7);
    fill(u4, 8);
    psi = zero;
    c = zero;
    r = zero;
  }
  LatticeFermion psi, chi, phi;
  LatticeColorMatrix u, v, u1, u2, u3, u4, c;
  LatticeReal r;
  Real a;
};

// Fermion site: 4 spins x 3 colours x (re, im); colour matrix: 3 x 3 x (re, im).
inline const double* raw(const LatticeFermion& f) {
  return reinterpret_cast<const double*>(f.getF());
}
inline double* raw(LatticeFermion& f) { return reinterpret_cast<double*>(f.getF()); }
inline const double* raw(const LatticeColorMatrix& f) {
  return reinterpret_cast<const double*>(f.getF());
}
inline double* raw(LatticeColorMatrix& f) { return reinterpret_cast<double*>(f.getF()); }
inline double* raw(LatticeReal& f) { return reinterpret_cast<double*>(f.getF()); }

// ---- Hand-written loops -------------------------------------------------------------------------
void handAxpy(Fields& f) {
  double* p = raw(f.psi);
  const double* x = raw(f.chi);
  const double* y = raw(f.phi);
  const double a = f.a.elem().elem().elem().elem();
  const long n = 24L * Layout::sitesOnNode();
  for (long k = 0; k < n; ++k) p[k] = a * x[k] + y[k];
}

// psi = M chi (adj = false) or adj(M) chi at every site: the matrix is
// read once per site into locals (conjugate-transposed for adj), then
// applied to the four spin components.
template <bool adj>
void handMatVec(Fields& f) {
  double* p = raw(f.psi);
  const double* u = raw(f.u);
  const double* x = raw(f.chi);
  const int n = Layout::sitesOnNode();
  for (int site = 0; site < n; ++site) {
    const double* m = u + 18 * site;
    double mr[9], mi[9];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) {
        const int e = adj ? 3 * k + i : 3 * i + k;
        mr[3 * i + k] = m[2 * e];
        mi[3 * i + k] = adj ? -m[2 * e + 1] : m[2 * e + 1];
      }
    for (int s = 0; s < 4; ++s) {
      const double* in = x + 24 * site + 6 * s;
      double* out = p + 24 * site + 6 * s;
      for (int i = 0; i < 3; ++i) {
        double re = 0, im = 0;
        for (int k = 0; k < 3; ++k) {
          re += mr[3 * i + k] * in[2 * k] - mi[3 * i + k] * in[2 * k + 1];
          im += mr[3 * i + k] * in[2 * k + 1] + mi[3 * i + k] * in[2 * k];
        }
        out[2 * i] = re;
        out[2 * i + 1] = im;
      }
    }
  }
}

// out = A B with either factor conjugate-transposed.
template <bool adjA, bool adjB>
inline void matMat(const double* a, const double* b, double* out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double re = 0, im = 0;
      for (int k = 0; k < 3; ++k) {
        const int ia = adjA ? 3 * k + i : 3 * i + k;
        const int ib = adjB ? 3 * j + k : 3 * k + j;
        const double ar = a[2 * ia], ai = adjA ? -a[2 * ia + 1] : a[2 * ia + 1];
        const double br = b[2 * ib], bi = adjB ? -b[2 * ib + 1] : b[2 * ib + 1];
        re += ar * br - ai * bi;
        im += ar * bi + ai * br;
      }
      out[2 * (3 * i + j)] = re;
      out[2 * (3 * i + j) + 1] = im;
    }
}

void handChain(Fields& f) {
  double* c = raw(f.c);
  const double* a = raw(f.u1);
  const double* b = raw(f.u2);
  const double* d = raw(f.u3);
  const double* e = raw(f.u4);
  const int n = Layout::sitesOnNode();
  for (int i = 0; i < n; ++i) {
    double t1[18], t2[18];
    matMat<false, false>(a + 18 * i, b + 18 * i, t1);
    matMat<false, true>(t1, d + 18 * i, t2);
    matMat<false, true>(t2, e + 18 * i, c + 18 * i);
  }
}

void handRetrace(Fields& f) {
  double* r = raw(f.r);
  const double* a = raw(f.u);
  const double* b = raw(f.v);
  const int n = Layout::sitesOnNode();
  for (int s = 0; s < n; ++s) {
    const double* x = a + 18 * s;
    const double* y = b + 18 * s;
    double t = 0;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        t += x[2 * (3 * i + k)] * y[2 * (3 * k + i)] -
             x[2 * (3 * i + k) + 1] * y[2 * (3 * k + i) + 1];
    r[s] = t;
  }
}

// ---- Engine statements --------------------------------------------------------------------------
void engineAxpy(Fields& f) { f.psi = f.a * f.chi + f.phi; }
void engineMatVec(Fields& f) { f.psi = f.u * f.chi; }
void engineAdjMatVec(Fields& f) { f.psi = adj(f.u) * f.chi; }
void engineChain(Fields& f) { f.c = f.u1 * f.u2 * adj(f.u3) * adj(f.u4); }
void engineRetrace(Fields& f) { f.r = real(trace(f.u * f.v)); }

template <void (*Statement)(Fields&)>
void run(benchmark::State& state) {
  layOut(static_cast<int>(state.range(0)));
  std::unique_ptr<Fields> f(new Fields);
  for (auto _ : state) {
    Statement(*f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Layout::sitesOnNode());
  state.counters["sites"] = Layout::sitesOnNode();
}

#define ZAM_BENCH_CASE(NAME, ENGINE, HAND)                                       \
  void BM_##NAME##_engine(benchmark::State& state) { run<ENGINE>(state); }       \
  void BM_##NAME##_hand(benchmark::State& state) { run<HAND>(state); }           \
  BENCHMARK(BM_##NAME##_engine)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_##NAME##_hand)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
ZAM_BENCH_CASE(axpy, engineAxpy, handAxpy)
ZAM_BENCH_CASE(matvec, engineMatVec, handMatVec<false>)
ZAM_BENCH_CASE(adjmatvec, engineAdjMatVec, handMatVec<true>)
ZAM_BENCH_CASE(chain, engineChain, handChain)
ZAM_BENCH_CASE(retrace, engineRetrace, handRetrace)
#undef ZAM_BENCH_CASE

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZAM_finalize();
  return 0;
}
