// The LatticeFermion reductions over the vector kernels (contracts in
// zam_reduction.h): each runs the kernel over the contiguous range of an
// ordered subset (a subset without ordered representation falls back to
// the site sum over its table) and ends in exactly one global sum through
// Internal::globalSumArray, whose failure is fatal.
#include "zam_reduction.h"

namespace ZAM {

namespace {
// The end site is inclusive and each site counts as four vectors: sites 0 to 7 give 4 * 8 = 32.
// The empty range 0 to -1, which OrderedSet::make stores for a colour without sites, gives 0.
int colourVectors(int start, int end) { return 4 * (end - start + 1); }

// Covers this node's sites only, so a caller that wants the lattice-wide value must still sum the
// result over the nodes.
double localNorm2Range(const LatticeFermion& x, int start, int end) {
  double out = 0;
  zam_lsum2(&out, ReductionDetail::fermionRange(x, start), colourVectors(start, end));
  return out;
}

Real realResult(double v) {
  Real r;
  r.elem().elem().elem() = v;
  return r;
}

Complex complexResult(const double* v) {
  Complex c;
  c.elem().elem().elem() = RComplex<double>(v[0], v[1]);
  return c;
}
}  // namespace

Real norm2(const LatticeFermion& x) { return norm2(x, all); }

Real norm2(const LatticeFermion& x, const Subset& s) {
  // The range is usable only with an ordered representation: UnorderedSet::make stores -1 for both
  // start and end when the sites are scattered. This test must therefore come before either is
  // read.
  if (!s.hasOrderedRep()) return Real(sum(localNorm2(x), s));
  double v = localNorm2Range(x, s.start(), s.end());
  Internal::globalSumArray(&v, 1);
  return realResult(v);
}

// Adds up the local norms of all fields first, so the number of global sums stays at one however
// many fields there are. An empty array still joins that sum, with 0, which keeps the nodes in
// step.
Real norm2(const multi1d<LatticeFermion>& xs, const OrderedSubset& s) {
  const int end = s.end();
  double total = 0;
  for (int k = 0; k < xs.size(); ++k) total += localNorm2Range(xs[k], s.start(), end);
  Internal::globalSumArray(&total, 1);
  return realResult(total);
}

Real innerProductReal(const multi1d<LatticeFermion>& x, const multi1d<LatticeFermion>& y,
                      const OrderedSubset& s) {
  // Only a shorter second array is fatal, because the loop runs over the size of x; further fields
  // in y are ignored.
  if (y.size() < x.size())
    ZAM_error_exit("innerProductReal: second array has %d fields, the first %d", y.size(),
                   x.size());
  const int start = s.start();
  const int n = colourVectors(start, s.end());
  double total = 0;
  for (int k = 0; k < x.size(); ++k) {
    // The kernel gets a fresh output for each field, so the running total is changed only by the
    // addition below.
    double local = 0;
    zam_lcdotr(&local, ReductionDetail::fermionRange(x[k], start),
               ReductionDetail::fermionRange(y[k], start), n);
    total += local;
  }
  Internal::globalSumArray(&total, 1);
  return realResult(total);
}

Complex innerProduct(const LatticeFermion& x, const LatticeFermion& y) {
  return innerProduct(x, y, all);
}

Complex innerProduct(const LatticeFermion& x, const LatticeFermion& y, const Subset& s) {
  if (!s.hasOrderedRep()) return Complex(sum(localInnerProduct(x, y), s));
  double v[2] = {0, 0};
  zam_lcdot(&v[0], &v[1], ReductionDetail::fermionRange(x, s.start()),
            ReductionDetail::fermionRange(y, s.start()), colourVectors(s.start(), s.end()));
  // Real and imaginary parts travel together as an array of two, which saves a second global sum.
  Internal::globalSumArray(v, 2);
  return complexResult(v);
}

Real innerProductReal(const LatticeFermion& x, const LatticeFermion& y) {
  return innerProductReal(x, y, all);
}

Real innerProductReal(const LatticeFermion& x, const LatticeFermion& y, const Subset& s) {
  if (!s.hasOrderedRep()) return Real(sum(localInnerProductReal(x, y), s));
  double v = 0;
  zam_lcdotr(&v, ReductionDetail::fermionRange(x, s.start()),
             ReductionDetail::fermionRange(y, s.start()), colourVectors(s.start(), s.end()));
  Internal::globalSumArray(&v, 1);
  return realResult(v);
}

namespace {
// Writable view of the field as plain doubles. The offset is added before the cast, so start
// counts sites and not doubles.
double* fermionWords(LatticeFermion& x, int start) {
  return reinterpret_cast<double*>(x.getF() + start);
}
double realValue(const Real& a) { return a.elem().elem().elem().elem(); }
}  // namespace

// Updates z and takes its norm in one kernel call, with x and y read only. The returned value is
// this node's share: axpyNorm2 adds the global sum, and any other caller has to do the same before
// using it as a full norm.
double nodeAxpyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x,
                     const LatticeFermion& y, const OrderedSubset& s) {
  const double av = realValue(a);
  double v = 0;
  zam_vaxpy3_lsum2(fermionWords(z, s.start()), &av, ReductionDetail::fermionRange(x, s.start()),
                   ReductionDetail::fermionRange(y, s.start()), colourVectors(s.start(), s.end()),
                   &v);
  return v;
}

