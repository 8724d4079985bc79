// Array templates: storage order, views, deep copies, assignment semantics
// and aliasing. Serial; the failure paths are run tests (multi_probe).
#include <gtest/gtest.h>

#include "zam_multi.h"

using ZAM::multi1d;
using ZAM::multi2d;
using ZAM::multi3d;
using ZAM::multiNd;

namespace {

// Fresh elements are recognisable, so tests see when storage was remade.
struct Marked {
  int v = -7;
};

// The values run upwards from first, so iota(4, 10) holds 10, 11, 12, 13; the expected numbers in
// the tests below follow from that.
multi1d<int> iota(int n, int first = 0) {
  multi1d<int> a(n);
  for (int i = 0; i < n; ++i) a[i] = first + i;
  return a;
}

multi1d<int> ints(std::initializer_list<int> l) {
  multi1d<int> a(static_cast<int>(l.size()));
  int i = 0;
  for (int v : l) a[i++] = v;
  return a;
}

}  // namespace

// Null storage tells an array that was never sized from one sized to zero, although size() is 0
// for both.
TEST(Multi1d, DefaultHasNoStorageAndZeroSizeHasSome) {
  multi1d<int> a;
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(a.slice(), nullptr);
  EXPECT_FALSE(a.isView());

  multi1d<int> b(0);
  EXPECT_NE(b.slice(), nullptr);
  b = 5;  // no elements: nothing happens, and no "not initialized" stop
  EXPECT_EQ(b.size(), 0);
}

TEST(Multi1d, ResizeToSameSizeDiscardsContents) {
  multi1d<Marked> a(3);
  a[1].v = 42;
  // The size does not change, yet the elements are made anew: the 42 is gone and the default -7 is
  // back. Code that resizes must not count on old values surviving.
  a.resize(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i].v, -7);
}

TEST(Multi1d, CopyOfRowViewIsIndependentOwner) {
  multi2d<int> m(2, 4);
  for (int i = 0; i < m.numElem(); ++i) m.slice()[i] = i;
  {
    multi1d<int> row = m[1];  // a view (the prvalue initialises it)
    ASSERT_TRUE(row.isView());
    // Building from a named view runs the copy constructor, which must allocate its own block.
    // Were it to share the row, the write of 100 would show up in m(1, 0), which holds 1*4 + 0 =
    // 4.
    multi1d<int> copy(row);
    EXPECT_FALSE(copy.isView());
    EXPECT_NE(copy.slice(), row.slice());
    copy[0] = 100;
    EXPECT_EQ(m(1, 0), 4);
  }  // destroying the copy frees only its own block; the view frees nothing
  EXPECT_EQ(m(1, 3), 7);
}

TEST(Multi1d, AssignmentToRowViewOfRightSizeWritesParent) {
  multi2d<int> m(3, 4);
  m = 0;
  // m[2] is a temporary view, so assigning four values to its four elements has to write through
  // to the parent's row. The check of m(1, 3) sees that the row before it is untouched.
  m[2] = iota(4, 10);
  EXPECT_EQ(m(2, 0), 10);
  EXPECT_EQ(m(2, 3), 13);
  EXPECT_EQ(m(1, 3), 0);
}

TEST(Multi1d, AssignmentOfOtherSizeReallocates) {
  multi1d<int> a = iota(2);
  a = iota(5, 3);
  ASSERT_EQ(a.size(), 5);
  EXPECT_EQ(a[4], 7);
}

TEST(Multi1d, ElementwiseOperations) {
  multi1d<int> a = ints({1, 2, 3});
  multi1d<int> b = ints({4, 5, 6});
  // The operators work in place, one after the other: {5, 7, 9} after the addition, {4, 6, 8}
  // after the subtraction and {16, 30, 48} after the product.
  a += b;
  EXPECT_EQ(a[2], 9);
  a -= ints({1, 1, 1});
  EXPECT_EQ(a[0], 4);
  a *= b;
  EXPECT_EQ(a[1], 30);
}

TEST(Multi1d, NestedArraysCopyDeeply) {
  multi1d<multi1d<int>> a(2);
  a[0] = iota(3);
  a[1] = iota(1, 9);
  multi1d<multi1d<int>> b(a);
  b[0][0] = 55;
  EXPECT_EQ(a[0][0], 0);
  EXPECT_EQ(b[1][0], 9);
  EXPECT_NE(a[0].slice(), b[0].slice());
}

// Assignments whose source shares the target's storage keep the data.
TEST(MultiAliasing, SelfAssignmentKeepsData) {
  multi1d<int> a = iota(4, 1);
  multi1d<int>& ra = a;
  a = ra;
  EXPECT_EQ(a[3], 4);

  multi2d<int> m(2, 3);
  for (int i = 0; i < 6; ++i) m.slice()[i] = i;
  multi2d<int>& rm = m;
  m = rm;
  EXPECT_EQ(m.size2(), 2);
  EXPECT_EQ(m(1, 2), 5);

  multi3d<int> t(2, 2, 2);
  for (int i = 0; i < 8; ++i) t.slice()[i] = i;
  multi3d<int>& rt = t;
  t = rt;
  EXPECT_EQ(t(1, 1, 1), 7);

  multiNd<int> n(ints({2, 3}));
  // Element 5 is the last of a 2 by 3 array, at row-major offset 1*3 + 2, so the index {1, 2}
  // below finds it.
  n.getElem(5) = 8;
  multiNd<int>& rn = n;
  n = rn;
  EXPECT_EQ(n[ints({1, 2})], 8);
}

