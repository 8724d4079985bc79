// SHELL_SINK: the sink smearing by a quark smearing and a displacement (with
// PLUS), both on a link-smeared copy of the links, in the order the input
// chooses; for propagators and fermions.
//
//  Params  quark_smear_firstP (true: smear, then displace), smearing_group,
//      displacement_group, link_smearing_group (GroupXML_t; empty and true
//      when default-constructed); the declared record of the Sink group at
//      path, written (and read) in this order: version 1, 2 or 3 (another
//      prints "Params: parameter version N unsupported." and ends the job
//      through ZAM::fatal; written 3), SinkType "SHELL_SINK" (written, not
//      read), the required SmearingParam group (key wvf_kind), the
//      displacement as for the point sink, the optional LinkSmearing group,
//      then quark_smear_firstP, true unless version 3 reads it (required
//      there). Reader failures pass through. The groups are written as
//      their texts (as they stand, without an XML declaration).
//  SinkSmear<T>  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made (quark_source_sink.h).
//      smearSourceSink(p, links, quark), its operator()(quark): makes the
//      quark smearing and the displacement of the field type anew (the
//      propagator kind printing "Shell sink", "Quark smearing type = " and
//      "Displacement type = " with the keys) and applies them in the chosen
//      order; a text exception there prints "SHELL_SINK: Caught Exception
//      smearing: " and the text and ends the job through ZAM::fatal.
//  registerAll()  as for the point sink, registering the link smearings,
//      the quark smearings and the displacements first.
#ifndef VELTRA_SH_SINK_SMEARING_H
#define VELTRA_SH_SINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"

namespace Veltra {

namespace ShellQuarkSinkSmearingEnv {

struct Params {
  bool quark_smear_firstP = true;
  GroupXML_t smearing_group;
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  static const RecordLayout<Params>& layout();
};
VELTRA_SINK_SMEARING_KIND()

}  // namespace ShellQuarkSinkSmearingEnv

}  // namespace Veltra

#endif
