// The stochastic meson operator: for each of the sixteen gamma insertions a
// table over (left dilution j, right dilution k) whose entries hold the
// momentum projections on every time slice of
//   localInnerProduct(left[j], Gamma(g) right[k]) restricted to the time
//   slice of left[j],
// the left fields being (smeared) noise sources, the right ones (smeared)
// solutions. STOCH_MESON writes two of them into one record file.
//
//  MesonOperator_t  smearing_l, smearing_r (the smearing group texts),
//      mom2_max, j_decay, seed_l, seed_r and the insertions; a new record
//      is empty.
//  write(xml, name, op)  the record XML: group name (none for ".") with
//      version 1, mom2_max, j_decay, seed_l and seed_r (each Seed of four
//      elem), smearing_l, smearing_r. The tables are not written.
//  op.serialize()  the flat form: (N, 0), (R, K), (M, T), then every value,
//      insertion g, row j, column k, momentum p, time t (t fastest), the
//      extents taken from insertion 0, element (0, 0). Every table is
//      checked against those extents first (a differing or empty table ends
//      the job: "MesonOperator_t: uneven tables in serialization"), so the
//      array is never overrun; no insertions give the header (0,0),(0,0),
//      (0,0) only.
//  mesonInsertions(left, right, slices, phases)  the sixteen tables of the
//      fields: row j of every table from left[j], evaluated on the time
//      slice slices[j] only (every other slice of the projection is zero),
//      column k from right[k]. Collective.
#ifndef VELTRA_MESON_OPERATOR_H
#define VELTRA_MESON_OPERATOR_H

#include <string>
#include <vector>

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct MesonOperator_t {
  struct MesonOperatorInsertion_t {
    struct MesonOperatorElement_t {
      ZAM::multi2d<ZAM::Complex> elem;
    };
    ZAM::multi2d<MesonOperatorElement_t> op;
  };

  std::string smearing_l;
  std::string smearing_r;
  int mom2_max = 0;
  int j_decay = -1;
  ZAM::Seed seed_l;
  ZAM::Seed seed_r;
  ZAM::multi1d<MesonOperatorInsertion_t> insertions;

  ZAM::multi1d<ZAM::Complex> serialize() const;
};

void write(ZAM::XMLWriter& xml, const std::string& name, const MesonOperator_t& op);

ZAM::multi1d<MesonOperator_t::MesonOperatorInsertion_t> mesonInsertions(
    const std::vector<ZAM::LatticeFermion>& left, const std::vector<ZAM::LatticeFermion>& right,
    const std::vector<int>& slices, const SftMom& phases);

}  // namespace Veltra

#endif
