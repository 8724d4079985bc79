// The NamedObject groups that several measurements share: the ids of the
// objects a measurement reads from and stores into the named-object map,
// declared once (core/param_record.h), every id required.
//
//  GaugeObject_t        gauge_id
//  GaugeOutputObject_t  gauge_id, output_id (the links a state makes)
//  PropObject_t         gauge_id, source_id, prop_id (a solve's source and
//                       its propagator)
#ifndef VELTRA_NAMED_OBJECT_IDS_H
#define VELTRA_NAMED_OBJECT_IDS_H

#include <string>

#include "core/param_record.h"

namespace Veltra {

struct GaugeObject_t {
  std::string gauge_id;
  static const RecordLayout<GaugeObject_t>& layout();
};
VELTRA_RECORD_IO(GaugeObject_t)

struct GaugeOutputObject_t {
  std::string gauge_id;
  std::string output_id;
  static const RecordLayout<GaugeOutputObject_t>& layout();
};
VELTRA_RECORD_IO(GaugeOutputObject_t)

struct PropObject_t {
  std::string gauge_id;
  std::string source_id;
  std::string prop_id;
  static const RecordLayout<PropObject_t>& layout();
};
VELTRA_RECORD_IO(PropObject_t)

}  // namespace Veltra

#endif
