// Reference-counted handles (core/handle.h): the object deleted once at the
// last release in any order, assignment, assigning from a handle inside
// the released object, the empty handle and casts that share the count.
#include <gtest/gtest.h>

#include <vector>

#include "core/handle.h"

using namespace Veltra;

namespace {

struct Base {
  static int alive;
  Base() { ++alive; }
  virtual ~Base() { --alive; }
};
int Base::alive = 0;
struct Derived : Base {
  int tag = 7;
};
struct Node {
  static int alive;
  Node() { ++alive; }
  virtual ~Node() { --alive; }
  Handle<Node> next;
};
int Node::alive = 0;

TEST(Handle, ObjectIsDeletedOnceAtTheLastReleaseInAnyOrder) {
  // Release orders of the original and its two copies.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
  for (const auto& order : orders) {
    const int before = Base::alive;
    {
      std::vector<Handle<Base>*> h(3);
      h[0] = new Handle<Base>(new Derived);
      h[1] = new Handle<Base>(*h[0]);
      h[2] = new Handle<Base>(*h[1]);
      EXPECT_EQ(h[0]->count(), 3);
      for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(Base::alive, before + 1) << "deleted too early";
        delete h[order[k]];
        if (k + 1 < order.size()) {
          EXPECT_EQ(h[order[k + 1]]->count(), int(order.size() - k - 1));
        }
      }
    }
    EXPECT_EQ(Base::alive, before);
  }
}

TEST(Handle, AssignmentRules) {
  const int before = Base::alive;
  Handle<Base> a(new Derived);
  Handle<Base>& self = a;
  a = self;  // self-assignment
  EXPECT_EQ(a.count(), 1);
  EXPECT_EQ(Base::alive, before + 1);

  Handle<Base> shared(a);
  a = shared;  // already sharing
  EXPECT_EQ(a.count(), 2);
  EXPECT_EQ(Base::alive, before + 1);

  Handle<Base> sole(new Derived);
  EXPECT_EQ(Base::alive, before + 2);
  sole = a;  // sole's former object goes at once
  EXPECT_EQ(Base::alive, before + 1);
  EXPECT_EQ(a.count(), 3);
}

TEST(Handle, AssigningFromAHandleInsideTheReleasedObject) {
  // h's object holds the only other handle of the next node: assigning
  // that handle to h releases the object that contains the source.
  const int before = Node::alive;
  {
    Handle<Node> h(new Node);
    h->next = Handle<Node>(new Node);
    h->next->next = Handle<Node>(new Node);
    h = h->next;
    EXPECT_EQ(Node::alive, before + 2);
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h->next.count(), 1);
  }
  EXPECT_EQ(Node::alive, before);
}

TEST(Handle, EmptyHandleDeletesNothing) {
  const int before = Base::alive;
  {
    Handle<Base> empty;
    Handle<Base> copy(empty);
    EXPECT_EQ(empty.count(), 2);
  }
  EXPECT_EQ(Base::alive, before);
}

TEST(Handle, CastSharesTheObjectAndTheCount) {
  const int before = Base::alive;
  {
    Handle<Base> b(new Derived);
    Handle<Derived> d = b.cast<Derived>();
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(d->tag, 7);
    EXPECT_EQ(&*d, &*b);
    Handle<Base> back = d.cast<Base>();
    EXPECT_EQ(b.count(), 3);
    b = Handle<Base>();
    EXPECT_EQ(Base::alive, before + 1);  // still held by d and back
  }
  EXPECT_EQ(Base::alive, before);
}

}  // namespace
