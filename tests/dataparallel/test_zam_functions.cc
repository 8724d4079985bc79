// The value each builder's node gives at every site, against word-level
// arithmetic or the site functions of the same name, and the rewritten
// nodes against the expressions they replace.
#include <gtest/gtest.h>

#include <cmath>

#include "expr_test_util.h"

using namespace ZAM;
using namespace expr_test;

namespace {

// Each test gets a new fixture whose operand fields are filled with ten different seeds, so
// nothing one test stores reaches the next. The tests share a pattern: assign an expression to a
// result field, which evaluates it over the lattice, then have a lambda compute the expected value
// of site i from the operands' elements. allSites takes no tolerance and serves where both sides
// do the same arithmetic; nearAllSites takes one and serves where the order of the sums may
// differ.
class ExprFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    fill(u, 1);
    fill(v, 2);
    fill(psi, 3);
    fill(chi, 4);
    fill(x, 5);
    fill(y, 6);
    fill(z, 7);
    fill(p, 8);
    fill(q, 9);
    fill(k, 10);
  }
  LatticeColorMatrix u, v;
  LatticeFermion psi, chi;
  LatticeReal x, y;
  LatticeComplex z;
  LatticePropagator p, q;
  LatticeInteger k;
};

// The four helpers wrap plain values as site types, so that an expected value has the same type as
// a field's element.
site::Real<double> realSite(double d) {
  site::Real<double> r;
  re(r) = d;
  return r;
}
// The number pair sits two elem() levels down, whereas the bool of boolSite sits three levels
// down.
site::Complex<double> complexSite(double a, double b) {
  site::Complex<double> r;
  r.elem().elem() = RComplex<double>(a, b);
  return r;
}
site::Boolean boolSite(bool b) {
  site::Boolean r;
  r.elem().elem().elem() = b;
  return r;
}
site::Integer intSite(int n) {
  site::Integer r;
  ival(r) = n;
  return r;
}

// Every site within tol of expect(i), word by word.
template <class T, class F>
::testing::AssertionResult nearAllSites(const OLattice<T>& f, F expect, double tol) {
  // Stops at the first site that fails and reports its index and difference.
  for (int i = 0; i < sites(); ++i) {
    const double d = siteDiff(f.elem(i), expect(i));
    // Written as !(d <= tol) because a NaN difference makes every comparison false; d > tol would
    // let it pass.
    if (!(d <= tol)) return ::testing::AssertionFailure() << "site " << i << " differs by " << d;
  }
  return ::testing::AssertionSuccess();
}

// ---- Arithmetic, comparisons, logic
// ---------------------------------------------------------------
TEST_F(ExprFunctions, ArithmeticWithNumbersOnEitherSide) {
  LatticeReal r;
  // C++ groups this as (2.0 - x / 3.0) + 1.0 * y. The expected value has to use the same grouping,
  // since it is compared without a tolerance and another order could round differently.
  r = 2.0 - x / 3.0 + 1.0 * y;
  EXPECT_TRUE(allSites(
      r, [&](int i) { return realSite((2.0 - re(x.elem(i)) / 3.0) + 1.0 * re(y.elem(i))); }));
  r = -x;
  EXPECT_TRUE(allSites(r, [&](int i) { return realSite(-re(x.elem(i))); }));
  LatticeComplex c;
  c = x / z;
  EXPECT_TRUE(allSites(c, [&](int i) { return x.elem(i) / z.elem(i); }));
  LatticeInteger m;
  // Integer arithmetic with plain numbers on both sides of the field. For k = 3 this is 23 % 7 - 9
  // = 2 - 9 = -7.
  m = (k + 20) % 7 - 3 * k;
  EXPECT_TRUE(allSites(
      m, [&](int i) { return intSite((ival(k.elem(i)) + 20) % 7 - 3 * ival(k.elem(i))); }));
}

