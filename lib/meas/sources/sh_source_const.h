// SHELL_SOURCE: the shell source construction of propagators, a point source
// smeared by a quark smearing and displaced, both along optionally
// link-smeared links, in the order the parameters choose.
//
//  Params  quark_smear_lastP (true: displace first, smear last),
//      smearing_group, displacement_group, link_smearing_group (GroupXML_t),
//      j_decay (kept, not used), t_srce (the site); the declared record of
//      the Source group at path, read (and written) in this order: version
//      1, 2 or 3 (another prints "Params: parameter version N unsupported."
//      and ends the job through ZAM::fatal; written 3); quark_smear_lastP,
//      true unless version 3 reads it; the displacement as for the point
//      source (version 1 from disp_length and disp_dir, later versions the
//      optional Displacement group); then the required SmearingParam group
//      (key wvf_kind), the optional LinkSmearing group, t_srce (4
//      coordinates inside the lattice, else "SHELL_SOURCE: Invalid ..." and
//      the end of the job) and j_decay. Reader failures pass through. The
//      groups are written as their texts.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Shell source", link-smears a copy of u ("Link smearing type = "),
//      makes the quark smearing ("Quark smearing type = ") and the
//      displacement ("Displacement type = "), each line followed by its
//      key, all three before any is applied; builds the point source at
//      t_srce (its "color = " and "spin = " lines); then displaces with
//      MINUS and smears when quark_smear_lastP, else smears and displaces,
//      on the smeared copy. A text exception of these steps prints
//      "SHELL_SOURCE: Caught Exception smearing: " and the text and ends the
//      job through ZAM::fatal.
//  registerAll()  the first-time registration (the link smearings, the
//      quark smearings, the displacements, then "SHELL_SOURCE" in the
//      propagator source-construction factory; the AND of the four).
#ifndef VELTRA_SH_SOURCE_CONST_H
#define VELTRA_SH_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace ShellQuarkSourceConstEnv {

struct Params {
  bool quark_smear_lastP = true;
  GroupXML_t smearing_group;
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  int j_decay = -1;
  ZAM::multi1d<int> t_srce;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

}  // namespace ShellQuarkSourceConstEnv

}  // namespace Veltra

#endif
