// Multi-dimensional arrays of the data-parallel layer: multi1d, multi2d,
// multi3d and multiNd.
//
// An array either owns its storage (one block from a non-throwing array
// allocation, holding exactly its elements, each made by T's default
// constructor) or is a view on storage that belongs to someone else: a row
// of a multi2d, a plane of a multi3d, or foreign storage handed to the
// multi1d view constructor. A view can be read and written element by
// element but is never resized and never frees anything. Copies are deep.
// Element access is unchecked; callers keep indices inside the extents.
//
// Failures, met by the calling node alone and so ended through fatalLocal
// (status 1; before the layer has started, or after it has stopped, that
// ends this process):
//  - misuse (resizing a view, element-wise operations on arrays of
//    different sizes, filling an array that has no storage, a wrong number
//    of indices): fatalLocal with a fixed message without prefix;
//  - a failed allocation (also an extent below 0 or a total that does not
//    fit an int): the allocation message of the dimension, through
//    ZAM_error_exit (the layer's prefixed line and an empty line) once the
//    layer is started, through fatalLocal without prefix otherwise.
//
// Assignment never loses data through aliasing: an array assigned from
// itself, or from a view into its own storage, ends up with the source's
// values.
#ifndef ZAM_MULTI_H
#define ZAM_MULTI_H

#include <climits>
#include <cstdint>
#include <new>

#include "zam_init.h"

namespace ZAM {

// The zero marker; defined with the field containers. Assigning it to an
// array zeroes every element.
struct Zero;

namespace multi_detail {

// Total of the extents; -1 when one is below 0 or the total does not fit
// an int, which allocate() refuses.
inline int checkedTotal(const int* extents, int n) {
  std::int64_t total = 1;
  for (int k = 0; k < n; ++k) {
    if (extents[k] < 0) return -1;
    total *= extents[k];
    if (total > INT_MAX) return -1;
  }
  return static_cast<int>(total);
}

// n default-constructed elements; an empty block for n == 0. A negative n,
// like a failed allocation, ends the job with allocMsg.
template <typename T>
T* allocate(int n, const char* allocMsg) {
  T* p = n < 0 ? nullptr : new (std::nothrow) T[static_cast<std::size_t>(n)];
  if (p == nullptr) {
    if (ZAM_isInitialized()) ZAM_error_exit("%s\n", allocMsg);
    fatalLocal(allocMsg);
  }
  return p;
}

// A fresh block holding copies of the n elements at src.
template <typename T>
T* copyOf(const T* src, int n, const char* allocMsg) {
  T* p = allocate<T>(n, allocMsg);
  for (int i = 0; i < n; ++i) p[i] = src[i];
  return p;
}

// Frees the block at F and takes fresh in its place.
template <typename T>
void replace(T*& F, T* fresh) {
  delete[] F;
  F = fresh;
}

// Sets the n elements at F to v; an array without storage refuses.
template <typename T, typename V>
void fill(T* F, int n, const V& v, const char* fillMsg) {
  if (F == nullptr) fatalLocal(fillMsg);
  for (int i = 0; i < n; ++i) F[i] = v;
}

}  // namespace multi_detail

// ---------------------------------------------------------------------------
// multi1d: one index.
template <typename T>
class multi1d {
 public:
  // Empty owning array: no storage.
  multi1d() = default;
  // Owning array of n default-constructed elements.
  explicit multi1d(int n) { resize(n); }
  // View on n elements of foreign storage at s; never resized or freed.
  multi1d(T* s, int n) : copymem(true), n1(n), F(s) {}
  // Deep copy; the source may be a view, the copy never is.
  multi1d(const multi1d& s) : n1(s.n1), F(multi_detail::copyOf(s.F, s.n1, kAllocMsg)) {}
  ~multi1d() {
    if (!copymem) delete[] F;
  }

  // Discards the contents and allocates n fresh elements; a view refuses.
  void resize(int n) {
    if (copymem) fatalLocal(kViewMsg);
    multi_detail::replace(F, multi_detail::allocate<T>(n, kAllocMsg));
    n1 = n;
  }

  // Copies the elements of s; resizes first when the sizes differ (which a
  // view refuses), so a view of the right size writes into its parent.
  multi1d& operator=(const multi1d& s) {
    if (this == &s) return *this;
    if (n1 != s.n1) {
      if (copymem) fatalLocal(kViewMsg);
      multi_detail::replace(F, multi_detail::copyOf(s.F, s.n1, kAllocMsg));
      n1 = s.n1;
      return *this;
    }
    if (overlapsShifted(s)) {
      multi1d tmp(s);
      for (int i = 0; i < n1; ++i) F[i] = tmp.F[i];
    } else {
      for (int i = 0; i < n1; ++i) F[i] = s.F[i];
    }
    return *this;
  }

  // Sets every element to v; the array must have storage.
  multi1d& operator=(const T& v) {
    multi_detail::fill(F, n1, v, kFillMsg);
    return *this;
  }
  // Zeroes every element; the array must have storage.
  multi1d& operator=(const Zero& z) {
    multi_detail::fill(F, n1, z, kFillMsg);
    return *this;
  }

