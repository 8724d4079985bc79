// Primary-node text streams: formats, primary-only output, collective
// input and fail().
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_stdio.h"

using namespace ZAM;

namespace {

// Captures what ZARIR::cout writes during one call.
template <typename F>
std::string captureCout(F&& f) {
  std::ostringstream out;
  ZARIR::cout.init(&out);
  f();
  // The capture buffer is local, so the stream has to be pointed back at std::cout before the
  // function returns and the buffer is destroyed.
  ZARIR::cout.init(&std::cout);
  return out.str();
}

TEST(StandardOutputStream, FormatsOnThePrimaryNodeOnly) {
  std::string s = captureCout([] {
    ZARIR::cout << 0.1 << " " << 1.0 / 3 << " " << 100.0 << " " << 1e20 << " " << 0.1f << " "
                << static_cast<long double>(1.0L / 3) << " " << true << false << " " << -5
                << " " << static_cast<short>(-2) << " " << static_cast<unsigned short>(7) << " "
                << 3000000000u << " " << -4000000000L << " " << 5UL << " " << 'c'
                << std::string("|str") << std::endl;
  });
  if (Layout::primaryNode()) {
    // Doubles print with 15 significant digits, so 0.1 stays short and 1.0/3 shows fifteen threes.
    // The long double shows only six, the default precision of the stream. Truth values print as
    // digits without a separator, so true and false give 10.
    EXPECT_EQ(s, "0.1 0.333333333333333 100 1e+20 0.1 0.333333 10 -5 -2 7 3000000000 "
                 "-4000000000 5 c|str\n");
  } else {
    EXPECT_EQ(s, "");
  }
}

TEST(StandardOutputStream, PrecisionIsPutBack) {
  std::ostringstream out;
  // Three digits match neither the double nor the float format, so a precision that is not
  // restored shows in the later checks.
  out.precision(3);
  ZARIR::cout.init(&out);
  ZARIR::cout << 1.0 / 3 << " " << 2.0f / 3 << " ";
  const std::streamsize after = out.precision();
  ZARIR::cout << static_cast<long double>(1.0L / 3);
  ZARIR::cout.init(&std::cout);
  EXPECT_EQ(after, 3);
  if (Layout::primaryNode()) {
    // The double prints 15 digits and the float 7, while the long double follows the 3 digits set
    // on the stream. Its 0.333 therefore also shows that the two earlier insertions left the
    // precision as they found it.
    EXPECT_EQ(out.str(), "0.333333333333333 0.6666667 0.333");
  }
}

TEST(StandardOutputStream, FailIsThePrimaryNodesAnswer) {
  std::ostringstream out;
  ZARIR::cout.init(&out);
  EXPECT_FALSE(ZARIR::cout.fail());
  // Only the primary node's stream state counts.
  if (Layout::primaryNode()) out.setstate(std::ios_base::badbit);
  EXPECT_TRUE(ZARIR::cout.fail());
  ZARIR::cout.init(&std::cout);
  // The bad state belongs to the stream that was attached, not to ZARIR::cout, so attaching
  // std::cout gives a good answer again.
  EXPECT_FALSE(ZARIR::cout.fail());
}

TEST(StandardInputStream, EveryNodeGetsThePrimaryNodesValues) {
  // Other nodes' streams hold different text, which must never be read.
  std::istringstream in(Layout::primaryNode() ? "42 word x 2.5 1 7 junk" : "99 other y 9.5 0 8");
  ZARIR::cin.init(&in);
  int i = 0;
  std::string w;
  char c = 0;
  double d = 0;
  bool b = false;
  unsigned long ul = 0;
  // The two texts differ in each value, so a node that read its own stream would fail the checks
  // below, with i at 99 instead of 42 for instance. The word junk stays unread for the failing
  // extraction.
  ZARIR::cin >> i >> w >> c >> d >> b >> ul;
  EXPECT_FALSE(ZARIR::cin.fail());
  EXPECT_EQ(i, 42);
  EXPECT_EQ(w, "word");
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(b);
  EXPECT_EQ(ul, 7u);

  // A failed extraction: fail() on every node, the same value everywhere.
  int bad = Layout::nodeNumber() + 100;
  ZARIR::cin >> bad;
  EXPECT_TRUE(ZARIR::cin.fail());
  // The variable starts as 100 on node 0 and 101 on node 1, so agreement here means that a failed
  // read still overwrites it with one common value.
  EXPECT_TRUE(veltra_test::sameOnEveryNode(bad));
  ZARIR::cin.init(&std::cin);
}

TEST(StandardInputStream, TruthValuesAreDigits) {
  // Without boolalpha a standard stream takes only 0 or 1 as a truth value, so the word is
  // refused.
  std::istringstream in("true");
  ZARIR::cin.init(&in);
  bool b = false;
  ZARIR::cin >> b;
  EXPECT_TRUE(ZARIR::cin.fail());
  ZARIR::cin.init(&std::cin);
}

}  // namespace
