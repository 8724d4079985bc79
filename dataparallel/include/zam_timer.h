// Timers and flop counting.
//
// StopWatch: start(), stop(), reset(); getTimeInSeconds() and
//   getTimeInMicroseconds() are valid only after start() and stop() and
//   end the job through fatal with "Either stopwatch not started, or not
//   stopped" otherwise (stop() of a watch never started likewise). The
//   watch reads a monotonic clock, so a step of the time of day never
//   disturbs a measurement; a clock that cannot be read ends the job
//   through fatalLocal.
// FlopCounter: a per-node 64-bit count of floating-point operations;
//   report() is collective (one global sum) and prints the node's and the
//   job's rate on the primary node.
// getClockTime(): microseconds of the monotonic clock, wrapped to 32 bits.
#ifndef ZAM_TIMER_H
#define ZAM_TIMER_H

#include <cstdint>
#include <string>

namespace ZAM {

class StopWatch {
 public:
  StopWatch() = default;
  void reset();
  void start();
  void stop();
  double getTimeInSeconds() const;
  double getTimeInMicroseconds() const;

  // The interval arithmetic of the two queries, on explicit times
  // (seconds and microseconds); exposed so it can be checked directly.
  static double secondsBetween(long s0, long us0, long s1, long us1);
  static double microsecondsBetween(long s0, long us0, long s1, long us1);

 private:
  void checkStopped() const;
  bool started_ = false;
  bool stopped_ = false;
  long start_sec_ = 0, start_usec_ = 0;
  long stop_sec_ = 0, stop_usec_ = 0;
};

class FlopCounter {
 public:
  FlopCounter() = default;
  void reset() { count_ = 0; }
  FlopCounter& operator+=(unsigned long flops) {
    count_ += flops;
    return *this;
  }
  void addFlops(unsigned long flops) { count_ += flops; }
  // flops times the number of sites of the subset s on this node.
  template <class SubsetT>
  void addSiteFlops(unsigned long flops, const SubsetT& s) {
    count_ += static_cast<uint64_t>(flops) * static_cast<uint64_t>(s.numSiteTable());
  }
  uint64_t getFlops() const { return count_; }
  // Collective: every node must call it at the same point.
  void report(const std::string& name, const double& seconds) const;

 private:
  uint64_t count_ = 0;
};

int getClockTime();

}  // namespace ZAM

#endif
