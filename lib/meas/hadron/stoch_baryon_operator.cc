// The stochastic baryon operator record (see stoch_baryon_operator.h).
#include "meas/hadron/stoch_baryon_operator.h"

#include <limits>

#include "meas/hadron/hadron_sites.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// Builds, describes and flattens the baryon operator record. baryonInsertion evaluates the
// operator for one quark ordering and returns a table of the type that orderings holds. write puts
// only the settings, seeds and permutations into XML, while serialize turns the tables of all
// orderings into one flat array.
typedef BaryonOperator_t::BaryonOperatorInsertion_t Insertion;
typedef Insertion::BaryonOperatorIndex_t Index;

}  // namespace

ZAM::multi1d<ZAM::Complex> BaryonOperator_t::serialize() const {
  return flattenTables(
      orderings,
      [](const Insertion& ins, int j, int k, int l) {
        // Holds pointers into the record, not copies, so the record must not change while
        // flattenTables runs. It asks for the tables of an entry once to count the values and
        // again to copy them.
        std::vector<const ZAM::multi2d<ZAM::Complex>*> t;
        const auto& ind = ins.op(j, k, l).ind;
        for (int m = 0; m < ind.size(); ++m) t.push_back(&ind[m]);
        return t;
      },
      true, [](size_t) { ZAM::fatal("STOCH_BARYON", ": size mismatch in serialization"); });
}

void write(ZAM::XMLWriter& xml, const std::string& name, const BaryonOperator_t& op) {
  // With "." the fields go into the group already open, so the pop at the end has to test the same
  // condition to keep the groups balanced.
  if (name != ".") ZAM::push(xml, name);
  ZAM::write(xml, "version", 1);
  ZAM::write(xml, "mom2_max", op.mom2_max);
  ZAM::write(xml, "j_decay", op.j_decay);
  ZAM::write(xml, "seed_l", op.seed_l);
  ZAM::write(xml, "seed_m", op.seed_m);
  ZAM::write(xml, "seed_r", op.seed_r);
  ZAM::write(xml, "perms", op.perms);
  if (name != ".") ZAM::pop(xml);
}

BaryonOperator_t::BaryonOperatorInsertion_t baryonInsertion(
    const BaryonOperator<ZAM::LatticeFermion>& op,
    const std::vector<const ZAM::LatticeFermion*>& first,
    const std::vector<const ZAM::LatticeFermion*>& second,
    const std::vector<const ZAM::LatticeFermion*>& third, int isign, const SftMom& phases) {
  using hadron_detail::Cplx;
  Insertion ins;
  const int D1 = first.size(), D2 = second.size(), D3 = third.size();
  ins.op.resize(D1, D2, D3);
  const int nsites = ZAM::Layout::sitesOnNode();
  std::vector<ZAM::multi1d<ZAM::LatticeComplex>> row(D3);
  std::vector<Cplx> values;
  for (int j = 0; j < D1; ++j)
    for (int k = 0; k < D2; ++k) {
      for (int l = 0; l < D3; ++l) {
        row[l] = op(*first[j], *second[k], *third[l], isign);
        // One component count M serves the whole row in the flat index below, so each l must give
        // as many components as l = 0 did.
        if (row[l].size() != row[0].size())
          ZAM::fatal("STOCH_BARYON: the baryon operator gave ", row[l].size(), " components after ",
                     row[0].size());
      }
      // The projections of the whole row (every l, every component) in one
      // pass over the sites and one global sum.
      const int M = D3 > 0 ? row[0].size() : 0;
      hadron_detail::SliceMomentumSums sums(phases, D3 * M);
      values.resize(static_cast<size_t>(D3) * M);
      for (int x = 0; x < nsites && M > 0; ++x) {
        for (int l = 0; l < D3; ++l)
          for (int m = 0; m < M; ++m) {
            const auto& z = row[l][m].elem(x).elem().elem();
            // The component runs fastest: with M = 4, l = 2 and m = 1 the value goes to place 9.
            // The read-back through sums.at uses the same index, so both must change together.
            values[static_cast<size_t>(l) * M + m] = Cplx(z.real(), z.imag());
          }
        sums.add(x, values.data());
      }
      // Completes the sums over the nodes, so it must come before sums.at and be reached by every
      // node for each j and k.
      sums.finish();
      for (int l = 0; l < D3; ++l) {
        Index& e = ins.op(j, k, l);
        e.ind.resize(M);
        for (int m = 0; m < M; ++m) {
          e.ind[m].resize(sums.numMom(), sums.numSlices());
          for (int p = 0; p < sums.numMom(); ++p)
            for (int t = 0; t < sums.numSlices(); ++t) {
              const Cplx v = sums.at(l * M + m, p, t);
              e.ind[m](p, t) = ZAM::cmplx(ZAM::Real(v.re), ZAM::Real(v.im));
            }
        }
      }
    }
  return ins;
}

}  // namespace Veltra
