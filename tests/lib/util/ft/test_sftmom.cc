// Momentum sets and time-slice Fourier sums on a 4^3 x 8 lattice, on 1 and
// 4 processes: the order of the lists, averaging classes, momToNum and
// canonicalOrder, and sft against a direct Fourier sum computed site by
// site and summed over the nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <functional>
#include <vector>

#include "gauge_test_util.h"
#include "util/ft/sftmom.h"

using namespace gaugetest;
using Veltra::SftMom;
using ZAM::multi1d;
// Momentum lists are turned into nested vectors so that their contents and order can be compared
// with literals. The Fourier sums are checked against a slow reference that takes only the
// momentum row, the decay direction and the slice count from the object under test. Both sides use
// a field computed from global coordinates, so the same numbers are expected however the lattice
// is split over nodes.
typedef std::complex<double> C;

namespace {

const double kTwoPi = 6.283185307179586;

multi1d<int> v(std::initializer_list<int> l) {
  multi1d<int> m(int(l.size()));
  int k = 0;
  for (int x : l) m[k++] = x;
  return m;
}

// Copies each momentum through a pointer range, which needs contiguous storage and at least one
// component.
std::vector<std::vector<int>> list(const SftMom& s) {
  std::vector<std::vector<int>> r;
  for (int k = 0; k < s.numMomenta(); ++k) {
    const multi1d<int> p = s.momentum(k);
    r.push_back(std::vector<int>(&p[0], &p[0] + p.size()));
  }
  return r;
}

class Sft : public ::testing::Test {
 protected:
  // ensureLayout ignores its arguments once a lattice exists, so this call must be the first one
  // in the process for the time extent to be 8.
  void SetUp() override { ensureLayout(4, 4, 4, 8); }
};

TEST_F(Sft, ListsInTheirOrder) {
  // In both kinds of list the first component runs fastest and the last slowest. That is why {2,
  // 0, 0} comes before {1, 1, 0} in the averaged list, although both are within the limit.
  typedef std::vector<std::vector<int>> L;
  EXPECT_EQ(list(SftMom(1, false, 3)),
            (L{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(list(SftMom(1, true, 3)), (L{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(list(SftMom(3, true, 3)), (L{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
  EXPECT_EQ(list(SftMom(4, true, 3)), (L{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
  EXPECT_EQ(list(SftMom(0, false, 3)), (L{{0, 0, 0}}));
  // Even the zero momentum has squared length 0 > -1, so the set is empty.
  EXPECT_EQ(SftMom(-1, true, 3).numMomenta(), 0);
  // 1 zero momentum, 6 of squared length 1 and 12 of squared length 2 make 19.
  EXPECT_EQ(SftMom(2, false, 3).numMomenta(), 19);
  // A momentum offset moves the sphere.
  multi1d<int> origin(4);
  origin = 0;
  EXPECT_EQ(list(SftMom(0, origin, v({1, 0, 0}), false, 3)), (L{{1, 0, 0}}));
}

TEST_F(Sft, MomentumNumbersAndCanonicalForms) {
  const SftMom avg(1, true, 3), plain(1, false, 3);
  // With averaging one class; without, each its own number.
  EXPECT_EQ(avg.momToNum(v({0, -1, 0})), 1);
  EXPECT_EQ(avg.momToNum(v({0, 0, 1})), 1);
  EXPECT_EQ(avg.momToNum(v({-1, 0, 0})), 1);
  EXPECT_EQ(plain.momToNum(v({0, -1, 0})), 1);
  // Without averaging the number is the position in the list checked above, where {0, 0, 1} is the
  // last of seven.
  EXPECT_EQ(plain.momToNum(v({0, 0, 1})), 6);
  EXPECT_EQ(plain.momToNum(v({-1, 0, 0})), 2);
  EXPECT_EQ(plain.momToNum(v({1, 1, 0})), -1);
  EXPECT_EQ(plain.momToNum(v({0, 0})), -1);  // wrong length: in no set
  multi1d<int> origin(4);
  origin = 0;
  EXPECT_EQ(SftMom(0, origin, v({1, 0, 0}), false, 3).momToNum(v({0, 0, 0})), -1);
  // The canonical form is the absolute values in descending order. The momentum need not belong to
  // the set: here its squared length is 13 and the limit is 1.
  const multi1d<int> c = avg.canonicalOrder(v({-2, 0, 3}));
  EXPECT_EQ(std::vector<int>(&c[0], &c[0] + 3), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(avg.numTimeSlices(), 8);
  EXPECT_EQ(avg.numSites(), 512);
  EXPECT_EQ(avg.decayDir(), 3);
  // Other decay directions: the components skip j_decay.
  EXPECT_EQ(SftMom(0, false, 0).numTimeSlices(), 4);
  EXPECT_EQ(list(SftMom(1, false, -1)).size(), 9u);  // four components
  EXPECT_EQ(SftMom(1, false, -1).numTimeSlices(), 1);
}

// A layout-independent test field: f(x) from the global coordinates.
C fieldValue(const int* x) {
  return C(std::cos(0.3 * x[0] + 0.7 * x[1] * x[2]) + 0.1 * x[3],
           std::sin(1.1 * x[1] - 0.2 * x[0] * x[3]) - 0.05 * x[2]);
}

// The direct sum over the sites of slice t of exp(i p.(x - o) 2 pi / L) f(x)
// (averaged over the class for averaging sets), over every node.
std::vector<C> directSums(const SftMom& s, int k, const multi1d<int>& origin, bool avg,
                          int mom2_max, bool real_part_only) {
  const int jd = s.decayDir();
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  const int nt = s.numTimeSlices();
  // Real and imaginary parts are interleaved, two doubles per slice, because the global sum works
  // on an array of doubles.
  std::vector<double> acc(2 * size_t(nt), 0.0);
  // The momenta whose phases enter row k.
  std::vector<std::vector<int>> members;
  const multi1d<int> row = s.momentum(k);
  const int comps = row.size();
  if (!avg) {
    members.push_back(std::vector<int>(&row[0], &row[0] + comps));
  } else {
    // The search covers components from -3 to 3, which is enough while mom2_max is below 16.
    const int R = 3;
    std::vector<int> q(size_t(comps), -R);
    for (;;) {
      int n2 = 0;
      for (int x : q) n2 += x * x;
      // Same class: the same absolute values in descending order.
      std::vector<int> a(q), b(&row[0], &row[0] + comps);
      // Only the candidate is sorted, so the row itself must already be in canonical form to
      // match. The row {1, 0, 0} collects 6 members and {1, 1, 0} collects 12.
      for (int& x : a) x = std::abs(x);
      std::sort(a.begin(), a.end(), std::greater<int>());
      if (n2 <= mom2_max && a == b) members.push_back(q);
      // Advances q like an odometer: a component that passes R returns to -R and carries into the
      // next. When the carry leaves the last component, every candidate has been seen.
      int j = 0;
      while (j < comps && ++q[size_t(j)] > R) q[size_t(j++)] = -R;
      if (j == comps) break;
    }
  }
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    int x[4];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    C phase = 0;
    for (const std::vector<int>& p : members) {
      double th = 0;
      int j = 0;
      for (int mu = 0; mu < 4; ++mu) {
        // p has no component for the decay direction, so j advances only for the others. With jd =
        // 1, p[0], p[1] and p[2] belong to directions 0, 2 and 3.
        if (mu == jd) continue;
        th += kTwoPi * p[size_t(j++)] * (x[mu] - origin[mu]) / L[mu];
      }
      phase += std::polar(1.0, th);
    }
    // Dividing by the number of members makes this the class average, and changes nothing for a
    // single momentum.
    phase /= double(members.size());
    C f = fieldValue(x);
    if (real_part_only) f = f.real();
    // x holds global coordinates, so t is the global slice. Without a decay direction everything
    // goes into slice 0.
    const int t = (jd >= 0 && jd < 4) ? x[jd] : 0;
    const C term = phase * f;
    acc[2 * size_t(t)] += term.real();
    acc[2 * size_t(t) + 1] += term.imag();
  }
  // Each node has added only its own sites, so the slices are complete only after this sum. All
  // nodes must reach it with the same array length.
  ZAM::Internal::globalSumArray(acc.data(), 2 * nt);
  std::vector<C> r;
  for (int t = 0; t < nt; ++t) r.push_back(C(acc[2 * size_t(t)], acc[2 * size_t(t) + 1]));
  return r;
}

TEST_F(Sft, SumsEqualTheDirectFourierSum) {
  ZAM::LatticeComplex cf;
  ZAM::LatticeReal rf;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    int x[4];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    const C f = fieldValue(x);
    cf.elem(i).elem().elem() = ZAM::RComplex<double>(f.real(), f.imag());
    rf.elem(i).elem().elem().elem() = f.real();
  }
  struct Setup {
    int mom2_max;
    bool avg;
    int j_decay;
    multi1d<int> origin;
  };
  const Setup setups[] = {{2, false, 3, v({1, 2, 0, 3})},
                          {3, true, 3, v({0, 0, 0, 5})},  // offset along j_decay only
                          {1, false, 1, v({0, 3, 1, 2})},
                          {1, false, -1, v({0, 0, 0, 0})}};
  for (const Setup& su : setups) {
    // A decay direction outside 0 to 3 leaves all four directions in the transform, so the offset
    // needs four components.
    const int comps = (su.j_decay >= 0 && su.j_decay < 4) ? 3 : 4;
    multi1d<int> moff(comps);
    moff = 0;
    const SftMom s(su.mom2_max, su.origin, moff, su.avg, su.j_decay);
    const ZAM::multi2d<ZAM::Complex> hc = s.sft(cf), hr = s.sft(rf);
    // The loops below index the result by momentum number, so a wrong row count has to end the
    // test here.
    ASSERT_EQ(hc.size2(), s.numMomenta());
    for (int k = 0; k < s.numMomenta(); ++k) {
      const std::vector<C> dc = directSums(s, k, su.origin, su.avg, su.mom2_max, false);
      const std::vector<C> dr = directSums(s, k, su.origin, su.avg, su.mom2_max, true);
      for (int t = 0; t < s.numTimeSlices(); ++t) {
        const auto& zc = hc(k, t).elem().elem().elem();
        const auto& zr = hr(k, t).elem().elem().elem();
        EXPECT_LE(std::abs(C(zc.real(), zc.imag()) - dc[size_t(t)]), 1e-12) << k << " " << t;
        EXPECT_LE(std::abs(C(zr.real(), zr.imag()) - dr[size_t(t)]), 1e-12) << k << " " << t;
      }
    }
  }
}

TEST_F(Sft, ConstantFieldCountsSitesPerSlice) {
  const SftMom s(1, false, 3);
  const ZAM::multi2d<ZAM::Complex> h = s.sft(ZAM::LatticeReal(1.0));
  for (int k = 0; k < s.numMomenta(); ++k)
    for (int t = 0; t < 8; ++t) {
      const auto& z = h(k, t).elem().elem().elem();
      // A slice has 4^3 = 64 sites and the zero momentum adds 1 for each. For one unit of momentum
      // the phases along that direction are 1, i, -1, -i in some order, and they cancel.
      const double want = (k == s.momToNum(v({0, 0, 0}))) ? 64.0 : 0.0;
      EXPECT_LE(std::fabs(z.real() - want), 1e-13);
      EXPECT_LE(std::fabs(z.imag()), 1e-13);
    }
}

}  // namespace
