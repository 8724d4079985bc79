// POINT_SINK: the sink smearing that keeps the sink point-like: only an
// optional displacement, with PLUS, along a link-smeared copy of the links;
// for propagators and fermions.
//
//  Params  displacement_group, link_smearing_group (GroupXML_t; empty when
//      default-constructed); the declared record of the Sink group at path,
//      written (and read) in this order: version 1 or 2 (another prints
//      "Params: parameter version N unsupported." and ends the job through
//      ZAM::fatal; written 2), SinkType "POINT_SINK" (written, not read),
//      the optional LinkSmearing group (default NONE), the displacement:
//      version 1 turns the optional disp_length and disp_dir (0 when
//      absent; disp_dir 0..3) into a SIMPLE_DISPLACEMENT group and ignores
//      a Displacement element, version 2 reads the optional Displacement
//      group (default NONE). Reader failures pass through. The groups are
//      written as their texts, inserted as they stand (without an XML
//      declaration).
//  SinkSmear<T>  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made (quark_source_sink.h).
//      smearSourceSink(p, links, quark), its operator()(quark) (the
//      propagator kind first prints "Point sink"): makes the displacement of
//      the field type anew and applies it with PLUS; a text exception there
//      prints "POINT_SINK: Caught Exception in displacement: " and the text
//      and ends the job through ZAM::fatal.
//  registerAll()  the first call registers the link smearings and the
//      displacements, then "POINT_SINK" in the propagator and the fermion
//      source and sink smearing factories; the AND of the results.
#ifndef VELTRA_PT_SINK_SMEARING_H
#define VELTRA_PT_SINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"

namespace Veltra {

namespace PointQuarkSinkSmearingEnv {

struct Params {
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  static const RecordLayout<Params>& layout();
};
VELTRA_SINK_SMEARING_KIND()

}  // namespace PointQuarkSinkSmearingEnv

}  // namespace Veltra

#endif