TEST_F(ExprFunctions, ComparisonsAndLogic) {
  // Each row holds a field already evaluated from its expression and a captureless lambda, which
  // converts to the function pointer. The lambda gets the site's x and y; rows that compare x with
  // a constant or with itself ignore the second argument.
  struct Case {
    const char* name;
    LatticeBoolean got;
    bool (*expect)(double, double);
  };
  // A one-value Real operand for the > row; the <= row uses a plain number instead, so both kinds
  // of scalar are compared with a field.
  Real half(0.5);
  Case cases[] = {
      {"==", LatticeBoolean(x == x), [](double a, double) { return a == a; }},
      {"!=", LatticeBoolean(x != y), [](double a, double b) { return a != b; }},
      {"<", LatticeBoolean(x < y), [](double a, double b) { return a < b; }},
      {"<=", LatticeBoolean(x <= 0.5), [](double a, double) { return a <= 0.5; }},
      {">", LatticeBoolean(x > half), [](double a, double) { return a > 0.5; }},
      {">=", LatticeBoolean(x >= y), [](double a, double b) { return a >= b; }},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(allSites(c.got, [&](int i) {
      return boolSite(c.expect(re(x.elem(i)), re(y.elem(i))));
    })) << c.name;
  // This declares two fields, a = (x < y) and b = (k > 0); the spacing only makes it look like a
  // template argument list.
  LatticeBoolean a = x<y, b = k> 0;
  LatticeBoolean both, one;
  both = a && b;
  one = a | (k == 3);
  EXPECT_TRUE(allSites(both, [&](int i) { return boolSite(bval(a.elem(i)) && bval(b.elem(i))); }));
  EXPECT_TRUE(
      allSites(one, [&](int i) { return boolSite(bval(a.elem(i)) || ival(k.elem(i)) == 3); }));
  LatticeInteger m;
  // On integers & works bit by bit, so k = 6 gives 6 & 5 = 4 and not a truth value.
  m = k & 5;
  EXPECT_TRUE(allSites(m, [&](int i) { return intSite(ival(k.elem(i)) & 5); }));
}

TEST_F(ExprFunctions, SeedOperations) {
  LatticeSeed s, t;
  // The seeds are made from an integer expression, so they vary with k.
  s = k * 97 + 1000;
  t = s;
  LatticeBoolean eq;
  eq = s == t;
  EXPECT_TRUE(allSites(eq, [&](int) { return boolSite(true); }));
  LatticeSeed w;
  // The plain 3 has to act as an Integer at every site, which is why the expected value uses
  // intSite(3); the shift by 4 below works the same way.
  w = (s * t) | 3;
  EXPECT_TRUE(allSites(w, [&](int i) { return (s.elem(i) * t.elem(i)) | intSite(3); }));
  w = s << 4;
  EXPECT_TRUE(allSites(w, [&](int i) { return s.elem(i) << intSite(4); }));
}

// ---- Products with adjoints and gamma matrices
// -------------------------------------------------------
TEST_F(ExprFunctions, AdjointProductsEqualTheUnrewrittenForms) {
  LatticeColorMatrix au, av;
  au = adj(u);  // the adjoints as fields: no rewrite can apply below
  av = adj(v);
  // Allows for rounding only: a combined adjoint product may add its terms in another order than
  // the product with a stored adjoint.
  const double tol = 1e-14;
  LatticeColorMatrix r;
  r = adj(u) * v;
  EXPECT_TRUE(nearAllSites(
      r, [&](int i) { return au.elem(i) * v.elem(i); }, tol));
  r = u * adj(v);
  EXPECT_TRUE(nearAllSites(
      r, [&](int i) { return u.elem(i) * av.elem(i); }, tol));
  // Mathematically this is adj(v * u), with the factors exchanged; the expected value multiplies
  // the two stored adjoints directly.
  r = adj(u) * adj(v);
  EXPECT_TRUE(nearAllSites(
      r, [&](int i) { return au.elem(i) * av.elem(i); }, tol));
  // The chain groups from the left, ((u * v) * adj(u)) * adj(v), and the expected value keeps that
  // grouping with the stored adjoints.
  r = u * v * adj(u) * adj(v);
  EXPECT_TRUE(nearAllSites(
      r, [&](int i) { return ((u.elem(i) * v.elem(i)) * au.elem(i)) * av.elem(i); }, tol));
  LatticeFermion f;
  f = adj(u) * psi;
  EXPECT_TRUE(nearAllSites(
      f, [&](int i) { return au.elem(i) * psi.elem(i); }, tol));
}

TEST_F(ExprFunctions, GammaProducts) {
  // Covers each index from 0 to Ns * Ns - 1. A propagator is multiplied from both sides, because
  // the left product acts on its row spin and the right product on its column spin.
  for (int n = 0; n < Ns * Ns; ++n) {
    LatticeFermion f;
    f = Gamma(n) * psi;
    EXPECT_TRUE(allSites(f, [&](int i) { return Gamma(n) * psi.elem(i); })) << n;
    LatticePropagator a, b;
    a = Gamma(n) * p;
    b = p * Gamma(n);
    EXPECT_TRUE(allSites(a, [&](int i) { return Gamma(n) * p.elem(i); })) << n;
    EXPECT_TRUE(allSites(b, [&](int i) { return p.elem(i) * Gamma(n); })) << n;
  }
  // gamma_5 is diag(1, 1, -1, -1), as a constant and as Gamma(15).
  LatticeFermion g5, g15;
  g5 = GammaConst<4, 15>() * psi;
  g15 = Gamma(15) * psi;
  EXPECT_TRUE(allSites(g5, [&](int i) {
    site::Fermion<double> e = psi.elem(i);
    e.elem(2) = -e.elem(2);
    e.elem(3) = -e.elem(3);
    return e;
  }));
  // g5 has just been checked against the sign flips, so equality here carries that result over to
  // the matrix chosen at run time.
  EXPECT_TRUE(allSites(g15, [&](int i) { return g5.elem(i); }));
  // A gamma matrix times a spin matrix of a colour matrix and a spin matrix.
  SpinMatrix one(1.0);
  // The unit spin matrix turns u into a propagator with u in each diagonal spin block and zero
  // elsewhere. The left operand of the outer product is thus fixed at compile time only in type:
  // Gamma(6) multiplies an unevaluated expression, not a stored field.
  LatticePropagator up;
  up = Gamma(6) * (u * one);
  EXPECT_TRUE(allSites(up, [&](int i) { return Gamma(6) * (u.elem(i) * one.elem()); }));
}

// ---- Adjoints, transposes, complex parts
// -------------------------------------------------------------------
TEST_F(ExprFunctions, ConjugatesTransposesAndParts) {
  LatticeColorMatrix r;
  r = conj(u);
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    // The 18 words are nine (re, im) pairs, so the odd ones are the imaginary parts. Conjugation
    // flips their signs and leaves the elements in place.
    for (int w = 1; w < 18; w += 2) words(e)[w] = -words(e)[w];
    return e;
  }));
  r = transpose(u);
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::ColorMatrix<double> e;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) e.elem().elem(a, b) = u.elem(i).elem().elem(b, a);
    return e;
  }));
  r = adj(u);
  EXPECT_TRUE(allSites(r, [&](int i) {
    site::ColorMatrix<double> e;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        // Reads row b, column a, then negates the imaginary part: element (0, 1) of the adjoint is
        // the conjugate of u's element (1, 0).
        const RComplex<double>& w = u.elem(i).elem().elem(b, a);
        e.elem().elem(a, b) = RComplex<double>(w.real(), -w.imag());
      }
    return e;
  }));
  LatticePropagator t;
  // Only the spin indices are exchanged. Each colour matrix is copied whole, without being
  // transposed itself.
  t = transposeSpin(p);
  EXPECT_TRUE(allSites(t, [&](int i) {
    site::Propagator<double> e;
    for (int s = 0; s < 4; ++s)
      for (int s2 = 0; s2 < 4; ++s2) e.elem(s, s2) = p.elem(i).elem(s2, s);
    return e;
  }));
  LatticeReal a, b;
  a = real(z);
  b = imag(z * 2.0);
  EXPECT_TRUE(allSites(a, [&](int i) { return realSite(cval(z.elem(i)).real()); }));
  EXPECT_TRUE(allSites(b, [&](int i) { return realSite(cval(z.elem(i)).imag() * 2.0); }));
  LatticeComplex c;
  c = cmplx(x, y * 2.0);
  EXPECT_TRUE(allSites(c, [&](int i) { return complexSite(re(x.elem(i)), re(y.elem(i)) * 2.0); }));
  // A plain number fills the real slot, so every site has the same real part and takes its
  // imaginary part from x.
  c = cmplx(1.5, x);
  EXPECT_TRUE(allSites(c, [&](int i) { return complexSite(1.5, re(x.elem(i))); }));
  // i(a + ib) = -b + ia, so 3 + 4i becomes -4 + 3i; timesMinusI below gives 4 - 3i.
  c = timesI(z);
  EXPECT_TRUE(allSites(
      c, [&](int i) { return complexSite(-cval(z.elem(i)).imag(), cval(z.elem(i)).real()); }));
  c = timesMinusI(z);
  EXPECT_TRUE(allSites(
      c, [&](int i) { return complexSite(cval(z.elem(i)).imag(), -cval(z.elem(i)).real()); }));
}

