// Gram-Schmidt projection (see gramschm.h): every form is one body over
// targets and vectors of n5 slices each.
#include "util/ferm/gramschm.h"

#include "zam_init.h"

namespace Veltra {

namespace {

using ZAM::LatticeFermion;
// The entries of a Fields are separate vectors in the GramSchm forms, but the slices of one vector
// in the GramSchmArray forms.
typedef ZAM::multi1d<LatticeFermion> Fields;
// Row j is one five-dimensional vector and the column index is its slice n.
typedef ZAM::multi2d<LatticeFermion> Rows;

// target(t, n) and vector(j, n): slice n of target t and of vector j.
template <class Target, class Vector>
void GramSchm_T(int n_targets, Target target, int n_vectors, Vector vector, int n5,
                const ZAM::OrderedSubset& s) {
  // The coefficient is started from slice 0, so a vector without slices must leave before any
  // accessor is called.
  if (n5 < 1) return;
  for (int t = 0; t < n_targets; ++t)
    for (int j = 0; j < n_vectors; ++j) {
      // Taken from the target as the vectors before j left it. For orthonormal v0, v1 and a target
      // 3 v0 + 4 v1 + r, j = 0 gives xp = 3 and leaves 4 v1 + r, then j = 1 gives xp = 4 and
      // leaves r.
      ZAM::Complex xp = ZAM::innerProduct(vector(j, 0), target(t, 0), s);
      for (int n = 1; n < n5; ++n) xp += ZAM::innerProduct(vector(j, n), target(t, n), s);
      // A second loop is needed because xp must hold the sum over every slice before the first
      // slice changes.
      for (int n = 0; n < n5; ++n) target(t, n)[s] -= vector(j, n) * xp;
    }
}

// Only the upper bound is tested: a count equal to size passes, and a zero or negative one passes
// too and makes the loops of GramSchm_T run no iteration.
void checkCount(const char* who, const char* what, int count, int size) {
  if (count > size) ZAM::fatal(who, ": ", what, " = ", count, " exceeds the ", size, " held");
}

// The vectors (or targets) must hold the n5 slices the other side has.
void checkSlices(const char* holder, int held, const char* other, int n5) {
  // Holding more slices than n5 is accepted, since the loops stop at n5 and never reach the extra
  // ones.
  if (held < n5)
    ZAM::fatal("GramSchmArray: the ", holder, " hold ", held, " slices, fewer than the ", n5,
               " of the ", other);
}

// Runs the shared body with n5 = 1, so both accessors can ignore the slice index. The counts are
// checked before the first update, so a bad count is reported with psi still untouched.
void fourD(Fields& psi, int n_targets, const Fields& vec, int n_vectors,
           const ZAM::OrderedSubset& s) {
  checkCount("GramSchm", "n_targets", n_targets, psi.size());
  checkCount("GramSchm", "n_vectors", n_vectors, vec.size());
  GramSchm_T(
      n_targets, [&](int t, int) -> LatticeFermion& { return psi[t]; }, n_vectors,
      [&](int j, int) -> const LatticeFermion& { return vec[j]; }, 1, s);
}

void oneTarget(LatticeFermion& psi, const Fields& vec, int N, const ZAM::OrderedSubset& s) {
  checkCount("GramSchm", "N", N, vec.size());
  GramSchm_T(
      1, [&](int, int) -> LatticeFermion& { return psi; }, N,
      [&](int j, int) -> const LatticeFermion& { return vec[j]; }, 1, s);
}

void fiveDRow(Fields& psi, const Rows& vec, int N, const ZAM::OrderedSubset& s) {
  checkCount("GramSchmArray", "N", N, vec.nrows());
  // With N <= 0 no vector is read, so an empty vec is accepted whatever the number of slices of
  // psi.
  if (N > 0) checkSlices("vectors", vec.size1(), "target", psi.size());
  GramSchm_T(
      1, [&](int, int n) -> LatticeFermion& { return psi[n]; }, N,
      [&](int j, int n) -> const LatticeFermion& { return vec(j, n); }, psi.size(), s);
}

void fiveDRows(Rows& psi, int n_targets, const Rows& vec, int n_vectors,
               const ZAM::OrderedSubset& s) {
  checkCount("GramSchmArray", "n_targets", n_targets, psi.nrows());
  checkCount("GramSchmArray", "n_vectors", n_vectors, vec.nrows());
  // Here the vectors set the slice count, unlike in fiveDRow. Target rows may be longer, and their
  // slices from n5 on keep their values.
  const int n5 = vec.size1();
  if (n_targets > 0 && n_vectors > 0) checkSlices("targets", psi.size1(), "vectors", n5);
  GramSchm_T(
      n_targets, [&](int t, int n) -> LatticeFermion& { return psi(t, n); }, n_vectors,
      [&](int j, int n) -> const LatticeFermion& { return vec(j, n); }, n5, s);
}

}  // namespace

void GramSchm(LatticeFermion& psi, const LatticeFermion& vec, const ZAM::OrderedSubset& s) {
  GramSchm_T(
      1, [&](int, int) -> LatticeFermion& { return psi; }, 1,
      [&](int, int) -> const LatticeFermion& { return vec; }, 1, s);
}
void GramSchm(LatticeFermion& psi, const Fields& vec, const ZAM::OrderedSubset& s) {
  oneTarget(psi, vec, vec.size(), s);
}
void GramSchm(LatticeFermion& psi, const Fields& vec, int N, const ZAM::OrderedSubset& s) {
  oneTarget(psi, vec, N, s);
}
void GramSchm(Fields& psi, const Fields& vec, const ZAM::OrderedSubset& s) {
  fourD(psi, psi.size(), vec, vec.size(), s);
}
void GramSchm(Fields& psi, const Fields& vec, int N, const ZAM::OrderedSubset& s) {
  fourD(psi, psi.size(), vec, N, s);
}
void GramSchm(Fields& psi, int n_targets, const Fields& vec, int n_vectors,
              const ZAM::OrderedSubset& s) {
  fourD(psi, n_targets, vec, n_vectors, s);
}

// The entries of vec are slices of a single vector here, not a set of vectors as in GramSchm with
// the same argument types. With 8 entries on both sides this makes one coefficient from 8 inner
// products, where GramSchm would make 64 coefficients.
void GramSchmArray(Fields& psi, const Fields& vec, const ZAM::OrderedSubset& s) {
  checkSlices("vectors", vec.size(), "target", psi.size());
  GramSchm_T(
      1, [&](int, int n) -> LatticeFermion& { return psi[n]; }, 1,
      [&](int, int n) -> const LatticeFermion& { return vec[n]; }, psi.size(), s);
}
void GramSchmArray(Fields& psi, const Rows& vec, const ZAM::OrderedSubset& s) {
  fiveDRow(psi, vec, vec.nrows(), s);
}
void GramSchmArray(Fields& psi, const Rows& vec, int N, const ZAM::OrderedSubset& s) {
  fiveDRow(psi, vec, N, s);
}
void GramSchmArray(Rows& psi, const Rows& vec, const ZAM::OrderedSubset& s) {
  fiveDRows(psi, psi.nrows(), vec, vec.nrows(), s);
}
void GramSchmArray(Rows& psi, const Rows& vec, int N, const ZAM::OrderedSubset& s) {
  fiveDRows(psi, psi.nrows(), vec, N, s);
}
void GramSchmArray(Rows& psi, int n_targets, const Rows& vec, int n_vectors,
                   const ZAM::OrderedSubset& s) {
  fiveDRows(psi, n_targets, vec, n_vectors, s);
}

}  // namespace Veltra
