// The shared NamedObject groups (see named_object_ids.h).
#include "meas/inline/named_object_ids.h"

namespace Veltra {

// Describes the shared id groups as record layouts: member ties an XML name to a string field, and
// the objectId check written after it covers that id. A layout is a function-local static, built
// on the first call and handed out by reference, so later callers share one object that must not
// be changed.
const RecordLayout<GaugeObject_t>& GaugeObject_t::layout() {
  static const RecordLayout<GaugeObject_t> l =
      RecordLayout<GaugeObject_t>("NamedObject")
          .member("gauge_id", &GaugeObject_t::gauge_id)
          .check(checks::objectId());
  return l;
}

const RecordLayout<GaugeOutputObject_t>& GaugeOutputObject_t::layout() {
  using N = GaugeOutputObject_t;
  // The check is repeated after both members because it goes with the member before it; an id
  // added here needs its own.
  static const RecordLayout<N> l = RecordLayout<N>("NamedObject")
                                       .member("gauge_id", &N::gauge_id)
                                       .check(checks::objectId())
                                       .member("output_id", &N::output_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<PropObject_t>& PropObject_t::layout() {
  using N = PropObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("NamedObject")
                                       .member("gauge_id", &N::gauge_id)
                                       .check(checks::objectId())
                                       .member("source_id", &N::source_id)
                                       .check(checks::objectId())
                                       .member("prop_id", &N::prop_id)
                                       .check(checks::objectId());
  return l;
}

}  // namespace Veltra
