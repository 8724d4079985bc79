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
//  flattenTables(lists, tables, count_tables, mismatch)  the flat form that
//      serialize() and the group-baryon tables share: lists[o].op is a
//      multi3d (E1 x E2 x E3, the third index fastest) and tables(lists[o],
//      j, k, l) gives the momentum x time tables of an entry; the header
//      (n, 0), (E2, E3), (E1, V or 0), (M, T) comes from list 0, entry
//      (0, 0, 0) and its first table (V, the entry's table count, when
//      count_tables), zeros where there is nothing. Every table is counted
//      before the array is sized; a count other than the header's product
//      calls mismatch(count + 4), which must not return.
//  baryonInsertion(op, first, second, third, isign, phases)  the table of
//      one ordering: extents (first.size(), second.size(), third.size()),
//      one call of op per entry, each component projected onto the momenta
//      of phases on every time slice. The projections of all entries that
//      share j and k (every l, every component) are made in one site pass
//      per call and summed over the nodes at once. Collective.
#ifndef VELTRA_STOCH_BARYON_OPERATOR_H
#define VELTRA_STOCH_BARYON_OPERATOR_H

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "meas/hadron/baryon_operator.h"
#include "util/ft/sftmom.h"
#include "zam.h"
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

template <class List, class Tables>
ZAM::multi1d<ZAM::Complex> flattenTables(const ZAM::multi1d<List>& lists, Tables tables,
                                         bool count_tables,
                                         const std::function<void(size_t)>& mismatch) {
  const int n = lists.size();
  int E1 = 0, E2 = 0, E3 = 0, V = 0, M = 0, T = 0;
  if (n > 0) {
    const auto& op = lists[0].op;
    E1 = op.size3();
    E2 = op.size2();
    E3 = op.size1();
    if (E1 > 0 && E2 > 0 && E3 > 0) {
      const auto first = tables(lists[0], 0, 0, 0);
      V = first.size();
      if (V > 0) {
        M = first[0]->size2();
        T = first[0]->size1();
      }
    }
  }
  // Count every table first: the header speaks for the first entries alone.
  auto each = [&](auto f) {
    for (int o = 0; o < n; ++o) {
      const auto& op = lists[o].op;
      for (int j = 0; j < op.size3(); ++j)
        for (int k = 0; k < op.size2(); ++k)
          for (int l = 0; l < op.size1(); ++l)
            for (const ZAM::multi2d<ZAM::Complex>* t : tables(lists[o], j, k, l)) f(*t);
    }
  };
  size_t values = 0;
  each([&](const ZAM::multi2d<ZAM::Complex>& t) {
    values += static_cast<size_t>(t.size2()) * t.size1();
  });
  const size_t header = static_cast<size_t>(n) * E1 * E2 * E3 * (count_tables ? V : 1) * M * T;
  if (values != header || values + 4 > static_cast<size_t>(std::numeric_limits<int>::max()))
    mismatch(values + 4);

  ZAM::multi1d<ZAM::Complex> flat(static_cast<int>(values) + 4);
  flat[0] = ZAM::cmplx(ZAM::Real(n), ZAM::Real(0));
  flat[1] = ZAM::cmplx(ZAM::Real(E2), ZAM::Real(E3));
  flat[2] = ZAM::cmplx(ZAM::Real(E1), ZAM::Real(count_tables ? V : 0));
  flat[3] = ZAM::cmplx(ZAM::Real(M), ZAM::Real(T));
  int at = 4;
  each([&](const ZAM::multi2d<ZAM::Complex>& t) {
    for (int p = 0; p < t.size2(); ++p)
      for (int s = 0; s < t.size1(); ++s) flat[at++] = t(p, s);
  });
  return flat;
}

BaryonOperator_t::BaryonOperatorInsertion_t baryonInsertion(
    const BaryonOperator<ZAM::LatticeFermion>& op,
    const std::vector<const ZAM::LatticeFermion*>& first,
    const std::vector<const ZAM::LatticeFermion*>& second,
    const std::vector<const ZAM::LatticeFermion*>& third, int isign, const SftMom& phases);

}  // namespace Veltra

#endif