// The kernel writes z and leaves the local norm in v during the same call, so no second pass over
// the field is needed. Sites outside the subset's range are not passed to it.
Real axpbyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x, const Real& b,
                const LatticeFermion& y, const OrderedSubset& s) {
  const double av = realValue(a), bv = realValue(b);
  double v = 0;
  zam_vaxpby3_lsum2(fermionWords(z, s.start()), &av, ReductionDetail::fermionRange(x, s.start()),
                    &bv, ReductionDetail::fermionRange(y, s.start()),
                    colourVectors(s.start(), s.end()), &v);
  Internal::globalSumArray(&v, 1);
  return realResult(v);
}

// Unlike in axpbyNorm2, the destination r comes with a coefficient of its own, c, which is handed
// to the kernel ahead of the pair a and b.
Real axpbyAxpyNorm2(LatticeFermion& r, const Real& c, const Real& a, const LatticeFermion& x,
                    const Real& b, const LatticeFermion& y, const OrderedSubset& s) {
  const double cv = realValue(c), av = realValue(a), bv = realValue(b);
  double v = 0;
  zam_vaxpby_axpy3_lsum2(fermionWords(r, s.start()), &cv, &av,
                         ReductionDetail::fermionRange(x, s.start()), &bv,
                         ReductionDetail::fermionRange(y, s.start()),
                         colourVectors(s.start(), s.end()), &v);
  Internal::globalSumArray(&v, 1);
  return realResult(v);
}

// Leaves out the global sum, so a caller can combine several local values and reduce them
// together.
double nodeNorm2(const LatticeFermion& x, const OrderedSubset& s) {
  return localNorm2Range(x, s.start(), s.end());
}

Real axpyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x, const LatticeFermion& y,
               const OrderedSubset& s) {
  double v = nodeAxpyNorm2(z, a, x, y, s);
  Internal::globalSumArray(&v, 1);
  return realResult(v);
}

// Changes psi and p in one kernel call while r is only read. It yields no norm and does no global
// sum, so nothing here makes the nodes wait for each other.
void cgUpdate(LatticeFermion& psi, LatticeFermion& p, const Real& a, const Real& b,
              const LatticeFermion& r, const OrderedSubset& s) {
  const double av = realValue(a), bv = realValue(b);
  zam_vcg_update(fermionWords(psi, s.start()), fermionWords(p, s.start()), &av, &bv,
                 ReductionDetail::fermionRange(r, s.start()), colourVectors(s.start(), s.end()));
}

}  // namespace ZAM
