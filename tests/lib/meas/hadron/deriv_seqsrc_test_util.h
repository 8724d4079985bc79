// Helpers of the derivative meson sequential-source tests: on propagator
// sites gathered from every node as dense 12 x 12 matrices
// (seqsource_test_util.h), the displacements and left derivatives written
// out step by step along the gathered links, so that a reference uses
// nothing of the code under test but the layout.
//
//   PropAll, LinksAll        every site of a propagator, every link, by lex
//   displaced(U, F, l, mu)   F carried l link steps along mu
//   nabla, secondB, secondD  the left difference and the two second
//                            derivatives made of it
//   relDiffTo(f, ref)        the largest |f - ref| relative to max |ref|
//   fieldOf(ref)             the field whose sites are ref
#ifndef VELTRA_TESTS_DERIV_SEQSRC_TEST_UTIL_H
#define VELTRA_TESTS_DERIV_SEQSRC_TEST_UTIL_H

#include <cmath>
#include <vector>

#include "gauge_test_util.h"
#include "seqsource_test_util.h"
#include "zam.h"

namespace derivseqtest {

using seqsourcetest::Cd;
using seqsourcetest::Dense12;
using seqsourcetest::operator*;  // Dense12 is a std::array: no lookup by argument
using seqsourcetest::operator+;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::vector<Dense12> PropAll;                      // by global lexicographic number
typedef std::vector<std::vector<gaugetest::M3>> LinksAll;  // [mu][lex]

using gaugetest::gatherLinks;

// A colour matrix on the row colour index of every spin component.
inline Dense12 colourDense(const gaugetest::M3& U) {
  Dense12 m = seqsourcetest::zero12();
  for (int s = 0; s < 4; ++s)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        m[3 * s + a][3 * s + b] = Cd(double(U(a, b).real()), double(U(a, b).imag()));
  return m;
}

using gaugetest::stepped;

// chi carried l link steps along mu, one step at a time: for l > 0 each
// step is U(x) chi'(x + mu), for l < 0 U(x - mu)^+ chi'(x - mu).
inline PropAll displaced(const LinksAll& U, const PropAll& chi, int l, int mu) {
  PropAll t = chi;
  for (int n = 0; n < std::abs(l); ++n) {
    PropAll next(t.size());
    for (int x = 0; x < static_cast<int>(t.size()); ++x) {
      const int y = stepped(x, mu, l > 0 ? 1 : -1);
      const gaugetest::M3 link = l > 0 ? U[mu][x] : gaugetest::dag(U[mu][y]);
      next[x] = colourDense(link) * t[y];
    }
    t = next;
  }
  return t;
}

// a + s b, site by site.
inline PropAll plus(const PropAll& a, const PropAll& b, Cd s = 1) {
  PropAll r(a.size());
  for (size_t x = 0; x < a.size(); ++x) r[x] = a[x] + seqsourcetest::scaled(s, b[x]);
  return r;
}
inline PropAll scaled(Cd s, const PropAll& a) {
  PropAll r(a.size());
  for (size_t x = 0; x < a.size(); ++x) r[x] = seqsourcetest::scaled(s, a[x]);
  return r;
}

// The left difference: F carried -l steps minus F carried +l steps.
inline PropAll nabla(const LinksAll& U, const PropAll& F, int mu, int l) {
  return plus(displaced(U, F, -l, mu), displaced(U, F, l, mu), -1);
}

// The second derivatives of F: N_j(N_i F) -+ N_i(N_j F) over the two
// directions i, j among 0, 1, 2 other than mu, with eps(mu, i, j) = +1; B
// the antisymmetric, D the symmetric combination.
inline PropAll secondB(const LinksAll& U, const PropAll& F, int mu, int l) {
  const int i = (mu + 1) % 3, j = (mu + 2) % 3;
  return plus(nabla(U, nabla(U, F, i, l), j, l), nabla(U, nabla(U, F, j, l), i, l), -1);
}
inline PropAll secondD(const LinksAll& U, const PropAll& F, int mu, int l) {
  const int i = (mu + 1) % 3, j = (mu + 2) % 3;
  return plus(nabla(U, nabla(U, F, i, l), j, l), nabla(U, nabla(U, F, j, l), i, l));
}

// The largest |entry| of ref.
inline double maxAbs(const PropAll& ref) {
  double big = 0;
  for (const Dense12& m : ref)
    for (const auto& row : m)
      for (const Cd& z : row) big = std::max(big, std::abs(z));
  return big;
}

inline double maxDiffTo(const ZAM::LatticePropagator& f, const PropAll& ref) {
  return seqsourcetest::maxDiffTo(f, [&](int lex, const int*) { return ref[lex]; });
}
inline double relDiffTo(const ZAM::LatticePropagator& f, const PropAll& ref) {
  return maxDiffTo(f, ref) / maxAbs(ref);
}

// The field whose sites are ref.
inline ZAM::LatticePropagator fieldOf(const PropAll& ref) {
  ZAM::LatticePropagator f;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const Dense12& m = ref[static_cast<size_t>(gaugetest::lexIndex(i))];
    for (int s = 0; s < 4; ++s)
      for (int t = 0; t < 4; ++t)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b)
            f.elem(i).elem(s, t).elem(a, b) = ZAM::RComplex<double>(m[3 * s + a][3 * t + b].real(),
                                                                    m[3 * s + a][3 * t + b].imag());
  }
  return f;
}

}  // namespace derivseqtest

#endif
