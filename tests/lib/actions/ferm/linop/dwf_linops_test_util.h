// Helpers of the five-dimensional operator tests, over those of the
// four-dimensional ones (reference_dslash_test_util.h): arrays of N5
// random fermions that are the same on every node layout, their inner
// products, differences and bitwise comparisons over all slices and nodes,
// the adjoint check of an array operator, and the finite-difference check
// of an array operator's force.
#ifndef VELTRA_TESTS_DWF_LINOPS_TEST_UTIL_H
#define VELTRA_TESTS_DWF_LINOPS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actions/ferm/linop/linearop_array.h"
#include "reference_dslash_test_util.h"

namespace dwftest {

using namespace linoptest;
typedef ZAM::multi1d<ZAM::LatticeFermion> Fields;
typedef Veltra::LinearOperatorArray<ZAM::LatticeFermion> ArrayOp;
typedef Veltra::DiffLinearOperatorArray<ZAM::LatticeFermion, Veltra::LinkFields,
                                        Veltra::LinkFields>
    DiffArrayOp;

// N5 gaussian slices, slice s drawn from seed 1000 seed + s.
inline Fields randomFields(int n5, unsigned seed) {
  Fields f(n5);
  for (int s = 0; s < n5; ++s) f[s] = randomFermion(1000 * seed + static_cast<unsigned>(s));
  return f;
}
inline Fields zeros(int n5) {
  Fields f(n5);
  for (int s = 0; s < n5; ++s) f[s] = ZAM::zero;
  return f;
}

inline Cd inner(const Fields& a, const Fields& b, const ZAM::OrderedSubset& sub = ZAM::all) {
  Cd z = 0;
  for (int s = 0; s < a.size(); ++s) z += linoptest::inner(a[s], b[s], sub);
  return z;
}
inline double maxDiff(const Fields& a, const Fields& b, const ZAM::OrderedSubset& sub = ZAM::all) {
  double m = 0;
  for (int s = 0; s < a.size(); ++s) {
    const double d = linoptest::maxDiff(a[s], b[s], sub);
    if (!(d <= m)) m = d;
  }
  return m;
}
inline double maxAbs(const Fields& a, const ZAM::OrderedSubset& sub = ZAM::all) {
  return maxDiff(a, zeros(a.size()), sub);
}
// The largest difference relative to the largest word of b.
inline double relDiff(const Fields& a, const Fields& b, const ZAM::OrderedSubset& sub = ZAM::all) {
  return maxDiff(a, b, sub) / maxAbs(b, sub);
}
inline bool sameSites(const Fields& a, const Fields& b, const ZAM::OrderedSubset& sub) {
  bool same = a.size() == b.size();
  for (int s = 0; same && s < a.size(); ++s) same = linoptest::sameSites(a[s], b[s], sub);
  return same;
}

// <a, M(PLUS) b> = conj <b, M(MINUS) a> over M's subset, to tol relative;
// the number is of size above 1.
inline void expectAdjoint(const ArrayOp& M, const Fields& a, const Fields& b,
                          const std::string& what, double tol = 1e-13) {
  Fields Mb, Ma;
  M(Mb, b, Veltra::PLUS);
  M(Ma, a, Veltra::MINUS);
  const Cd lhs = inner(a, Mb, M.subset()), rhs = std::conj(inner(b, Ma, M.subset()));
  EXPECT_LE(relDist(lhs, rhs), tol) << what << ": " << lhs << " vs " << rhs;
  EXPECT_GT(std::abs(lhs), 1.0) << what;
}

// d/dh of chi^dag M psi over M's subset for M = make(creator(u + h X u)),
// against the pairing of X with the PLUS force of (chi, psi) and the MINUS
// force of (psi, chi) of make(creator(u)); apply(M, out, in) is the
// application whose force force(M, F, chi, psi, isign) is.
inline void expectArrayForce(
    const Creator& c, const Gauge& u, const std::function<DiffArrayOp*(State)>& make,
    const Fields& chi, const Fields& psi, const std::string& what,
    const std::function<void(const DiffArrayOp&, Fields&, const Fields&)>& apply =
        [](const DiffArrayOp& M, Fields& out, const Fields& in) { M(out, in, Veltra::PLUS); },
    const std::function<void(const DiffArrayOp&, Veltra::LinkFields&, const Fields&,
                             const Fields&, Veltra::PlusMinus)>& force =
        [](const DiffArrayOp& M, Veltra::LinkFields& F, const Fields& a, const Fields& b,
           Veltra::PlusMinus isign) { M.deriv(F, a, b, isign); },
    const ZAM::OrderedSubset& sub = ZAM::all) {
  const Gauge X = statestest::matrixField(917);
  const State s0((*c)(u));
  const std::unique_ptr<DiffArrayOp> M0(make(s0));
  const Cd fd = derivative([&](double h) {
    const std::unique_ptr<DiffArrayOp> M(make(State((*c)(statestest::leftPerturbed(u, X, h)))));
    Fields Mpsi;
    apply(*M, Mpsi, psi);
    return inner(chi, Mpsi, sub);
  });
  Gauge Fp, Fm;
  force(*M0, Fp, chi, psi, Veltra::PLUS);
  force(*M0, Fm, psi, chi, Veltra::MINUS);
  const Cd an = pairing(X, s0->getLinks(), Fp) + std::conj(pairing(X, s0->getLinks(), Fm));
  EXPECT_LE(relDist(an, fd), 1e-9) << what << ": " << an << " vs " << fd;
  EXPECT_GT(std::abs(fd), 0.5) << what;
}

}  // namespace dwftest

#endif
