// Record-layer strings, verbosity level and volume file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "vorn_util.h"

namespace {

// The length counts the terminating NUL, so "abc" gives 4 and "" gives 1. Length 0 with a null
// pointer is a separate state, which a new string starts in and setting nullptr brings back.
TEST(VornString, SetGivesTextWithItsNul) {
  VORN_String* s = VORN_string_create();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(VORN_string_length(s), 0u);
  EXPECT_EQ(VORN_string_ptr(s), nullptr);
  VORN_string_set(s, "abc");
  EXPECT_EQ(VORN_string_length(s), 4u);
  EXPECT_STREQ(VORN_string_ptr(s), "abc");
  VORN_string_set(s, "");
  EXPECT_EQ(VORN_string_length(s), 1u);
  VORN_string_set(s, nullptr);
  EXPECT_EQ(VORN_string_length(s), 0u);
  EXPECT_EQ(VORN_string_ptr(s), nullptr);
  EXPECT_EQ(VORN_string_destroy(s), 0);
  EXPECT_EQ(VORN_string_destroy(nullptr), 0);
}

TEST(VornString, ResizeKeepsOrCutsText) {
  VORN_String* s = VORN_string_create();
  VORN_string_set(s, "abc");
  VORN_string_realloc(s, 1024);
  ASSERT_EQ(VORN_string_length(s), 1024u);
  const char* p = VORN_string_ptr(s);
  EXPECT_STREQ(p, "abc");
  // Growth must zero everything past the old text, here bytes 3 to 1023.
  for (size_t i = 3; i < 1024; ++i) ASSERT_EQ(p[i], '\0') << i;
  VORN_string_set(s, "abc");
  // Cutting 4 bytes to 2 leaves room for one character, because the last byte kept has to be the
  // NUL.
  VORN_string_realloc(s, 2);
  EXPECT_EQ(VORN_string_length(s), 2u);
  EXPECT_STREQ(VORN_string_ptr(s), "a");
  VORN_string_realloc(s, 0);
  EXPECT_EQ(VORN_string_length(s), 0u);
  EXPECT_EQ(VORN_string_ptr(s), nullptr);
  VORN_string_realloc(s, 5);  // from empty: five zero bytes
  EXPECT_EQ(VORN_string_length(s), 5u);
  // A text comparison would stop at the first zero byte, so all five are compared as memory.
  EXPECT_EQ(std::memcmp(VORN_string_ptr(s), "\0\0\0\0\0", 5), 0);
  VORN_string_realloc(nullptr, 5);  // nothing happens
  VORN_string_destroy(s);
}

TEST(VornString, Copy) {
  VORN_String* a = VORN_string_create();
  VORN_String* b = VORN_string_create();
  VORN_string_set(a, "record xml");
  VORN_string_copy(b, a);
  EXPECT_EQ(VORN_string_length(b), 11u);
  EXPECT_STREQ(VORN_string_ptr(b), "record xml");
  // Distinct buffers let both strings be destroyed separately below.
  EXPECT_NE(VORN_string_ptr(b), VORN_string_ptr(a));
  VORN_String* empty = VORN_string_create();
  VORN_string_copy(b, empty);  // an empty source empties the destination
  EXPECT_EQ(VORN_string_length(b), 0u);
  EXPECT_EQ(VORN_string_ptr(b), nullptr);
  // Neither a self-copy nor a null source may change the text; the one check after both calls
  // covers them.
  VORN_string_copy(a, a);
  VORN_string_copy(a, nullptr);
  EXPECT_STREQ(VORN_string_ptr(a), "record xml");
  VORN_string_destroy(a);
  VORN_string_destroy(b);
  VORN_string_destroy(empty);
}

// The level persists between calls, so the first check needs it still at 0 when this test starts;
// the last set puts it back.
TEST(VornVerbosity, SetReturnsPrevious) {
  EXPECT_EQ(VORN_verbosity(), 0);
  EXPECT_EQ(VORN_verbose(4), 0);
  EXPECT_EQ(VORN_verbosity(), 4);
  EXPECT_EQ(VORN_verbose(0), 4);
  EXPECT_EQ(VORN_verbosity(), 0);
}

TEST(VornFilename, VolumeFileNames) {
  struct Case {
    const char* path;
    // Formats 1 and 2 both append the node number, zero-padded to at least four digits and never
    // cut.
    int volfmt, node;
    const char* name;
  };
  const Case cases[] = {
      {"cfg", 0, 7, "cfg"},
      {"cfg", 1, 7, "cfg.vol0007"},
      {"cfg", 2, 0, "cfg.vol0000"},
      {"cfg", 1, 12345, "cfg.vol12345"},
      {"cfg", 1, 1234567, "cfg.vol1234567"},
      {"cfg", 1, 123456789, "cfg.vol123456789"},  // wider than seven digits
      {"dir/x.lime", 2, 3, "dir/x.lime.vol0003"},
  };
  for (const Case& c : cases) {
    char* name = VORN_filename_edit(c.path, c.volfmt, c.node);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, c.name);
    // The caller owns the name, even for format 0 where its text equals the path.
    std::free(name);
  }
}

}  // namespace
