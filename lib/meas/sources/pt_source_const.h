// POINT_SOURCE: the point source construction of propagators, a unit
// spin-colour matrix at one site, displaced along optionally link-smeared
// links.
//
//  Params  displacement_group, link_smearing_group (GroupXML_t), j_decay
//      (kept, not used), t_srce (the site); the declared record of the
//      Source group at path, read (and written) in this order: version 1 or
//      2 (another prints "Params: parameter version N unsupported." and ends
//      the job through ZAM::fatal; written 2); version 1 turns the optional
//      disp_length and disp_dir (0 when absent; disp_dir 0..3) into a
//      SIMPLE_DISPLACEMENT group, version 2 reads the optional Displacement
//      group (default NONE); then j_decay and t_srce (required; t_srce must
//      hold 4 coordinates inside the lattice, else "POINT_SOURCE: Invalid
//      ..." and the end of the job), then the optional LinkSmearing group
//      (default NONE). Reader failures pass through. The groups are written
//      as their texts.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Point source", link-smears a copy of u ("Link smearing type = " and
//      its key), makes the displacement, fills the 12 columns with the unit
//      vector at t_srce ("color = " c, then "spin = " s for each of its
//      columns, colour outer), displaces the whole with MINUS on the
//      smeared copy and returns it. A text exception of these steps (a key
//      that is not registered, a bad group) prints "POINT_SOURCE: Caught
//      Exception in source construction: " and the text and ends the job
//      through ZAM::fatal.
//  pointPropagator(t_srce)  the 12 unit columns at one site with their
//      "color = " and "spin = " lines, for this and the shell source.
//  registerAll()  the first-time registration (the link smearings, the
//      displacements, then "POINT_SOURCE" in the propagator
//      source-construction factory; the AND of the three).
#ifndef VELTRA_PT_SOURCE_CONST_H
#define VELTRA_PT_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace PointQuarkSourceConstEnv {

struct Params {
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  int j_decay = -1;
  ZAM::multi1d<int> t_srce;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

ZAM::LatticePropagator pointPropagator(const ZAM::multi1d<int>& t_srce);

}  // namespace PointQuarkSourceConstEnv

}  // namespace Veltra

#endif
