// Real and boolean field forms: every assignment to a LatticeReal or a
// LatticeBoolean that the exponentials, boundary conditions, sources and
// correlators write, with the rules particular to these site types:
// integers meet reals only where the tree nests them (integer arithmetic
// before conversion), comparisons with a not-a-number are false, where()
// never lets the branch it does not choose into the result, booleans are
// one byte holding 0 or 1. Also the zeroing of a subset view.
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

// Holds expressions with a real or boolean destination, and the zeroing of subset views, against
// plain double, int and bool arithmetic at each site. SetUp gives the operands their values and
// the short accessors read single sites back as built-in types. The first three tests collect
// forms with their references in rows for runForms; the last three build special fields, with
// zeros or not-a-numbers at chosen sites, and check them in loops of their own. Those tests change
// copies, so the operands that the references read stay as SetUp left them.
class RealForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The six fields get seeds 40 to 45, apart from the seeds 1 to 9 used below, so no two real
    // fields share a seed.
    for (int k = 0; k < 6; ++k) fill(r[k], 40 + k);
    fill(P1, 1);
    fill(P2, 2);
    fill(U, 3);
    fill(U1, 4);
    fill(U2, 5);
    fill(b, 6);
    fill(b1, 7);
    fill(b2, 8);
    fill(r0, 9);
    // 0.8125 is 13/16, -1.375 is -11/8 and 2.25 is 9/4, all exact in binary, so the references
    // compute with the very numbers that are stored.
    a = 0.8125;
    a1 = -1.375;
    a2 = 2.25;
    // With t1 true and t2 false, where(cond, t1, t2) is the condition itself. The references for
    // the &= forms are written on that assumption and would be wrong for other values.
    t1 = true;
    t2 = false;
    // d is the coordinate in direction 3, while d1 and d2 are those in directions 0 and 1. Row
    // names write d == m for a condition that selects one slice.
    d = Layout::latticeCoordinate(3);
    d1 = Layout::latticeCoordinate(0);
    d2 = Layout::latticeCoordinate(1);
  }
  double R(int k, int i) const { return dOf(r[k].elem(i)); }
  int I(const LatticeInteger& x, int i) const { return ival(x.elem(i)); }
  bool Bv(const LatticeBoolean& x, int i) const { return bval(x.elem(i)); }
  CP p(const LatticePropagator& x, int i) const { return toC<144>(x.elem(i)); }
  CM m(const LatticeColorMatrix& x, int i) const { return toC<9>(x.elem(i)); }
  static double old(const RSite& x) { return dOf(x); }

  // Row names count these fields from 1, so "r1" in a name is r[0] and "r2" is r[1]. r0 is a
  // separate field, the starting value given to runForms, and not r[0].
  LatticeReal r[6], r0;
  LatticePropagator P1, P2;
  LatticeColorMatrix U, U1, U2;
  LatticeBoolean b, b1, b2;
  LatticeInteger d, d1, d2;
  Real a, a1, a2;
  Boolean t1, t2;
};

