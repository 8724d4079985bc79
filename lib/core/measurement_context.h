// The measurement a run is executing, for the texts and checks that must
// name it from below the measurement layer: a solver's failure deep inside
// an action, the files a run writes.
//
//  MeasurementInProgress scope(key)  while scope lives, key is the running
//      measurement; each scope gets the next ordinal (1, 2, ... in the
//      order the run starts its measurements), so two entries of one key
//      stay apart. The skeleton opens one around every measurement it
//      runs. Scopes do not nest (a measurement runs no other).
//  currentMeasurement()  the running measurement: key empty and ordinal 0
//      outside every scope.
//  describeMeasurement(m)  "measurement N (KEY)", the words that name it
//      in a refusal.
#ifndef VELTRA_MEASUREMENT_CONTEXT_H
#define VELTRA_MEASUREMENT_CONTEXT_H

#include <string>

namespace Veltra {

struct MeasurementId {
  std::string key;
  int ordinal = 0;
};

class MeasurementInProgress {
 public:
  explicit MeasurementInProgress(const std::string& key);
  ~MeasurementInProgress();
  MeasurementInProgress(const MeasurementInProgress&) = delete;
  MeasurementInProgress& operator=(const MeasurementInProgress&) = delete;

 private:
  MeasurementId outer_;
};

const MeasurementId& currentMeasurement();
std::string describeMeasurement(const MeasurementId& m);

}  // namespace Veltra

#endif