// ---- Traces
// ---------------------------------------------------------------------------------------------
TEST_F(ExprFunctions, Traces) {
  LatticeComplex t;
  t = trace(u);
  EXPECT_TRUE(allSites(t, [&](int i) {
    const auto& m = u.elem(i).elem();
    // The diagonal is added in the order 0, 1, 2. The comparison has no tolerance, so this order
    // matters.
    return complexSite(m.elem(0, 0).real() + m.elem(1, 1).real() + m.elem(2, 2).real(),
                       m.elem(0, 0).imag() + m.elem(1, 1).imag() + m.elem(2, 2).imag());
  }));
  LatticeComplex tp;
  tp = trace(p);
  LatticeSpinMatrix tc;
  tc = traceColor(p);
  LatticeColorMatrix ts;
  ts = traceSpin(p);
  // Both partial traces lead to the full trace.
  LatticeComplex t1, t2;
  // The full trace and the two partial routes add the same 12 diagonal entries in different
  // orders, hence the tolerance.
  t1 = trace(tc);
  t2 = trace(ts);
  EXPECT_TRUE(nearAllSites(
      t1, [&](int i) { return tp.elem(i); }, 1e-14));
  EXPECT_TRUE(nearAllSites(
      t2, [&](int i) { return tp.elem(i); }, 1e-14));
  EXPECT_TRUE(allSites(ts, [&](int i) {
    site::ColorMatrix<double> e;
    // Starts from spin block (0, 0) and adds blocks 1 to 3 in turn, leaving a colour matrix.
    e.elem() = p.elem(i).elem(0, 0);
    for (int s = 1; s < 4; ++s) e.elem() += p.elem(i).elem(s, s);
    return e;
  }));
}