// The reference gets the old destination site as its second argument; forms with += and -= read it
// through old, and plain assignments ignore it.
TEST_F(RealForms, RealDestinationFormsGiveTheirSiteValues) {
  typedef FormCase<RSite> Row;
  const int g = 6, g1 = 13, g2 = 2;
  const double A = dOf(a), A1 = dOf(a1), A2 = dOf(a2);
  const double tol = 1e-13;  // forms with 3 x 3 colour products
  auto rs = [](double v) { return rsite(v); };
  std::vector<Row> rows = {
      {"localInnerProductReal(P1, P2)", [&](LatticeReal& x) { x = localInnerProductReal(P1, P2); },
       [&](int i, const RSite&) { return rs(liprP(p(P1, i), p(P2, i))); }},
      {"+= localInnerProductReal(P1, P2)",
       [&](LatticeReal& x) { x += localInnerProductReal(P1, P2); },
       [&](int i, const RSite& o) { return rs(old(o) + liprP(p(P1, i), p(P2, i))); }},
      {"+= r1", [&](LatticeReal& x) { x += r[0]; },
       [&](int i, const RSite& o) { return rs(old(o) + R(0, i)); }},
      {"-= localInnerProductReal((G1 (U P1)) G2, P2)",
       [&](LatticeReal& x) { x -= localInnerProductReal((Gamma(g1) * (U * P1)) * Gamma(g2), P2); },
       [&](int i, const RSite& o) {
         // Follows the form from the inside: U times P1, then G1 from the left, then G2 from the
         // right. Only the finished left factor enters the inner product, which is then subtracted
         // from the old value.
         const CP l = pmulS(smulP(gammaN(g1), colourTimesP(m(U, i), p(P1, i))), gammaN(g2));
         return rs(old(o) - liprP(l, p(P2, i)));
       },
       tol},
      {"-localInnerProductReal(P1, P2)", [&](LatticeReal& x) { x = -localInnerProductReal(P1, P2); },
       [&](int i, const RSite&) { return rs(-liprP(p(P1, i), p(P2, i))); }},
      {"real(trace(((adj(P1) G1) P2) G2))",
       [&](LatticeReal& x) { x = real(trace(((adj(P1) * Gamma(g1)) * P2) * Gamma(g2))); },
       [&](int i, const RSite&) {
         // The trace is complex, and the real part is taken at the very end, after all the
         // products and the sum over the diagonal.
         const CP l = pmulS(pmul(pmulS(padj(p(P1, i)), gammaN(g1)), p(P2, i)), gammaN(g2));
         return rs(traceP(l).re);
       },
       tol},
      {"real(trace((((adj(P1) G1) U) P2) G2))",
       [&](LatticeReal& x) { x = real(trace((((adj(P1) * Gamma(g1)) * U) * P2) * Gamma(g2))); },
       [&](int i, const RSite&) {
         CP l = pmulS(padj(p(P1, i)), gammaN(g1));
         // U carries no spin index, so multiplying by it from the right means multiplying each of
         // the 16 colour blocks of l by U, block by block. This has to come before the product
         // with P2.
         for (int s = 0; s < 4; ++s)
           for (int t = 0; t < 4; ++t) setPspin(l, s, t, cmm(pspin(l, s, t), m(U, i)));
         return rs(traceP(pmulS(pmul(l, p(P2, i)), gammaN(g2))).re);
       },
       tol},
      {"localInnerProductReal(P1, G P2)",
       [&](LatticeReal& x) { x = localInnerProductReal(P1, Gamma(g) * P2); },
       [&](int i, const RSite&) { return rs(liprP(p(P1, i), smulP(gammaN(g), p(P2, i)))); }},
      {"-localInnerProductReal(P1, G P2)",
       [&](LatticeReal& x) { x = -localInnerProductReal(P1, Gamma(g) * P2); },
       [&](int i, const RSite&) { return rs(-liprP(p(P1, i), smulP(gammaN(g), p(P2, i)))); }},
      {"-= where(d == m, r1, r2)", [&](LatticeReal& x) { x -= where(d == 1, r[0], r[1]); },
       [&](int i, const RSite& o) { return rs(old(o) - (I(d, i) == 1 ? R(0, i) : R(1, i))); }},
      {"+= where(d == m, r1, r2)", [&](LatticeReal& x) { x += where(d == 3, r[0], r[1]); },
       [&](int i, const RSite& o) { return rs(old(o) + (I(d, i) == 3 ? R(0, i) : R(1, i))); }},
      {"a d", [&](LatticeReal& x) { x = a * d; },
       [&](int i, const RSite&) { return rs(A * double(I(d, i))); }},
      {"cos(d a)", [&](LatticeReal& x) { x = cos(d * a); },
       [&](int i, const RSite&) { return rs(std::cos(double(I(d, i)) * A)); }},
      {"+= d a", [&](LatticeReal& x) { x += d * a; },
       [&](int i, const RSite& o) { return rs(old(o) + double(I(d, i)) * A); }},
      {"+= (((d - m1) m2) a1) / a2", [&](LatticeReal& x) { x += (((d - 2) * 3) * a1) / a2; },
       [&](int i, const RSite& o) {
         // The whole bracket is computed in int. On slice 0 it is (0 - 2) * 3 = -6, on slice 2 it
         // is 0, and on slice 3 it is 3.
         const int n = (I(d, i) - 2) * 3;  // in integers, negative below the slice
         // The product comes before the division, as in the form: on slice 0 the increment is (-6
         // * -1.375) / 2.25 = 8.25 / 2.25. Dividing A1 by A2 first could round differently.
         return rs(old(o) + (double(n) * A1) / A2);
       }},
      {"-= r1", [&](LatticeReal& x) { x -= r[0]; },
       [&](int i, const RSite& o) { return rs(old(o) - R(0, i)); }},
      {"r1 r2", [&](LatticeReal& x) { x = r[0] * r[1]; },
       [&](int i, const RSite&) { return rs(R(0, i) * R(1, i)); }},
      {"= a", [&](LatticeReal& x) { x = a; }, [&](int, const RSite&) { return rs(A); }},
      {"a r1", [&](LatticeReal& x) { x = a * r[0]; },
       [&](int i, const RSite&) { return rs(A * R(0, i)); }},
      {"(-a) real(trace(U))", [&](LatticeReal& x) { x = (-a) * real(trace(U)); },
       [&](int i, const RSite&) {
         const CM u = m(U, i);
         // Entries 0, 4 and 8 are the diagonal of the 3 x 3 matrix. The parentheses fix the order
         // of the additions, and with it the rounding, and the minus sign goes on the scalar
         // first, as in the form.
         return rs((-A) * ((u[0].re + u[4].re) + u[8].re));
       }},
      {"(-imag(trace(U))) / a", [&](LatticeReal& x) { x = (-imag(trace(U))) / a; },
       [&](int i, const RSite&) { return rs((-ctrace(m(U, i)).im) / A); }},
      {"fabs(r1)", [&](LatticeReal& x) { x = fabs(r[0]); },
       [&](int i, const RSite&) { return rs(std::fabs(R(0, i))); }},
      {"acos(r1 / r2)", [&](LatticeReal& x) { x = acos(r[0] / r[1]); },
       [&](int i, const RSite&) { return rs(std::acos(R(0, i) / R(1, i))); }},
      {"where(b, (k r1) - r2, a)", [&](LatticeReal& x) { x = where(b, (2.5 * r[0]) - r[1], a); },
       [&](int i, const RSite&) { return rs(Bv(b, i) ? (2.5 * R(0, i)) - R(1, i) : A); }},
      {"where(b, r1 / r2, k1 - (k2 r3) (k3 - (k4 r4) (k5 - k6 r5)))",
       [&](LatticeReal& x) {
         x = where(b, r[0] / r[1],
                   1.0 - (0.5 * r[2]) * (0.25 - (1.5 * r[3]) * (3.0 - 0.125 * r[4])));
       },
       [&](int i, const RSite&) {
         // The constants and parentheses repeat the form exactly, because moving a factor into
         // another bracket could change the last bit. The fields r[2] to r[4] are used only where
         // b is false.
         return rs(Bv(b, i) ? R(0, i) / R(1, i)
                            : 1.0 - (0.5 * R(2, i)) * (0.25 - (1.5 * R(3, i)) * (3.0 - 0.125 * R(4, i))));
       }},
      {"real(k traceMultiply(U1, U2))",
       [&](LatticeReal& x) { x = real(0.375 * traceMultiply(U1, U2)); },
       [&](int i, const RSite&) { return rs((0.375 * ctraceMul(m(U1, i), m(U2, i))).re); }},
      {"real(k trace(U))", [&](LatticeReal& x) { x = real(0.375 * trace(U)); },
       [&](int i, const RSite&) { return rs((0.375 * ctrace(m(U, i))).re); }},
      {"k1 pow(r1 / k2, k3)", [&](LatticeReal& x) { x = 1.5 * pow(r[0] / 0.75, 3.0); },
       [&](int i, const RSite&) { return rs(1.5 * std::pow(R(0, i) / 0.75, 3.0)); }},
      {"sqrt(r1 / k1) cos(r2 / k2)", [&](LatticeReal& x) { x = sqrt(r[0] / 3.0) * cos(r[1] / 7.0); },
       [&](int i, const RSite&) { return rs(std::sqrt(R(0, i) / 3.0) * std::cos(R(1, i) / 7.0)); }},
      {"sqrt(r1) sin(r2 / k)", [&](LatticeReal& x) { x = sqrt(r[0]) * sin(r[1] / 3.0); },
       [&](int i, const RSite&) { return rs(std::sqrt(R(0, i)) * std::sin(R(1, i) / 3.0)); }},
  };
  runForms(rows, r0);
}

