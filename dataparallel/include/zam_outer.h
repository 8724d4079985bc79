// The outer level of every site type: the field containers OLattice and
// OScalar, and the subset view OSubLattice.
//
// OLattice<T>: one site value of type T for every lattice site. Each node
//   holds its own Layout::sitesOnNode() values in one contiguous, 16-byte
//   aligned block from the default lattice allocator, in on-node linear site
//   order (even sites first): site i occupies bytes i*sizeof(T) to
//   (i+1)*sizeof(T) - 1. Two pointers, in this order: the data pointer
//   (every site access goes through it) and the allocation pointer (the only
//   one handed back to the allocator). A field owns its block; a copy is a
//   new block. Fields can be made only after Layout::create().
//    - OLattice(): allocates; the values are undefined.
//    - OLattice(const OLattice&): allocates and copies every site.
//    - OLattice(zero): allocates and zeroes every site.
//    - OLattice(w), w a word (double, int, bool, ...), and OLattice(s), s a
//      one-value container: allocates and assigns the value to every site;
//      for matrix site types that is the value times the unit matrix.
//    - OLattice(const OLattice<T1>&) over another site type: allocates and
//      assigns site by site, converting every word (float <-> double,
//      int -> double).
//    - OLattice(e), e an expression: allocates and evaluates e into the new
//      field over all (through ZAM::evaluate of the expression layer).
//    - ~OLattice(): gives the block back to the allocator (made first if
//      needed), clears both pointers; a second destruction frees nothing.
//    - operator= with a field of the same type, zero, a word, a one-value
//      container, a field of another site type, or an expression: as the
//      constructors, over every site.
//    - elem(i): site i of this node (unchecked); getF(): the site array.
//    - x[s], s an OrderedSubset or UnorderedSubset: the view OSubLattice.
//   Allocation failure prints "Allocation failed in OLattice alloc_mem",
//   dumps the allocator's map and aborts the job with status 1.
//
// OScalar<T>: one value held inline, the same on every node because every
//   node computes it the same way. Default construction leaves it undefined;
//   copy, zero, a word (a one-value SpinMatrix from a double is that multiple
//   of the unit matrix), a one-value container of another site type
//   (converted, e.g. RealF from Real) and an expression of one-value
//   operands (computed once) construct or assign it. elem() gives the value.
//
// OSubLattice<T, S>: x[s], a pointer to the field and a pointer to the
//   subset, owning neither; meant to live within one statement. x[s] = y (y
//   a field of the same type) copies the sites of s and leaves the others;
//   x[s] = zero sets every word of the sites of s to zero and no others;
//   x[s] = e evaluates an expression over s.
//
// zero_rep(x): every word of every on-node site (of the one value) set to
//   zero. toBool(b): the truth value of a one-value Boolean.
// SimpleSite<W> is the site type of a plain number of word W, and
// SimpleScalar<W>::Type_t its one-value container.
#ifndef ZAM_OUTER_H
#define ZAM_OUTER_H

#include <cstddef>
#include <memory>
#include <type_traits>

#include "zam_allocator.h"
#include "zam_layout.h"
#include "zam_optags.h"
#include "zam_primscalar.h"
#include "zam_subset.h"

namespace ZAM {

// The expression wrapper of the expression layer: a tree and the container
// of its value.
template <class T, class C>
class ZAMExpr;

template <class T>
class OLattice;
template <class T>
class OScalar;
template <class T, class S>
class OSubLattice;

template <class W>
using SimpleSite = PScalar<PScalar<RScalar<W>>>;

template <class W>
struct SimpleScalar {
  typedef OScalar<SimpleSite<W>> Type_t;
};

namespace detail {
template <class D, class V>
using IsAssignable = std::is_assignable<D&, const V&>;
template <class T, class W>
struct WordAssignableImpl : std::is_assignable<T&, const SimpleSite<W>&> {};
// conjunction keeps SimpleSite<W> from being formed for a W that is not a
// number (Zero, a container), which would not compile.
template <class T, class W>
using WordAssignable = std::conjunction<std::is_arithmetic<W>, WordAssignableImpl<T, W>>;
}  // namespace detail

// The shared base of fields and one-value containers; it holds no data.
template <class T, class C>
class ZAMType {
 public:
  C& derived() { return static_cast<C&>(*this); }
  const C& derived() const { return static_cast<const C&>(*this); }