  // Element-wise operations with an array of the same size.
  multi1d& operator+=(const multi1d& s) {
    if (n1 != s.n1) fatalLocal("multi1d: Sizes incompatible in +=");
    for (int i = 0; i < n1; ++i) F[i] += s.F[i];
    return *this;
  }
  multi1d& operator-=(const multi1d& s) {
    if (n1 != s.n1) fatalLocal("multi1d: Sizes incompatible in -=");
    for (int i = 0; i < n1; ++i) F[i] -= s.F[i];
    return *this;
  }
  multi1d& operator*=(const multi1d& s) {
    if (n1 != s.n1) fatalLocal("multi1d: Sizes incompatible in *=");
    for (int i = 0; i < n1; ++i) F[i] *= s.F[i];
    return *this;
  }

  T& operator[](int i) { return F[i]; }
  const T& operator[](int i) const { return F[i]; }

  int size() const { return n1; }
  bool isView() const { return copymem; }
  // The element storage (null while the array has none).
  T* slice() { return F; }
  const T* slice() const { return F; }

 private:
  static constexpr const char* kViewMsg = "invalid resize in 1d";
  static constexpr const char* kFillMsg = "multi1d: left hand side not initialized in =";
  static constexpr const char* kAllocMsg = "Unable to allocate memory in multi1d::resize()";

  // True when s shares part, but not all, of this array's storage.
  bool overlapsShifted(const multi1d& s) const {
    if (F == nullptr || s.F == nullptr || F == s.F) return false;
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(F);
    std::uintptr_t b = reinterpret_cast<std::uintptr_t>(s.F);
    std::uintptr_t len = sizeof(T) * static_cast<std::size_t>(n1);
    return a < b + len && b < a + len;
  }

  bool copymem = false;
  int n1 = 0;
  T* F = nullptr;
};

// ---------------------------------------------------------------------------
// multi2d: [row][column], rows one after another, the column index fastest.
template <typename T>
class multi2d {
 public:
  multi2d() = default;
  // rows rows of rowLength elements each.
  multi2d(int rows, int rowLength) { resize(rows, rowLength); }
  // Deep copy.
  multi2d(const multi2d& s)
      : n1(s.n1), n2(s.n2), sz(s.sz), F(multi_detail::copyOf(s.F, s.sz, kAllocMsg)) {}
  ~multi2d() {
    if (!copymem) delete[] F;
  }

  // Discards the contents and allocates rows x rowLength fresh elements.
  void resize(int rows, int rowLength) {
    if (copymem) fatalLocal(kViewMsg);
    int ext[2] = {rows, rowLength};
    int total = multi_detail::checkedTotal(ext, 2);
    multi_detail::replace(F, multi_detail::allocate<T>(total, kAllocMsg));
    n1 = rowLength;
    n2 = rows;
    sz = total;
  }

  // Takes the shape and the elements of s. The target is always resized,
  // so a view (a plane of a multi3d) refuses even when the shapes agree.
  multi2d& operator=(const multi2d& s) {
    if (copymem) fatalLocal(kViewMsg);
    if (this == &s) return *this;
    multi_detail::replace(F, multi_detail::copyOf(s.F, s.sz, kAllocMsg));
    n1 = s.n1;
    n2 = s.n2;
    sz = s.sz;
    return *this;
  }

  // Sets every element to v.
  multi2d& operator=(const T& v) {
    multi_detail::fill(F, sz, v, kFillMsg);
    return *this;
  }
  // Zeroes every element; the array must have storage.
  multi2d& operator=(const Zero& z) {
    multi_detail::fill(F, sz, z, kFillMsg);
    return *this;
  }

  // Row i as a view; writing through it writes this array.
  multi1d<T> operator[](int i) { return multi1d<T>(F + static_cast<std::ptrdiff_t>(i) * n1, n1); }
  // Read-only row i. The view is of non-const elements only because
  // multi1d has no const form; callers must not write through it.
  const multi1d<T> operator[](int i) const {
    return multi1d<T>(F + static_cast<std::ptrdiff_t>(i) * n1, n1);
  }
  T& operator()(int i, int j) { return F[static_cast<std::ptrdiff_t>(i) * n1 + j]; }
  const T& operator()(int i, int j) const { return F[static_cast<std::ptrdiff_t>(i) * n1 + j]; }

  int size1() const { return n1; }  // row length
  int size2() const { return n2; }  // number of rows
  int nrows() const { return n2; }
  int ncols() const { return n1; }
  int numElem() const { return sz; }
  bool isView() const { return copymem; }
  T* slice() { return F; }
  const T* slice() const { return F; }

 private:
  template <typename U>
  friend class multi3d;
  multi2d(T* s, int rows, int rowLength)
      : copymem(true), n1(rowLength), n2(rows), sz(rows * rowLength), F(s) {}

  static constexpr const char* kViewMsg = "invalid resize in 2d";
  static constexpr const char* kFillMsg = "left hand side not initialized";
  static constexpr const char* kAllocMsg = "Unable to new memory in multi2d::resize()";