TEST_F(RealForms, BooleanDestinationFormsGiveTheirSiteValues) {
  typedef FormCase<BSite> Row;
  LatticeBoolean b0;
  // Only the &= row depends on these values; the other forms overwrite whatever the destination
  // held.
  fill(b0, 21);
  auto bs = [](bool v) { return BSite(v); };
  // In the &= row the right-hand side amounts to d == 1, so a site ends up true only if it was
  // true before and lies on slice 1.
  std::vector<Row> rows = {
      {"b1 & (d == m)", [&](LatticeBoolean& x) { x = b1 & (d == 2); },
       [&](int i, const BSite&) { return bs(Bv(b1, i) && I(d, i) == 2); }},
      {"b1 | b2", [&](LatticeBoolean& x) { x = b1 | b2; },
       [&](int i, const BSite&) { return bs(Bv(b1, i) || Bv(b2, i)); }},
      {"&= where(d == m, t1, t2)", [&](LatticeBoolean& x) { x &= where(d == 1, t1, t2); },
       [&](int i, const BSite& o) { return bs(bval(o) && I(d, i) == 1); }},
      {"where((d1 >= m1) && (d2 <= m2), q1, q2)",
       [&](LatticeBoolean& x) { x = where((d1 >= 1) && (d2 <= 2), true, false); },
       [&](int i, const BSite&) { return bs(I(d1, i) >= 1 && I(d2, i) <= 2); }},
      {"r < k", [&](LatticeBoolean& x) { x = r[0] < 0.25; },
       [&](int i, const BSite&) { return bs(R(0, i) < 0.25); }},
      {"r > k", [&](LatticeBoolean& x) { x = r[0] > 0.25; },
       [&](int i, const BSite&) { return bs(R(0, i) > 0.25); }},
      {"fabs(r) > k", [&](LatticeBoolean& x) { x = fabs(r[0]) > 0.5; },
       [&](int i, const BSite&) { return bs(std::fabs(R(0, i)) > 0.5); }},
  };
  // kBits: the byte of every site must be the 0 or 1 of the reference.
  runForms(rows, b0);
}