 protected:
  ZAMType() = default;
  ZAMType(const ZAMType&) = default;
  ZAMType& operator=(const ZAMType&) = default;
  ~ZAMType() = default;
};

// The shared base of the subset views; it holds no data.
template <class T, class C, class S>
class ZAMSubType {
 protected:
  ZAMSubType() = default;
  ~ZAMSubType() = default;
};

// ---- Lattice fields -----------------------------------------------------------------------------
template <class T>
class OLattice : public ZAMType<T, OLattice<T>> {
  static_assert(std::is_trivially_copyable<T>::value,
                "site values must be plain blocks of words");

 public:
  typedef T Subtype_t;

  OLattice() { alloc_mem("create"); }
  OLattice(const OLattice& a) {
    alloc_mem("copy");
    copySites(a);
  }
  OLattice(const Zero&) {
    alloc_mem("construct from zero");
    zeroSites();
  }
  template <class W, std::enable_if_t<detail::WordAssignable<T, W>::value, int> = 0>
  OLattice(const W& w) {
    alloc_mem("construct from const");
    fillSites(SimpleSite<W>(w));
  }
  template <class T1, std::enable_if_t<detail::IsAssignable<T, T1>::value, int> = 0>
  OLattice(const OScalar<T1>& s) {
    alloc_mem("construct from const");
    fillSites(s.elem());
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value &&
                                           detail::IsAssignable<T, T1>::value,
                                       int> = 0>
  OLattice(const OLattice<T1>& a) {
    alloc_mem("construct from OLattice");
    convertSites(a);
  }
  template <class RHS, class C1>
  OLattice(const ZAMExpr<RHS, C1>& rhs) {
    alloc_mem("construct from expr");
    evaluate(*this, OpAssign(), rhs, all);
  }

  ~OLattice() { free_mem(); }

  OLattice& operator=(const OLattice& a) {
    if (this != &a) copySites(a);
    return *this;
  }
  OLattice& operator=(const Zero&) {
    zeroSites();
    return *this;
  }
  template <class W, std::enable_if_t<detail::WordAssignable<T, W>::value, int> = 0>
  OLattice& operator=(const W& w) {
    fillSites(SimpleSite<W>(w));
    return *this;
  }
  template <class T1, std::enable_if_t<detail::IsAssignable<T, T1>::value, int> = 0>
  OLattice& operator=(const OScalar<T1>& s) {
    fillSites(s.elem());
    return *this;
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value &&
                                           detail::IsAssignable<T, T1>::value,
                                       int> = 0>
  OLattice& operator=(const OLattice<T1>& a) {
    convertSites(a);
    return *this;
  }
  template <class RHS, class C1>
  OLattice& operator=(const ZAMExpr<RHS, C1>& rhs) {
    evaluate(*this, OpAssign(), rhs, all);
    return *this;
  }

  OSubLattice<T, OrderedSubset> operator[](const OrderedSubset& s) {
    return OSubLattice<T, OrderedSubset>(*this, s);
  }
  OSubLattice<T, UnorderedSubset> operator[](const UnorderedSubset& s) {
    return OSubLattice<T, UnorderedSubset>(*this, s);
  }

  T& elem(int i) { return F[i]; }
  const T& elem(int i) const { return F[i]; }
  T* getF() { return F; }
  const T* getF() const { return F; }

 private:
  // The name says which constructor asks; the allocator does not use it.
  void alloc_mem(const char* /*name*/) {
    const int n = Layout::sitesOnNode();
    void* p = Allocator::allocateLatticeSites(static_cast<std::size_t>(n < 0 ? 0 : n), sizeof(T),
                                              Allocator::MemoryPoolHint(0));
    F = static_cast<T*>(p);
    slow = F;
    std::uninitialized_default_construct_n(F, n < 0 ? 0 : n);
  }
  void free_mem() {
    if (slow != nullptr) {
      Allocator::theZAMAllocator::Instance().free(slow);
      slow = nullptr;
    }
    F = nullptr;
  }
  int sites() const { return Layout::sitesOnNode(); }
  void copySites(const OLattice& a) {
    const int n = sites();
    for (int i = 0; i < n; ++i) F[i] = a.F[i];
  }
  template <class T1>
  void convertSites(const OLattice<T1>& a) {
    const int n = sites();
    for (int i = 0; i < n; ++i) F[i] = a.elem(i);
  }
  template <class V>
  void fillSites(const V& v) {
    const int n = sites();
    for (int i = 0; i < n; ++i) F[i] = v;
  }
  void zeroSites() {
    const int n = sites();
    for (int i = 0; i < n; ++i) zero_rep(F[i]);
  }

  T* F = nullptr;     // the node's site values
  T* slow = nullptr;  // the block the allocator handed out
};

template <class T>
inline void zero_rep(OLattice<T>& x) {
  x = zero;
}

// ---- One-value containers ----------------------------------------------------------------------
template <class T>
class OScalar : public ZAMType<T, OScalar<T>> {
 public:
  typedef T Subtype_t;

  OScalar() = default;
  OScalar(const OScalar&) = default;
  OScalar(const Zero&) { zero_rep(F); }
  template <class W, std::enable_if_t<detail::WordAssignable<T, W>::value, int> = 0>
  OScalar(const W& w) {
    F = SimpleSite<W>(w);
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value &&
                                           detail::IsAssignable<T, T1>::value,
                                       int> = 0>
  OScalar(const OScalar<T1>& a) {
    F = a.elem();
  }
  template <class RHS, class C1>
  OScalar(const ZAMExpr<RHS, C1>& rhs) {
    evaluate(*this, OpAssign(), rhs, all);
  }

  OScalar& operator=(const OScalar&) = default;
  OScalar& operator=(const Zero&) {
    zero_rep(F);
    return *this;
  }
  template <class W, std::enable_if_t<detail::WordAssignable<T, W>::value, int> = 0>
  OScalar& operator=(const W& w) {
    F = SimpleSite<W>(w);
    return *this;
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value &&
                                           detail::IsAssignable<T, T1>::value,
                                       int> = 0>
  OScalar& operator=(const OScalar<T1>& a) {
    F = a.elem();
    return *this;
  }
  template <class RHS, class C1>
  OScalar& operator=(const ZAMExpr<RHS, C1>& rhs) {
    evaluate(*this, OpAssign(), rhs, all);
    return *this;
  }

  T& elem() { return F; }
  const T& elem() const { return F; }

 private:
  T F;
};

template <class T>
inline void zero_rep(OScalar<T>& x) {
  zero_rep(x.elem());
}

// The truth value of a one-value Boolean (or of a one-value number: non-zero).
template <class W>
inline bool toBool(const OScalar<SimpleSite<W>>& b) {
  return toBool(b.elem());
}

// ---- Subset views ----------------------------------------------------------------------------------
namespace detail {
template <class F>
inline void forSites(const OrderedSubset& s, F f) {
  for (int i = s.start(); i <= s.end(); ++i) f(i);
}
template <class F>
inline void forSites(const UnorderedSubset& s, F f) {
  const multi1d<int>& tab = s.siteTable();
  for (int j = 0; j < s.numSiteTable(); ++j) f(tab[j]);
}
}  // namespace detail

template <class T, class S>
class OSubLattice : public ZAMSubType<T, OLattice<T>, S> {
 public:
  OSubLattice(OLattice<T>& a, const S& s) : F(&a), s_(&s) {}
  OSubLattice(const OSubLattice&) = default;
  // Assigning one view to another would only copy pointers.
  OSubLattice& operator=(const OSubLattice&) = delete;

  OLattice<T>& field() const { return *F; }
  const S& subset() const { return *s_; }

  void operator=(const OLattice<T>& a) {
    OLattice<T>& d = *F;
    detail::forSites(*s_, [&](int i) { d.elem(i) = a.elem(i); });
  }
  void operator=(const Zero&) {
    OLattice<T>& d = *F;
    detail::forSites(*s_, [&](int i) { zero_rep(d.elem(i)); });
  }
  template <class RHS, class C1>
  void operator=(const ZAMExpr<RHS, C1>& rhs) {
    evaluate(*F, OpAssign(), rhs, *s_);
  }

 private:
  OLattice<T>* F;
  const S* s_;
};

// ---- Word types ------------------------------------------------------------------------------------
template <class T>
struct WordType<OLattice<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};
template <class T>
struct WordType<OScalar<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};

}  // namespace ZAM

#endif
