// POINT_SOURCE in the fermion source and sink smearing factory: applied to a
// built fermion source, it displaces it along link-smeared links and
// smears nothing. (Another kind than the point source construction of the
// same key.)
//
//  Params  displacement_group, link_smearing_group (GroupXML_t), j_decay
//      (kept, not used); the declared record of the group at path, read
//      (and written) in this order: version 1 or 2 (another prints "Params:
//      parameter version N unsupported." and ends the job with code 1;
//      written 2); the displacement as for the point source (version 1 from
//      disp_length and disp_dir, version 2 the optional Displacement group);
//      j_decay (required); the optional LinkSmearing group. Reader failures
//      pass through. The groups are written as their texts.
//  SourceSmear  keeps the Params and a copy of the gauge field, link-smeared
//      once when it is made (quark_source_sink.h). smearSourceSink(p,
//      links, psi), its operator()(psi): makes the fermion displacement anew
//      and applies it with MINUS; a text exception there prints
//      "POINT_SOURCE: Caught Exception smearing: " and the text and ends
//      the job with code 1. Nothing is printed otherwise.
//  registerAll()  the first-time registration (the link smearings, the
//      displacements, then "POINT_SOURCE" in the fermion source and sink
//      smearing factory).
#ifndef VELTRA_PT_SOURCE_SMEARING_H
#define VELTRA_PT_SOURCE_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"

namespace Veltra {

namespace PointQuarkSourceSmearingEnv {

struct Params {
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  int j_decay = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_SMEARING_KIND(SourceSmear)

}  // namespace PointQuarkSourceSmearingEnv

}  // namespace Veltra

#endif