TEST_F(RealForms, ZeroingASubsetViewTouchesOnlyItsSites) {
  LatticeColorMatrix u0;
  fill(u0, 22);
  std::vector<FormCase<MSite>> rows;
  // These rows fill in two more entries, the comparison mode and a pointer to the subset
  // concerned. cb is captured by value since the lambda outlives the loop iteration.
  for (int cb = 0; cb < 2; ++cb)
    rows.push_back({"U[rb[" + std::to_string(cb) + "]] = zero",
                    [cb](LatticeColorMatrix& x) { x[rb[cb]] = zero; },
                    [](int, const MSite&) { return fromC<MSite>(zeroC<9>()); }, kBits, &rb[cb]});
  // The row keeps the address of part.s and its lambda refers to part, so this object must live
  // until runForms has returned.
  NodeZeroRange part(2, 7);
  rows.push_back({"on node 0 only", [&](LatticeColorMatrix& x) { x[part.s] = zero; },
                  [](int, const MSite&) { return fromC<MSite>(zeroC<9>()); }, kBits, &part.s});
  runForms(rows, u0);
}

TEST_F(RealForms, WhereKeepsTheBranchItDoesNotChooseOutOfTheResult) {
  // r1 / r2 with r2 zero where b is false: the constant there, the quotient elsewhere.
  LatticeReal den = r[1];
  for (int i = 0; i < sites(); ++i)
    if (!Bv(b, i)) den.elem(i) = rsite(0.0);
  // Where b is false the quotient has a zero denominator and is infinite or not a number. A
  // where() that multiplied both branches by 0 or 1 and added them would let it through, because 0
  // times infinity is not a number.
  LatticeReal x = where(b, r[0] / den, 0.5);
  for (int i = 0; i < sites(); ++i) {
    const double want = Bv(b, i) ? R(0, i) / dOf(den.elem(i)) : 0.5;
    ASSERT_EQ(std::memcmp(&x.elem(i), &want, sizeof(double)), 0) << "site " << i;
  }
  // An arc cosine out of range and a square root of a negative number in
  // the branch not chosen.
  LatticeReal big = 3.0, neg = -4.0;
  LatticeBoolean no = false;
  // The arc cosine of 3 and the square root of -4 are both not a number, and so is their sum.
  // Nothing compares equal to a not-a-number, so any trace of that branch makes the check below
  // fail.
  x = where(no, acos(big) + sqrt(neg), r[2]);
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(dOf(x.elem(i)), R(2, i));
  // Both branches not a number where the mask picks the other one.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LatticeReal bad = nan;
  // The opposite direction matters too: where b is true the not-a-number is the chosen value and
  // must arrive in the result, not be replaced or filtered out.
  x = where(b, bad, r[3]);
  for (int i = 0; i < sites(); ++i) {
    if (Bv(b, i)) {
      ASSERT_TRUE(std::isnan(dOf(x.elem(i))));
    } else {
      ASSERT_EQ(dOf(x.elem(i)), R(3, i));
    }
  }
}