TEST_F(ExprFunctions, TracesOfProductsEqualTracesOfTheProducts) {
  const double tol = 1e-13;
  LatticeColorMatrix uv;
  // Storing the product first makes the reference a true trace of a finished matrix, independent
  // of how trace(u * v) is evaluated as one expression.
  uv = u * v;
  LatticeComplex a;
  a = trace(u * v);
  EXPECT_TRUE(nearAllSites(
      a, [&](int i) { return trace(uv.elem(i)); }, tol));
  LatticeReal r, rr;
  r = real(trace(u * v));
  EXPECT_TRUE(nearAllSites(
      r, [&](int i) { return real(trace(uv.elem(i))); }, tol));
  // There is no product under this trace, so the result is compared without a tolerance.
  rr = real(trace(u));
  EXPECT_TRUE(allSites(rr, [&](int i) { return real(trace(u.elem(i))); }));
  LatticePropagator pq;
  pq = p * q;
  LatticeSpinMatrix sc;
  sc = traceColor(p * q);
  EXPECT_TRUE(nearAllSites(
      sc, [&](int i) { return traceColor(pq.elem(i)); }, tol));
  LatticeColorMatrix ss;
  ss = traceSpin(p * q);
  EXPECT_TRUE(nearAllSites(
      ss, [&](int i) { return traceSpin(pq.elem(i)); }, tol));
  LatticePropagator op;
  // The stored outer product serves twice: as the reference for the spin trace below, and for the
  // check of a single element in the loop.
  op = outerProduct(psi, chi);
  LatticeColorMatrix so;
  so = traceSpin(outerProduct(psi, chi));
  EXPECT_TRUE(nearAllSites(
      so, [&](int i) { return traceSpin(op.elem(i)); }, tol));
  // Element (i, j) of the outer product: a[s][i] conj(b[t][j]).
  for (int i = 0; i < sites(); ++i) {
    // Spin 1, colour 2 of psi and spin 3, colour 0 of chi belong to spin element (1, 3), colour
    // element (2, 0). The row and column indices differ, so exchanging them would pick another
    // element.
    const RComplex<double>& a0 = psi.elem(i).elem(1).elem(2);
    const RComplex<double>& b0 = chi.elem(i).elem(3).elem(0);
    const RComplex<double> e = a0 * conj(b0);
    ASSERT_EQ(op.elem(i).elem(1, 3).elem(2, 0).real(), e.real());
    ASSERT_EQ(op.elem(i).elem(1, 3).elem(2, 0).imag(), e.imag());
  }
}