TEST(MultiAliasing, ResizingAssignmentFromViewIntoItself) {
  multi1d<int> a = iota(6, 10);
  multi1d<int> middle(a.slice() + 1, 3);  // view on elements 1..3
  // The source lies inside the block that the target gives up when its size goes from 6 to 3. Its
  // values 11, 12, 13 must be taken before that block is released.
  a = middle;
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(a[0], 11);
  EXPECT_EQ(a[2], 13);
}

TEST(MultiAliasing, OverlappingViewsCopyAsIfThroughATemporary) {
  multi1d<int> a = iota(6, 10);
  multi1d<int> lo(a.slice(), 4);
  multi1d<int> hi(a.slice() + 1, 4);
  // A plain ascending copy would overwrite each source element before reading it and spread the 10
  // up to a[4].
  hi = lo;  // a[1..4] = old a[0..3]
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[1], 10);
  EXPECT_EQ(a[4], 13);
  EXPECT_EQ(a[5], 15);

  multi1d<int> b = iota(6, 10);
  multi1d<int> blo(b.slice(), 4);
  multi1d<int> bhi(b.slice() + 2, 4);
  // Here the target lies below the source, so a descending copy is the one that fails: b[2] would
  // already hold 14 when b[0] is read from it.
  blo = bhi;  // b[0..3] = old b[2..5]
  EXPECT_EQ(b[0], 12);
  EXPECT_EQ(b[3], 15);
}

TEST(Multi2d, RowMajorStorageAndShape) {
  multi2d<int> a(3, 5);
  EXPECT_EQ(a.size1(), 5);
  EXPECT_EQ(a.size2(), 3);
  EXPECT_EQ(a.numElem(), 15);
  for (int i = 0; i < 15; ++i) a.slice()[i] = i;
  // The constructor takes the row count first, while size1 is the row length. Offset is row*size1
  // + column, here 2*5 + 4 = 14, and 1*5 + 2 = 7 for the write below.
  EXPECT_EQ(a[2][4], 14);
  EXPECT_EQ(a[2].size(), 5);
  EXPECT_TRUE(a[2].isView());
  a[1][2] = -1;
  EXPECT_EQ(a.slice()[7], -1);
}

TEST(Multi2d, AssignmentTakesShapeAndCopiesDeeply) {
  multi2d<int> a(1, 1);
  multi2d<int> b(2, 3);
  for (int i = 0; i < 6; ++i) b.slice()[i] = i;
  a = b;
  EXPECT_EQ(a.size2(), 2);
  EXPECT_EQ(a.size1(), 3);
  EXPECT_NE(a.slice(), b.slice());
  b(0, 0) = 9;
  EXPECT_EQ(a(0, 0), 0);
  EXPECT_EQ(a(1, 2), 5);
}

TEST(Multi3d, StorageOrderAndPlaneViews) {
  multi3d<int> a;
  a.resize(2, 3, 4);
  EXPECT_EQ(a.size3(), 2);
  EXPECT_EQ(a.size2(), 3);
  EXPECT_EQ(a.size1(), 4);
  for (int i = 0; i < a.numElem(); ++i) a.slice()[i] = i;
  // The last index runs fastest: (1*3 + 2)*4 + 3 = 23.
  EXPECT_EQ(a[1][2][3], 23);
  multi2d<int> plane = a[1];
  EXPECT_TRUE(plane.isView());
  EXPECT_EQ(plane.size2(), 3);
  EXPECT_EQ(plane.size1(), 4);
  // The plane shares storage with a, so this write lands in a(1, 0, 1).
  plane[0][1] = -5;
  EXPECT_EQ(a(1, 0, 1), -5);
  a = 3;
  EXPECT_EQ(a(0, 2, 3), 3);
}

TEST(MultiNd, RowMajorOffsetsAndRank) {
  multiNd<int> a;
  a.resize(ints({4, 4, 4, 4, 8}));
  EXPECT_EQ(a.rank(), 5);
  EXPECT_EQ(a.numElem(), 2048);
  EXPECT_EQ(a.size()[4], 8);
  a[ints({1, 2, 3, 0, 5})] = 77;
  // (((1*4 + 2)*4 + 3)*4 + 0)*8 + 5
  EXPECT_EQ(a.getElem(((((1 * 4 + 2) * 4 + 3) * 4 + 0) * 8) + 5), 77);
  multiNd<int> b(a);
  EXPECT_EQ(b[ints({1, 2, 3, 0, 5})], 77);
}
