// Helpers of the sequential-source tests: propagator sites as dense 12 x 12
// complex matrices (row and column spin * 3 + colour), gathered from every
// node by global site number so that a reference can be assembled site by
// site without the code under test; the dense gamma and spin matrices; the
// forward headers of a given source coordinate and boundary; the kinds made
// through their factory from a SeqSource group written as text.
//
//   Dense12, dense(q, i), gather(q)   one site, every site by lex number
//   operator*, operator+, dag, scaled, spinDense(m), gammaDense12(n)
//   maxDiffTo(q, expected)   the largest |q(x) - expected(lex, x)| over
//                            every entry, site and node
//   forwardHeader(t_srce, boundary)  a ForwardProp_t read from text
//   seqSourceGroup(key, body), makeSeqSource(key, body)
#ifndef VELTRA_TESTS_SEQSOURCE_TEST_UTIL_H
#define VELTRA_TESTS_SEQSOURCE_TEST_UTIL_H

#include <array>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "gauge_test_util.h"
#include "hadron_test_util.h"
#include "io/qprop_io.h"
#include "meas/hadron/hadron_seqsource.h"
#include "record_header_test_util.h"
#include "zam.h"
#include "zam_internal.h"

namespace seqsourcetest {

typedef std::complex<double> Cd;
typedef std::array<std::array<Cd, 12>, 12> Dense12;

inline Dense12 zero12() {
  Dense12 m;
  for (auto& row : m) row.fill(Cd(0, 0));
  return m;
}

inline Dense12 dense(const ZAM::LatticePropagator& q, int i) {
  Dense12 m;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
          const auto& z = q.elem(i).elem(s, t).elem(a, b);
          m[3 * s + a][3 * t + b] = Cd(z.real(), z.imag());
        }
  return m;
}

// Every site of q on every node, by global lexicographic number (one global
// sum gathers them).
inline std::vector<Dense12> gather(const ZAM::LatticePropagator& q) {
  const int vol = ZAM::Layout::vol();
  std::vector<double> all(static_cast<size_t>(vol) * 288, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const Dense12 m = dense(q, i);
    double* d = &all[static_cast<size_t>(gaugetest::lexIndex(i)) * 288];
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) {
        d[2 * (12 * r + c)] = m[r][c].real();
        d[2 * (12 * r + c) + 1] = m[r][c].imag();
      }
  }
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  std::vector<Dense12> out(static_cast<size_t>(vol));
  for (int n = 0; n < vol; ++n) {
    const double* d = &all[static_cast<size_t>(n) * 288];
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) out[n][r][c] = Cd(d[2 * (12 * r + c)], d[2 * (12 * r + c) + 1]);
  }
  return out;
}

inline Dense12 operator*(const Dense12& a, const Dense12& b) {
  Dense12 m = zero12();
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 12; ++k)
      if (a[i][k] != Cd(0, 0))
        for (int j = 0; j < 12; ++j) m[i][j] += a[i][k] * b[k][j];
  return m;
}
inline Dense12 operator+(const Dense12& a, const Dense12& b) {
  Dense12 m;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) m[i][j] = a[i][j] + b[i][j];
  return m;
}
inline Dense12 scaled(Cd z, const Dense12& a) {
  Dense12 m;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) m[i][j] = z * a[i][j];
  return m;
}
inline Dense12 dag(const Dense12& a) {
  Dense12 m;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) m[i][j] = std::conj(a[j][i]);
  return m;
}
// A 4 x 4 spin matrix times the colour unit.
inline Dense12 spinDense(const hadrontest::Dense& g) {
  Dense12 m = zero12();
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int a = 0; a < 3; ++a) m[3 * s + a][3 * t + a] = g[s][t];
  return m;
}
inline Dense12 gammaDense12(int n) { return spinDense(hadrontest::gammaDense(n)); }

