// The message of the exception being handled (core/caught_error.h): the
// cause that the output's Failure element gets beside a fatal line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/caught_error.h"

using namespace Veltra;

namespace {

// The message seen inside a handler of whatever throw_it throws, from a
// function the handler calls (as the fatal path calls it).
template <class Throw>
std::string messageOf(Throw throw_it) {
  try {
    throw_it();
  } catch (...) {
    return [] { return caughtMessage(); }();
  }
  return "nothing thrown";
}

}  // namespace

TEST(CaughtMessage, IsTheTextOfEveryKnownKind) {
  EXPECT_EQ(messageOf([] { throw std::string("XPath Query: OverMass did not return unique node"); }),
            "XPath Query: OverMass did not return unique node");
  EXPECT_EQ(messageOf([] { throw "a plain text"; }), "a plain text");
  EXPECT_EQ(messageOf([] { throw std::runtime_error("a library error"); }), "a library error");
  EXPECT_EQ(messageOf([] { throw std::bad_cast(); }), std::bad_cast().what());
}

TEST(CaughtMessage, IsEmptyForOtherKindsAndOutsideHandlers) {
  EXPECT_EQ(messageOf([] { throw 7; }), "");
  EXPECT_EQ(caughtMessage(), "");
  // After a handler has ended, nothing is being handled any more.
  (void)messageOf([] { throw std::string("gone"); });
  EXPECT_EQ(caughtMessage(), "");
}

TEST(CaughtMessage, IsTheInnermostHandlersException) {
  std::string inner, outer;
  try {
    throw std::string("outer");
  } catch (...) {
    try {
      throw std::string("inner");
    } catch (...) {
      inner = caughtMessage();
    }
    outer = caughtMessage();
  }
  EXPECT_EQ(inner, "inner");
  EXPECT_EQ(outer, "outer");
}