  bool copymem = false;
  int n1 = 0;  // row length
  int n2 = 0;  // rows
  int sz = 0;
  T* F = nullptr;
};

// ---------------------------------------------------------------------------
// multi3d: [i][j][k], the last index fastest.
template <typename T>
class multi3d {
 public:
  multi3d() = default;
  // Extents of the first, second and third index.
  multi3d(int e1, int e2, int e3) { resize(e1, e2, e3); }
  multi3d(const multi3d& s)
      : n1(s.n1), n2(s.n2), n3(s.n3), sz(s.sz), F(multi_detail::copyOf(s.F, s.sz, kAllocMsg)) {}
  ~multi3d() {
    if (!copymem) delete[] F;
  }

  // Discards the contents and allocates e1 x e2 x e3 fresh elements.
  void resize(int e1, int e2, int e3) {
    if (copymem) fatalLocal(kViewMsg);
    int ext[3] = {e1, e2, e3};
    int total = multi_detail::checkedTotal(ext, 3);
    multi_detail::replace(F, multi_detail::allocate<T>(total, kAllocMsg));
    n1 = e3;
    n2 = e2;
    n3 = e1;
    sz = total;
  }

  // Takes the shape and the elements of s.
  multi3d& operator=(const multi3d& s) {
    if (copymem) fatalLocal(kViewMsg);
    if (this == &s) return *this;
    multi_detail::replace(F, multi_detail::copyOf(s.F, s.sz, kAllocMsg));
    n1 = s.n1;
    n2 = s.n2;
    n3 = s.n3;
    sz = s.sz;
    return *this;
  }

  // Sets every element to v.
  multi3d& operator=(const T& v) {
    for (int i = 0; i < sz; ++i) F[i] = v;
    return *this;
  }

  // Plane i as a multi2d view of size2() rows of size1() elements.
  multi2d<T> operator[](int i) {
    return multi2d<T>(F + static_cast<std::ptrdiff_t>(i) * n1 * n2, n2, n1);
  }
  const multi2d<T> operator[](int i) const {
    return multi2d<T>(F + static_cast<std::ptrdiff_t>(i) * n1 * n2, n2, n1);
  }
  T& operator()(int i, int j, int k) {
    return F[(static_cast<std::ptrdiff_t>(i) * n2 + j) * n1 + k];
  }
  const T& operator()(int i, int j, int k) const {
    return F[(static_cast<std::ptrdiff_t>(i) * n2 + j) * n1 + k];
  }

  int size1() const { return n1; }  // extent of the third (fastest) index
  int size2() const { return n2; }  // extent of the second index
  int size3() const { return n3; }  // extent of the first index
  int numElem() const { return sz; }
  bool isView() const { return copymem; }
  T* slice() { return F; }
  const T* slice() const { return F; }

 private:
  static constexpr const char* kViewMsg = "invalid resize in 3d";
  static constexpr const char* kAllocMsg = "Unable to new memory in multi3d::resize() ";

  bool copymem = false;
  int n1 = 0;  // third extent
  int n2 = 0;  // second extent
  int n3 = 0;  // first extent
  int sz = 0;
  T* F = nullptr;
};

// ---------------------------------------------------------------------------
// multiNd: a run-time number of indices, row-major (the last index fastest).
template <typename T>
class multiNd {
 public:
  multiNd() = default;
  explicit multiNd(const multi1d<int>& extents) { resize(extents); }
  multiNd(const multiNd& s) : nz(s.nz), sz(s.sz), F(multi_detail::copyOf(s.F, s.sz, kAllocMsg)) {}
  ~multiNd() { delete[] F; }

  multiNd& operator=(const multiNd& s) {
    if (this == &s) return *this;
    multi_detail::replace(F, multi_detail::copyOf(s.F, s.sz, kAllocMsg));
    nz = s.nz;
    sz = s.sz;
    return *this;
  }

  // Discards the contents; the rank is the number of extents.
  void resize(const multi1d<int>& extents) {
    int total = multi_detail::checkedTotal(extents.slice(), extents.size());
    multi_detail::replace(F, multi_detail::allocate<T>(total, kAllocMsg));
    nz = extents;
    sz = total;
  }

  // The element at these indices; their number must equal the rank.
  T& operator[](const multi1d<int>& ind) { return F[offset(ind)]; }
  const T& operator[](const multi1d<int>& ind) const { return F[offset(ind)]; }
  // Element by its position in storage order.
  T& getElem(int i) { return F[i]; }
  const T& getElem(int i) const { return F[i]; }

  const multi1d<int>& size() const { return nz; }  // the extents
  int rank() const { return nz.size(); }
  int numElem() const { return sz; }

 private:
  static constexpr const char* kAllocMsg = "Unable to new memory in multiNd::resize()";

  std::ptrdiff_t offset(const multi1d<int>& ind) const {
    if (ind.size() != nz.size()) fatalLocal("multiNd: improper rank of array indices");
    if (ind.size() == 0) return 0;
    std::ptrdiff_t off = ind[0];
    for (int k = 1; k < ind.size(); ++k) off = off * nz[k] + ind[k];
    return off;
  }

  multi1d<int> nz;
  int sz = 0;
  T* F = nullptr;
};

}  // namespace ZAM

#endif