TEST_F(RealForms, ComparisonsWithNotANumberAreFalseAndBooleansAreZeroOrOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // q is a copy of r[0] with a not-a-number at global sites 0, 4, 8 and so on. The global index
  // keeps the pattern the same however the lattice is divided among nodes.
  LatticeReal q = r[0];
  for (int i = 0; i < sites(); ++i)
    if (globalIndex(i) % 4 == 0) q.elem(i) = rsite(nan);
  static_assert(sizeof(BSite) == 1, "a boolean site is one byte");
  // Reads the stored byte itself. Going through bool would hide a value such as 2, which merely
  // counts as true.
  auto byteOf = [](const BSite& s) {
    unsigned char c;
    std::memcpy(&c, &s, 1);
    return int(c);
  };
  // Less-than and greater-than use the same bound on purpose: at a not-a-number both must be 0, so
  // neither can be computed as the negation of the other.
  LatticeBoolean lt = q < 0.25, gt = q > 0.25, big = fabs(q) > 0.5;
  for (int i = 0; i < sites(); ++i) {
    const bool isNan = globalIndex(i) % 4 == 0;
    for (const LatticeBoolean* f : {&lt, &gt, &big}) {
      const int v = byteOf(f->elem(i));
      ASSERT_TRUE(v == 0 || v == 1) << v;
      // Only the not-a-number sites have a fixed expected value in this loop; at the others the
      // check is just that the byte is 0 or 1.
      if (isNan) {
        ASSERT_EQ(v, 0) << "site " << i;
      }
    }
  }
  // b &= where(d == m, t1, t2): 0 stays 0, and with t1 true, t2 false only
  // the slice d == m keeps its value; every byte 0 or 1.
  LatticeBoolean x = b;
  x &= where(d == 2, t1, t2);
  LatticeBoolean y = b | b1;
  LatticeBoolean w = b1 & (d == 0);
  for (int i = 0; i < sites(); ++i) {
    // The expected value is spelled as the integer 1 or 0 because it is compared with the raw byte
    // and not with a truth value.
    ASSERT_EQ(byteOf(x.elem(i)), (Bv(b, i) && I(d, i) == 2) ? 1 : 0);
    ASSERT_EQ(byteOf(y.elem(i)), (Bv(b, i) || Bv(b1, i)) ? 1 : 0);
    ASSERT_EQ(byteOf(w.elem(i)), (Bv(b1, i) && I(d, i) == 0) ? 1 : 0);
  }
}

TEST_F(RealForms, IntegerArithmeticHappensBeforeTheConversion) {
  // (d - m1) * m2 is an integer node; it meets the real a1 only at the next node.
  auto prod = (d - 2) * 3;
  // Checked at compile time: the container type of a node tells in which arithmetic it is
  // evaluated. The values below could not show this alone, since integers this small give the same
  // result when converted to double first.
  static_assert(std::is_same<decltype(prod)::Container_t, LatticeInteger>::value,
                "integer with integer stays integer");
  auto mixed = prod * a1;
  static_assert(std::is_same<decltype(mixed)::Container_t, LatticeReal>::value,
                "integer with real is real");
  LatticeInteger n = prod;
  // Starting from zero makes the += below leave just the value of the expression, which can then
  // be compared directly.
  LatticeReal x = zero;
  x += (((d - 2) * 3) * a1) / a2;
  for (int i = 0; i < sites(); ++i) {
    ASSERT_EQ(ival(n.elem(i)), (I(d, i) - 2) * 3);
    // Slices 0 and 1 give -6 and -3. Unsigned arithmetic would turn these into huge positive
    // numbers, so the sign is checked separately.
    if (I(d, i) < 2) {
      ASSERT_LT(ival(n.elem(i)), 0);
    }
    // The cast surrounds the finished integer product; a1 and a2 enter only afterwards, in the
    // order multiply, then divide.
    ASSERT_EQ(dOf(x.elem(i)), (double((I(d, i) - 2) * 3) * dOf(a1)) / dOf(a2));
  }
  // The same values on the subset of one checkerboard, the others untouched.
  LatticeReal y = r[5];
  y[rb[0]] = a * d;
  for (int i = 0; i < sites(); ++i) {
    // Membership is tested as a range with both ends included, which is right only while the sites
    // of rb[0] are numbered without gaps.
    const bool in = i >= rb[0].start() && i <= rb[0].end();
    ASSERT_EQ(dOf(y.elem(i)), in ? dOf(a) * double(I(d, i)) : R(5, i));
  }
}

}  // namespace
