// GoogleTest output of a run on N processes: rank 0 prints the usual
// report on the standard output; every other rank prints only its failed
// assertions and failed tests, on the standard error stream (so that they
// never break into rank 0's lines), each line prefixed with "[rank R] ".
// A failure that happens on one rank alone is thus seen with its place and
// message; the job's exit status fails it as well.
#ifndef VELTRA_TESTS_QUIET_RANKS_H
#define VELTRA_TESTS_QUIET_RANKS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace veltra_test {

// Prints failed assertions and failed tests of one rank, prefixed.
class RankFailurePrinter : public ::testing::EmptyTestEventListener {
 public:
  explicit RankFailurePrinter(int rank) : prefix_("[rank " + std::to_string(rank) + "] ") {}

  void OnTestPartResult(const ::testing::TestPartResult& r) override {
    if (!r.failed()) return;
    std::ostringstream where;
    if (r.file_name() == nullptr) {
      where << "unknown file";
    } else {
      where << r.file_name();
      if (r.line_number() >= 0) where << ":" << r.line_number();
    }
    where << ": Failure";
    print(where.str() + "\n" + r.message());
  }

  void OnTestEnd(const ::testing::TestInfo& t) override {
    if (!t.result()->Failed()) return;
    print(std::string("[  FAILED  ] ") + t.test_suite_name() + "." + t.name());
  }

 private:
  // Every line of `text` with the prefix, in one write.
  void print(const std::string& text) const {
    std::istringstream lines(text);
    std::string out, line;
    while (std::getline(lines, line)) out += prefix_ + line + "\n";
    std::fputs(out.c_str(), stderr);
    std::fflush(stderr);
  }

  std::string prefix_;
};

// Rank 0 keeps the default printer; any other rank swaps it for a
// RankFailurePrinter.
inline void quietNonPrimary(int rank) {
  if (rank == 0) return;
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new RankFailurePrinter(rank));
}

}  // namespace veltra_test

#endif
