// Handle<T>: the reference-counted owning pointer of polymorphic objects
// (factory products, states, operators, solvers, measurements).
//
// Handles that share an object share one separately allocated count, equal
// to their number; the object is deleted, through its virtual destructor,
// when the last of them lets go. A handle that holds no object still has a
// count of its own. The count is a plain int: one thread per process.
//
//  Handle(T* p = 0)   takes ownership of a freshly made object (no other
//                     handle may own it); count 1. Should the count itself
//                     not be allocatable, the object is deleted and
//                     std::bad_alloc passes to the caller.
//  copy, assignment   share the object; assigning a handle to itself
//                     changes nothing; assignment takes the source's share
//                     and then lets go of the target's own object (deleting
//                     it if it was the last), so a source that lives inside
//                     that object is still valid.
//  *h, h->            the object, unchecked: never dereference a handle
//                     that holds no object.
//  cast<Q>()          a handle of Q sharing the object and the count (count
//                     plus one) when the object is a Q; otherwise, and for
//                     a handle that holds no object, prints "Dynamic cast
//                     failed in Handle::cast()" on ZARIR::cerr and ends the
//                     job through ZAM::fatal with "You are trying to cast
//                     to a class you cannot cast to".
//  count()            the number of handles sharing the object.
#ifndef VELTRA_HANDLE_H
#define VELTRA_HANDLE_H

#include <new>
#include <ostream>

#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

namespace handle_detail {
// A new count set to 1, or null when memory is exhausted.
int* newCount();
// Subtracts 1 from the count; when it falls to zero, frees it and returns
// true. Out of line, so that the compiler does not follow a count freed by
// one handle into the code of another.
bool release(int* cnt);
}  // namespace handle_detail

template <class T>
class Handle {
 public:
  explicit Handle(T* p = 0) : ptr(p), cnt(nullptr) {
    cnt = handle_detail::newCount();
    if (cnt == nullptr) {
      delete ptr;
      throw std::bad_alloc();
    }
  }

  Handle(const Handle& p) : ptr(p.ptr), cnt(p.cnt) { ++*cnt; }

  ~Handle() { dispose(); }

  Handle& operator=(const Handle& p) {
    if (this != &p) {
      // Take the source's share before letting go of the own object, so
      // that the count of an object both share never falls to zero in
      // between, and the source is read before anything is deleted (it
      // may live inside the object this handle releases).
      T* const q = p.ptr;
      int* const c = p.cnt;
      ++*c;
      dispose();
      ptr = q;
      cnt = c;
    }
    return *this;
  }

  T& operator*() const { return *ptr; }
  T* operator->() const { return ptr; }

  template <class Q>
  Handle<Q> cast() const {
    Q* q = (ptr == nullptr) ? nullptr : dynamic_cast<Q*>(ptr);
    if (q == nullptr) {
      ZARIR::cerr << "Dynamic cast failed in Handle::cast()" << std::endl;
      ZAM::fatal("You are trying to cast to a class you cannot cast to");
    }
    return Handle<Q>(q, cnt);
  }

  int count() const { return *cnt; }

 private:
  template <class Q>
  friend class Handle;

  // Shares an existing count (used by cast).
  Handle(T* p, int* c) : ptr(p), cnt(c) { ++*cnt; }

  // Lets go of the object: the last handle frees the count and deletes
  // the object. Leaves the fields as they are; its callers replace them.
  void dispose() {
    if (handle_detail::release(cnt) && ptr != nullptr) delete ptr;
  }

  T* ptr;
  int* cnt;
};

}  // namespace Veltra

#endif
