// KIV error texts, the last error number and the node-prefixed lines.
// Runs on 1, 2, 4 and 16 processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kiv.h"
#include "kiv_test_util.h"

namespace {

using kivtest::me;
using kivtest::nodes;

std::string host() {
  char h[256] = {0};
  // The zeroed buffer and the length of one less than its size keep the last byte zero, so the
  // name is terminated even when gethostname cuts it.
  gethostname(h, sizeof h - 1);
  return h;
}

TEST(KivDiagnostics, ErrorStrings) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "successful"},
      {4097, "general KIV error"},
      {4102, "malloc failure"},
      {4111, "invalid function arguments"},
      {4114, "declare memory size exceeeds the maximum allowed size"},
      {4120, "a sending/receiving operation applied in a wrong state"},
      {4121, "communication time out"},
      {99999, "unknown error code 99999"},
      {4096, "unknown error code 4096"},
      {4122, "unknown error code 4122"},
      {-3, "unknown error code -3"},
      {46, "unknown error code 46"},
  };
  // 4096 and 4122 lie next to the known codes 4097 and 4121, and 46 follows 45, the highest MPI
  // code tried below, so these cases pin the edges of the ranges.
  for (const Case& c : cases) EXPECT_STREQ(KIV_error_string(c.code), c.text) << c.code;
  // MPI's own codes pass through to MPI's texts.
  for (int code : {1, 13, 45}) {
    // The wording differs between MPI libraries, so only a non-empty text that is not the KIV
    // fallback is required.
    std::string t = KIV_error_string(code);
    EXPECT_FALSE(t.empty());
    EXPECT_EQ(t.find("unknown error code"), std::string::npos) << code;
  }
}

TEST(KivDiagnostics, LastErrorNumber) {
  char b[4];
  // The negative size makes the declaration fail without a handle, so the code is read back
  // through a null one.
  EXPECT_EQ(KIV_declare_msgmem(b, -1), nullptr);
  EXPECT_EQ(KIV_get_error_number(nullptr), 4111);
  EXPECT_STREQ(KIV_get_error_string(nullptr), "invalid function arguments");
}

TEST(KivDiagnostics, PrefixedLines) {
  // Process 1 of 4 on host abc expects "KIV m1,n4@abc".
  std::string prefix = "KIV m" + std::to_string(me()) + ",n" + std::to_string(nodes()) + "@" + host();
  testing::internal::CaptureStderr();
  KIV_error("code %d of %s", 7, "x");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, prefix + " error: code 7 of x\n");

  testing::internal::CaptureStdout();
  KIV_info("i%d", 1);
  KIV_printf("p");
  std::string out = testing::internal::GetCapturedStdout();
  // The formats hold no newline, so KIV must end each line itself.
  EXPECT_EQ(out, prefix + " info: i1\n" + prefix + ": p\n");

  // The message is cut at 1024 bytes (1023 characters and the end).
  std::string longText(3000, 'a');
  testing::internal::CaptureStderr();
  KIV_error("%s", longText.c_str());
  err = testing::internal::GetCapturedStderr();
  // The limit applies to the formatted message alone: prefix and newline come on top of the 1023
  // characters.
  EXPECT_EQ(err, prefix + " error: " + std::string(1023, 'a') + "\n");
}

}  // namespace
