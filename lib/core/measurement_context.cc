// The running measurement (see measurement_context.h).
#include "core/measurement_context.h"

namespace Veltra {

namespace {

// A run is collective and single-threaded: one running measurement.
MeasurementId running;
int started = 0;

}  // namespace

MeasurementInProgress::MeasurementInProgress(const std::string& key) : outer_(running) {
  running.key = key;
  running.ordinal = ++started;
}

MeasurementInProgress::~MeasurementInProgress() { running = outer_; }

const MeasurementId& currentMeasurement() { return running; }

std::string describeMeasurement(const MeasurementId& m) {
  return "measurement " + std::to_string(m.ordinal) + " (" + m.key + ")";
}

}  // namespace Veltra