// ---- Norms and inner products
// ---------------------------------------------------------------------------
TEST_F(ExprFunctions, LocalNormsAndInnerProducts) {
  LatticeReal n;
  n = localNorm2(psi);
  EXPECT_TRUE(nearAllSites(
      n,
      [&](int i) {
        double s = 0;
        // The 24 words are 4 spins times 3 colours times 2 parts; the sum of their squares is the
        // site's norm.
        for (int w = 0; w < 24; ++w) s += words(psi.elem(i))[w] * words(psi.elem(i))[w];
        return realSite(s);
      },
      1e-14));
  LatticeComplex ip;
  ip = localInnerProduct(psi, chi);
  EXPECT_TRUE(nearAllSites(
      ip,
      [&](int i) {
        double a = 0, b = 0;
        for (int w = 0; w < 24; w += 2) {
          const double xr = words(psi.elem(i))[w], xi = words(psi.elem(i))[w + 1];
          const double yr = words(chi.elem(i))[w], yi = words(chi.elem(i))[w + 1];
          // This is the sum of conj(x) * y, so the first argument is the conjugated one. For x = i
          // and y = 1 it gives a = 0 and b = 0 * 0 - 1 * 1 = -1, which is conj(i) = -i.
          a += xr * yr + xi * yi;
          b += xr * yi - xi * yr;
        }
        return complexSite(a, b);
      },
      1e-14));
  // trace(adj(p) * q) is the local inner product, its real part the real one.
  LatticeComplex t, l;
  t = trace(adj(p) * q);
  l = localInnerProduct(p, q);
  // No tolerance here: the trace has to give the inner product's own rounding, not just a close
  // value.
  EXPECT_TRUE(allSites(t, [&](int i) { return l.elem(i); }));
  LatticePropagator apq;
  apq = adj(p) * q;
  LatticeComplex direct;
  direct = trace(apq);  // the trace of the product formed first
  EXPECT_TRUE(nearAllSites(
      t, [&](int i) { return direct.elem(i); }, 1e-13));
  LatticeReal rt, lr;
  rt = real(trace(adj(p) * q));
  lr = localInnerProductReal(p, q);
  EXPECT_TRUE(allSites(rt, [&](int i) { return lr.elem(i); }));
  LatticeReal rl;
  rl = real(localInnerProduct(psi, chi));
  // The real part taken from the expression must equal the real part of the complex result stored
  // earlier.
  EXPECT_TRUE(allSites(rl, [&](int i) { return realSite(cval(ip.elem(i)).real()); }));
}

