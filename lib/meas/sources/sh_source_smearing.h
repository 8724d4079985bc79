// SHELL_SOURCE in the fermion source and sink smearing factory: turns a
// built fermion source into a shell source in place, with a displacement
// (MINUS) and a quark smearing on a link-smeared copy of the links, in the
// order quark_smear_lastP chooses. (Another kind than the shell source
// construction of the same key.)
//
//  Params  quark_smear_lastP (true: displace first, smear last),
//      smearing_group, displacement_group, link_smearing_group (GroupXML_t),
//      j_decay (kept, written back, not used); true, empty and -1 when
//      default-constructed. The declared record of the Source group at
//      path, written (and read) in this order: version 1, 2 or 3 (another
//      prints "Params: parameter version N unsupported." and ends the job
//      through ZAM::fatal; written 3), SourceType "SHELL_SOURCE" (written,
//      not read), the required SmearingParam, the displacement as for the
//      shell source, the optional LinkSmearing, the required j_decay, and
//      quark_smear_lastP, true unless version 3 reads it. Reader failures
//      pass through. The groups are written as their texts (as they stand,
//      without an XML declaration).
//  SourceSmearing  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made (quark_source_sink.h).
//      smearSourceSink(p, links, psi), its operator()(psi): makes the
//      fermion quark smearing and displacement anew and applies them in the
//      chosen order; nothing is printed; a text exception there prints
//      "SHELL_SOURCE: Caught Exception smearing: " and the text and ends the
//      job through ZAM::fatal.
//  registerAll()  the first-time registration (the link smearings, the
//      quark smearings, the displacements, then "SHELL_SOURCE" in the
//      fermion source and sink smearing factory).
#ifndef VELTRA_SH_SOURCE_SMEARING_H
#define VELTRA_SH_SOURCE_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"

namespace Veltra {

namespace ShellQuarkSourceSmearingEnv {

struct Params {
  bool quark_smear_lastP = true;
  GroupXML_t smearing_group;
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  int j_decay = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_SMEARING_KIND(SourceSmearing)

}  // namespace ShellQuarkSourceSmearingEnv

}  // namespace Veltra

#endif
