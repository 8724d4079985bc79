// The current correlators on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// against a second route through the data-parallel layer's generic
// expressions, and gauge invariance.
#include <gtest/gtest.h>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/curcor2_w.h"

namespace {

using namespace hadroncontractiontest;

// Each inner vector is one correlator over the slices; the outer index follows the order of the
// elements in the XML.
struct Currents {
  int num_vec_cur = 0;
  std::vector<std::vector<double>> vector, axial;
};

// Element positions in an XML path start at 1 while current_value starts at 0, hence the check
// against k - 1.
Currents readCurrents(ZAM::XMLBufferWriter& w, const std::string& group) {
  ZAM::XMLReader r(w);
  Currents c;
  ZAM::read(r, "/root/" + group + "/num_vec_cur", c.num_vec_cur);
  // Rows are counted from the elements present, not derived from num_vec_cur, so the test can hold
  // the two against each other.
  const int nv = r.count("/root/" + group + "/Vector_currents/elem");
  for (int k = 1; k <= nv; ++k) {
    multi1d<double> v;
    int cv = -1;
    const std::string e = "/root/" + group + "/Vector_currents/elem[" + std::to_string(k) + "]/";
    ZAM::read(r, e + "current_value", cv);
    EXPECT_EQ(cv, k - 1);
    ZAM::read(r, e + "vector_current", v);
    c.vector.emplace_back(v.slice(), v.slice() + v.size());
  }
  const int na = r.count("/root/" + group + "/Axial_currents/elem");
  for (int k = 1; k <= na; ++k) {
    multi1d<double> v;
    ZAM::read(r, "/root/" + group + "/Axial_currents/elem[" + std::to_string(k) + "]/axial_current", v);
    c.axial.emplace_back(v.slice(), v.slice() + v.size());
  }
  return c;
}

// The group needs an enclosing root element, because readCurrents looks for it under /root. A
// caller that does not want the count of global sums leaves sums null.
Currents currents(const statestest::Gauge& u, const LatticePropagator& q1,
                  const LatticePropagator& q2, const SftMom& phases, int t0, int n, long* sums = nullptr) {
  ZAM::XMLBufferWriter w;
  ZAM::push(w, "root");
  const long s = hadrontest::globalSums(
      [&] { Veltra::curcor2(u, q1, q2, phases, t0, n, w, "Point_Point_Meson_Currents"); });
  ZAM::pop(w);
  if (sums) *sums = s;
  return readCurrents(w, "Point_Point_Meson_Currents");
}

// The rows through whole-field expressions, in natural time order.
std::vector<std::vector<double>> currentsByExpressions(const statestest::Gauge& u,
                                                       const LatticePropagator& q1,
                                                       const LatticePropagator& q2,
                                                       const SftMom& phases, int n) {
  // Rows 0 to 3n - 1 are the vector currents, three directions for each of the n kinds, and the
  // last two are axial. For n = 2 that is rows 0 to 5 and then 6 and 7.
  const int j = phases.decayDir();
  // The inner product conjugates its first argument, so A can stand there for the antiquark line
  // in every row below.
  const LatticePropagator A = ZAM::Gamma(15) * q2 * ZAM::Gamma(15);
  std::vector<std::vector<double>> rows(3 * n + 2);
  const auto sliced = [&](const ZAM::LatticeReal& f, double scale) {
    const multi1d<ZAM::Real> s = ZAM::sumMulti(f, phases.timeSliceSet());
    std::vector<double> v;
    for (int t = 0; t < s.size(); ++t) v.push_back(scale * gaugetest::toDouble(s[t]));
    return v;
  };
  // k numbers the directions other than j without a gap: for j = 1, mu = 0, 2, 3 become k = 0, 1,
  // 2.
  int k = 0;
  for (int mu = 0; mu < 4; ++mu) {
    if (mu == j) continue;
    const ZAM::Gamma G(1 << mu);
    // The link brings the neighbour's value back to the site, so that its product with a field at
    // the site stays gauge invariant.
    const LatticePropagator uq1 = u[mu] * ZAM::shift(q1, ZAM::FORWARD, mu);
    const LatticePropagator ua = u[mu] * ZAM::shift(A, ZAM::FORWARD, mu);
    const LatticePropagator gq = G * uq1 * G, ga = G * ua * G, q = uq1 * G, a = ua * G;
    const ZAM::LatticeReal va = ZAM::localInnerProductReal(A, gq),
                           vb = ZAM::localInnerProductReal(ga, q1),
                           vc = ZAM::localInnerProductReal(A, q),
                           vd = ZAM::localInnerProductReal(a, q1);
    const ZAM::LatticeReal sum1 = va + vb;
    // The second kind is the first plus two terms that have G on the right only, entering with
    // opposite signs.
    const ZAM::LatticeReal sum2 = va + vb - vc + vd;
    rows[k] = sliced(sum1, 0.5);
    rows[3 + k] = sliced(sum2, 0.5);
    if (n >= 3) {
      // Gamma numbers are bit masks, one bit per direction, so the exclusive or selects the
      // product of two: mu = 0 and j = 3 give 1 ^ 8 = 9.
      const LatticePropagator s = ZAM::Gamma((1 << mu) ^ (1 << j)) * q1 * G;
      rows[6 + k] = sliced(ZAM::localInnerProductReal(A, s), -1);
    }
    // This kind has no link, so its scale is 1 and not 1/2. The guard also protects the layout:
    // for n = 3, rows 9 and 10 already belong to the axial currents.
    if (n == 4) {
      const LatticePropagator s = G * q1 * G;
      rows[9 + k] = sliced(ZAM::localInnerProductReal(A, s), 1);
    }
    ++k;
  }
  // Clearing bit j from 15 leaves the other three directions: 7 for j = 3, 13 for j = 1.
  const ZAM::Gamma g(15 ^ (1 << j)), g5(15);
  const LatticePropagator uq1 = u[j] * ZAM::shift(q1, ZAM::FORWARD, j);
  const LatticePropagator ua = u[j] * ZAM::shift(A, ZAM::FORWARD, j);
  const LatticePropagator x = g * uq1 * g5, y = g * ua * g5, z = g * q1 * g5;
  const ZAM::LatticeReal diff = ZAM::localInnerProductReal(A, x) - ZAM::localInnerProductReal(y, q1);
  rows[3 * n] = sliced(diff, -0.5);
  rows[3 * n + 1] = sliced(ZAM::localInnerProductReal(A, z), -1);
  return rows;
}

TEST_F(Hadrons, CurrentsAgreeWithWholeFieldExpressionsAndAreGaugeInvariant) {
  const statestest::Gauge u = statestest::randomGauge(71);
  const LatticePropagator q1 = hadrontest::randomProp(72), q2 = hadrontest::randomProp(73);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(74),
                                h = hadrontest::constantSU3(75);
  const statestest::Gauge v = gaugetest::gaugeTransformed(u, g);
  // Two decay directions of different extent, 8 and 4, catch code that assumes time is the last
  // direction.
  for (int j : {3, 1}) {
    const SftMom phases(0, false, j);
    const int L = ZAM::Layout::lattSize()[j];
    for (int n : {2, 3, 4}) {
      // A source at slice 5 of 8 makes the correlator wrap round the lattice; the run with j = 1
      // starts at 0.
      const int t0 = j == 3 ? 5 : 0;
      long sums = 0;
      const Currents c = currents(u, q1, q2, phases, t0, n, &sums);
      // One global sum must serve all the rows, whatever n is.
      EXPECT_EQ(sums, 1);
      EXPECT_EQ(c.num_vec_cur, n);
      ASSERT_EQ(c.vector.size(), size_t(3 * n));
      ASSERT_EQ(c.axial.size(), 2u);
      const auto ref = currentsByExpressions(u, q1, q2, phases, n);
      const Currents moved = currents(v, hadrontest::transformed(q1, g, h),
                                      hadrontest::transformed(q2, g, h), phases, t0, n);
      for (int r = 0; r < 3 * n + 2; ++r) {
        const std::vector<double>& got = r < 3 * n ? c.vector[r] : c.axial[r - 3 * n];
        const std::vector<double>& mv = r < 3 * n ? moved.vector[r] : moved.axial[r - 3 * n];
        ASSERT_EQ(got.size(), size_t(L));
        for (int k = 0; k < L; ++k) {
          // The reference is in natural slice order and the result starts at the source: with t0 =
          // 5 and L = 8, k = 0 reads slice 5 and k = 3 reads slice 0.
          const double want = ref[r][(k + t0) % L];
          // Adding 1 keeps the tolerance from vanishing when the expected value is near zero; for
          // large values it acts as a relative bound.
          EXPECT_NEAR(got[k], want, 1e-11 * (std::fabs(want) + 1)) << j << " " << n << " " << r;
          EXPECT_NEAR(mv[k], got[k], 1e-10 * (std::fabs(want) + 1)) << j << " " << n << " " << r;
        }
      }
    }
  }
}

}  // namespace
