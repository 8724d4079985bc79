// The running totals of seconds that the gauge utilities keep (the getTime
// of ExpMatEnv, ReunitEnv, TaprojEnv and StoutLinkTimings).
//
//  addTimeSpent(total, body)  runs body() and adds the seconds it took (the
//      monotonic clock of ZAM::StopWatch) to total; a body that ends the job
//      adds nothing. Returns nothing; failures of body pass through.
#ifndef VELTRA_TIME_SPENT_H
#define VELTRA_TIME_SPENT_H

#include "zam_timer.h"

namespace Veltra {

template <class Body>
void addTimeSpent(double& total, Body&& body) {
  ZAM::StopWatch swatch;
  swatch.reset();
  swatch.start();
  body();
  swatch.stop();
  total += swatch.getTimeInSeconds();
}

}  // namespace Veltra

#endif
