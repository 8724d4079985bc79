// The stochastic baryon operator: for each ordering of three quarks a table
// over (dilution j of the first quark, k of the second, l of the third)
// whose entries hold, per component m of a baryon operator, the momentum
// projections on every time slice of
//   op(first[j], second[k], third[l], isign)[m],
// the fields being diluted noise sources (isign MINUS) or their solutions
// (isign PLUS). STOCH_BARYON writes two of them into one record file.
//
//  BaryonOperator_t  perms (the quark numbers of each ordering), seed_l,
//      seed_m, seed_r, mom2_max, j_decay and one table per ordering; a new
//      record is empty.
//  write(xml, name, op)  the record XML: group name (none for ".") with
//      version 1, mom2_max, j_decay, seed_l, seed_m, seed_r (each Seed of
//      four elem) and perms (one elem of three numbers per ordering). The
//      tables are not written.
//  op.serialize()  the flat form: (O, 0), (E2, E3), (E1, M), (P, T), then
//      every value, ordering o, j, k, l over ordering o's own extents,
//      component m, momentum p, time t (t fastest). The header comes from
//      ordering 0 and its entry (0, 0, 0). Every entry is counted first
//      and the array sized from that count, so it is never overrun; a count
//      that differs from the header's product ends the job with
//      "STOCH_BARYON: size mismatch in serialization". No orderings, or a
//      first table with an empty extent, give a header of zeros for what
//      is missing and every value the tables hold.
//  baryonInsertion(op, first, second, third, isign, phases)  the table of
//      one ordering: extents (first.size(), second.size(), third.size()),
//      one call of op per entry, each component projected onto the momenta
//      of phases on every time slice. The projections of all entries that
//      share j and k (every l, every component) are made in one site pass
//      per call and summed over the nodes at once. Collective.
#ifndef VELTRA_STOCH_BARYON_OPERATOR_H
#define VELTRA_STOCH_BARYON_OPERATOR_H

#include <string>
#include <vector>

#include "meas/hadron/baryon_operator.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct BaryonOperator_t {
  struct BaryonOperatorInsertion_t {
    struct BaryonOperatorIndex_t {
      ZAM::multi1d<ZAM::multi2d<ZAM::Complex>> ind;
    };
    ZAM::multi3d<BaryonOperatorIndex_t> op;
  };

  ZAM::multi1d<ZAM::multi1d<int>> perms;
  ZAM::Seed seed_l;
  ZAM::Seed seed_m;
  ZAM::Seed seed_r;
  int mom2_max = 0;
  int j_decay = -1;
  ZAM::multi1d<BaryonOperatorInsertion_t> orderings;

  ZAM::multi1d<ZAM::Complex> serialize() const;
};

void write(ZAM::XMLWriter& xml, const std::string& name, const BaryonOperator_t& op);

BaryonOperator_t::BaryonOperatorInsertion_t baryonInsertion(
    const BaryonOperator<ZAM::LatticeFermion>& op,
    const std::vector<const ZAM::LatticeFermion*>& first,
    const std::vector<const ZAM::LatticeFermion*>& second,
    const std::vector<const ZAM::LatticeFermion*>& third, int isign, const SftMom& phases);

}  // namespace Veltra

#endif