// ---- Mathematical functions
// ------------------------------------------------------------------------------
TEST_F(ExprFunctions, MathematicalFunctions) {
  // f gets the site's x, not the argument the function was applied to, so the sqrt and pow rows
  // rebuild fabs(x) + 0.1 themselves and the floor row repeats the factor 4. For x = -0.3 that row
  // gives floor(-1.2) = -2. The acos row needs x within [-1, 1], since std::acos gives NaN outside
  // it.
  struct Case {
    const char* name;
    LatticeReal got;
    double (*f)(double);
  };
  LatticeReal a;
  a = fabs(x) + 0.1;  // positive arguments
  Case cases[] = {
      {"sqrt", LatticeReal(sqrt(a)), [](double t) { return std::sqrt(std::fabs(t) + 0.1); }},
      {"cos", LatticeReal(cos(x)), [](double t) { return std::cos(t); }},
      {"sin", LatticeReal(sin(x)), [](double t) { return std::sin(t); }},
      {"exp", LatticeReal(exp(x)), [](double t) { return std::exp(t); }},
      {"fabs", LatticeReal(fabs(x)), [](double t) { return std::fabs(t); }},
      {"floor", LatticeReal(floor(x * 4.0)), [](double t) { return std::floor(t * 4.0); }},
      {"acos", LatticeReal(acos(x)), [](double t) { return std::acos(t); }},
      {"pow", LatticeReal(pow(a, 1.5)), [](double t) { return std::pow(std::fabs(t) + 0.1, 1.5); }},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(allSites(c.got, [&](int i) { return realSite(c.f(re(x.elem(i)))); })) << c.name;
  LatticeReal t;
  // Multiplying by 1.0 and adding 0.0 make both arguments expressions instead of plain fields
  // while leaving the numbers as they are.
  t = atan2(x * 1.0, y + 0.0);
  EXPECT_TRUE(
      allSites(t, [&](int i) { return realSite(std::atan2(re(x.elem(i)), re(y.elem(i)))); }));
  Real r(2.0);
  // The same functions on one-value containers, with no lattice involved: sqrt(2) times 8.
  Real s = sqrt(r) * pow(r, 3.0);
  EXPECT_EQ(re(s.elem()), std::sqrt(2.0) * std::pow(2.0, 3.0));
}

// ---- Components, contractions, projections
// ---------------------------------------------------------------
TEST_F(ExprFunctions, Peeks) {
  LatticeComplex e;
  // Row 1, column 2 is off the diagonal, so a peek with exchanged indices would read a different
  // element.
  e = peekColor(u, 1, 2);
  EXPECT_TRUE(allSites(e, [&](int i) {
    site::Complex<double> c;
    c.elem().elem() = u.elem(i).elem().elem(1, 2);
    return c;
  }));
  LatticeColorVector cv;
  // The two peeks in turn, spin 2 and then colour 1, must reach the same number as indexing psi
  // directly.
  cv = peekSpin(psi, 2);
  LatticeComplex c2;
  c2 = peekColor(cv, 1);
  EXPECT_TRUE(allSites(c2, [&](int i) {
    site::Complex<double> c;
    c.elem().elem() = psi.elem(i).elem(2).elem(1);
    return c;
  }));
  LatticeColorMatrix m;
  m = peekSpin(p, 2, 3);
  EXPECT_TRUE(allSites(m, [&](int i) {
    site::ColorMatrix<double> c;
    c.elem() = p.elem(i).elem(2, 3);
    return c;
  }));
  ColorMatrix one(1.0);
  Complex d = peekColor(one, 1, 1);
  EXPECT_EQ(cval(d.elem()).real(), 1.0);
}

TEST_F(ExprFunctions, ColourContractions) {
  // Unit vectors: eps(0, 1, 2) = +1, and exchanging two arguments flips it.
  LatticeColorVector e0, e1, e2;
  // Each vector is cleared first, because the poke sets a single colour component and the other
  // two have to be zero.
  e0 = zero;
  e1 = zero;
  e2 = zero;
  Complex c1 = cmplx(Real(1.0), Real(0.0));
  pokeColor(e0, c1, 0);
  pokeColor(e1, c1, 1);
  pokeColor(e2, c1, 2);
  LatticeComplex c;
  c = colorContract(e0, e1, e2);
  EXPECT_TRUE(allSites(c, [&](int) { return complexSite(1.0, 0.0); }));
  c = colorContract(e1, e0, e2);
  EXPECT_TRUE(allSites(c, [&](int) { return complexSite(-1.0, 0.0); }));
  LatticeColorMatrix one(1.0);
  // For three unit matrices the contraction is the sum of eps(a, b, c) squared. The six
  // permutations of (0, 1, 2) give 1 each, hence 6.
  c = colorContract(one, one, one);
  EXPECT_TRUE(allSites(c, [&](int) { return complexSite(6.0, 0.0); }));
  // The factors of 1.0 and the sum pass expressions as all three arguments without changing the
  // values of u and v.
  c = colorContract(u * 1.0, v * 1.0, u + v);
  EXPECT_TRUE(allSites(
      c, [&](int i) { return colorContract(u.elem(i), v.elem(i), u.elem(i) + v.elem(i)); }));
  LatticePropagator r;
  // The reference for the quark contractions is the site function of the same name, given the same
  // arguments in the same order.
  r = quarkContract12(p, q);
  EXPECT_TRUE(allSites(r, [&](int i) { return quarkContract12(p.elem(i), q.elem(i)); }));
  r = quarkContract13(p, q * 2.0);
  EXPECT_TRUE(
      allSites(r, [&](int i) { return quarkContract13(p.elem(i), q.elem(i) * realSite(2.0)); }));
  r = quarkContract14(p, q);
  EXPECT_TRUE(allSites(r, [&](int i) { return quarkContract14(p.elem(i), q.elem(i)); }));
  r = quarkContract24(q, p);
  EXPECT_TRUE(allSites(r, [&](int i) { return quarkContract24(q.elem(i), p.elem(i)); }));
}

TEST_F(ExprFunctions, ChiralProjections) {
  LatticeFermion plus, minus;
  plus = chiralProjectPlus(psi);
  minus = chiralProjectMinus(psi);
  LatticeFermion sum;
  sum = plus + minus;
  // Each component survives in just one of the projections and is zero in the other, so the sum
  // gives psi back without rounding.
  EXPECT_TRUE(allSites(sum, [&](int i) { return psi.elem(i); }));
  LatticeFermion g5;
  g5 = GammaConst<4, 15>() * psi;
  LatticeFermion half;
  // Exact as well: the upper components give 0.5 * (a + a) = a and the lower ones 0.5 * (a - a) =
  // 0.
  half = 0.5 * (psi + g5);  // (1 + gamma_5) / 2
  EXPECT_TRUE(allSites(plus, [&](int i) { return half.elem(i); }));
  LatticePropagator pm;
  pm = chiralProjectMinus(p);
  // The projection acts on the row spin. In column 1, rows 0 and 1 must be zero and rows 2 and 3
  // must be p's own colour matrices.
  for (int i = 0; i < sites(); ++i)
    for (int s = 0; s < 4; ++s)
      ASSERT_TRUE(sameSite(pm.elem(i).elem(s, 1),
                           s < 2 ? site::ColorMatrix<double>(zero).elem() : p.elem(i).elem(s, 1)));
}

}  // namespace
