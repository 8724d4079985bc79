// StopWatch, FlopCounter and getClockTime.
#include "zam_timer.h"

#include <time.h>

#include <iostream>

#include "kiv.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace ZAM {

namespace {
// Cuts nanoseconds down to whole microseconds, so 1999 ns becomes 1. On failure it returns false
// and leaves both outputs untouched.
bool readClock(long* sec, long* usec) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *sec = static_cast<long>(ts.tv_sec);
  *usec = static_cast<long>(ts.tv_nsec / 1000);
  return true;
}
}  // namespace

// Only the flags are cleared. The old times stay stored, but checkStopped() bars access to them.
void StopWatch::reset() {
  started_ = false;
  stopped_ = false;
}

void StopWatch::start() {
  // The clock is this node's own; a misuse is met by every node alike.
  if (!readClock(&start_sec_, &start_usec_))
    fatalLocal("Gettimeofday failed in StopWatch::start()");
  started_ = true;
  // A restart invalidates the earlier stop, so a new stop() is needed before a time can be read.
  stopped_ = false;
}

// The started flag stays set, so a second stop() is accepted and extends the interval from the
// same start.
void StopWatch::stop() {
  if (!started_) fatal("Attempting to stop a non running stopwatch in StopWatch::stop()");
  if (!readClock(&stop_sec_, &stop_usec_)) fatalLocal("Gettimeofday failed in StopWatch::end()");
  stopped_ = true;
}

void StopWatch::checkStopped() const {
  if (!(started_ && stopped_)) fatal("Either stopwatch not started, or not stopped");
  // The clock is monotonic, so the stop time never precedes the start
  // time and no rollover check is needed.
}

double StopWatch::secondsBetween(long s0, long us0, long s1, long us1) {
  long sec = s1 - s0;
  long micro = us1 - us0;
  // Borrows one second when the microseconds run backwards: from 1 s 900000 us to 3 s 100000 us
  // gives 2 s and -800000 us, which becomes 1 s and 200000 us, or 1.2.
  if (micro < 0) {
    micro += 1000000;
    sec -= 1;
  }
  return static_cast<double>(sec) + static_cast<double>(micro) / 1e6;
}

// Needs no borrow, as a negative microsecond part simply subtracts: 2000000 - 800000 = 1200000.
double StopWatch::microsecondsBetween(long s0, long us0, long s1, long us1) {
  return static_cast<double>(s1 - s0) * 1000000.0 + static_cast<double>(us1 - us0);
}

double StopWatch::getTimeInSeconds() const {
  checkStopped();
  return secondsBetween(start_sec_, start_usec_, stop_sec_, stop_usec_);
}

double StopWatch::getTimeInMicroseconds() const {
  checkStopped();
  return microsecondsBetween(start_sec_, start_usec_, stop_sec_, stop_usec_);
}

// Every node must call this, because the per-node rates are added in a global sum. For example,
// 3e9 operations in 2 s count as 1500 Mflops for this node.
void FlopCounter::report(const std::string& name, const double& seconds) const {
  double mflops = static_cast<double>(count_) / (seconds * 1000000.0);
  double total = mflops;
  int rc = KIV_sum_double_array(&total, 1);
  if (rc != 0) ZAM_error_exit("FlopCounter::report: global sum failed: %s", KIV_error_string(rc));
  ZARIR::cout << "ZAM:FlopCount:" << name << " Performance/CPU: t=" << seconds
              << "(s) Flops=" << static_cast<double>(count_) << " => " << mflops
              << " Mflops/cpu." << std::endl;
  ZARIR::cout << "ZAM:FlopCount:" << name << " Total performance:  " << total
              << " Mflops = " << total / 1000 << " Gflops = " << total / 1000 / 1000
              << " Tflops" << std::endl;
}

// Keeps the low 32 bits of the microsecond count, so the value wraps after about 4295 s and can be
// negative. A failed clock read yields 0.
int getClockTime() {
  long sec = 0, usec = 0;
  readClock(&sec, &usec);
  uint64_t v = static_cast<uint64_t>(sec) * 1000000u + static_cast<uint64_t>(usec);
  return static_cast<int>(static_cast<uint32_t>(v));
}

}  // namespace ZAM