// The largest |q(x) - expected(lex, x)| over every entry of every site of
// every node (not a number if any is not).
inline double maxDiffTo(const ZAM::LatticePropagator& q,
                        const std::function<Dense12(int lex, const int* x)>& expected) {
  return gaugetest::maxOverSites([&](int i) {
    int x[4];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    const Dense12 got = dense(q, i), want = expected(gaugetest::lexIndex(i), x);
    double m = 0;
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) {
        const double d = std::abs(got[r][c] - want[r][c]);
        if (!(d <= m)) m = d;
      }
    return m;
  });
}

// A forward header whose source sits at t_srce (four blank-separated
// integers) and whose action has the given fermion boundary.
inline Veltra::ForwardProp_t forwardHeader(const std::string& t_srce,
                                           const std::string& boundary = "1 1 1 -1") {
  using record_header_test::Doc;
  Veltra::ForwardProp_t f;
  Doc sink(
      "<h><version>5</version><Sink><SinkType>POINT_SINK</SinkType><j_decay>3</j_decay>"
      "</Sink></h>");
  read(sink.xml, "/h", f.sink_header);
  Doc prop(
      "<h><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>true</obsvP>"
      "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass>"
      "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>" +
      boundary + "</boundary></FermionBC></FermionAction>" + record_header_test::kInvert + "</h>");
  read(prop.xml, "/h", f.prop_header);
  Doc src(
      "<h><version>6</version><Source><SourceType>POINT_SOURCE</SourceType><j_decay>3"
      "</j_decay><t_srce>" +
      t_srce + "</t_srce></Source></h>");
  read(src.xml, "/h", f.source_header);
  return f;
}

inline ZAM::multi1d<Veltra::ForwardProp_t> headers(
    std::initializer_list<Veltra::ForwardProp_t> list) {
  ZAM::multi1d<Veltra::ForwardProp_t> h(static_cast<int>(list.size()));
  int k = 0;
  for (const auto& f : list) h[k++] = f;
  return h;
}

inline ZAM::multi1d<ZAM::LatticePropagator> props(
    std::initializer_list<const ZAM::LatticePropagator*> list) {
  ZAM::multi1d<ZAM::LatticePropagator> p(static_cast<int>(list.size()));
  int k = 0;
  for (const auto* q : list) p[k++] = *q;
  return p;
}

// The SeqSource group of a kind: its key and the elements of body.
inline std::string seqSourceGroup(const std::string& key, const std::string& body) {
  return "<SeqSource><SeqSourceType>" + key + "</SeqSourceType>" + body + "</SeqSource>";
}

// The record of the kinds projected at one sink slice.
inline std::string sinkBody(int j_decay, int t_sink, const std::string& sink_mom) {
  return "<version>1</version><j_decay>" + std::to_string(j_decay) + "</j_decay><t_sink>" +
         std::to_string(t_sink) + "</t_sink><sink_mom>" + sink_mom + "</sink_mom>";
}

typedef Veltra::HadronSeqSource<ZAM::LatticePropagator> SeqSource;

inline Veltra::Handle<SeqSource> makeSeqSource(const std::string& key, const std::string& body) {
  std::istringstream is(seqSourceGroup(key, body));
  ZAM::XMLReader xml(is);
  return Veltra::Handle<SeqSource>(
      Veltra::TheHadronSeqSourceFactory::Instance().createObject(key, xml, "/SeqSource"));
}

// exp(+i sum_mu 2 pi p_mu (x_mu - x0_mu) / L_mu) over the directions other
// than j_decay, p taken in order from mom.
inline Cd planeWave(const int* x, const int* x0, const std::array<int, 3>& mom, int j_decay) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  double phi = 0;
  for (int mu = 0, k = 0; mu < 4; ++mu) {
    if (mu == j_decay) continue;
    phi += 2 * M_PI * mom[k++] * (x[mu] - x0[mu]) / L[mu];
  }
  return std::polar(1.0, phi);
}

}  // namespace seqsourcetest

#endif
