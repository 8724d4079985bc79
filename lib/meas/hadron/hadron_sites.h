// Site-level tools of the hadron contractions: complex numbers without the
// library's range checks, the spin-colour entries of one site copied out of
// a propagator field, gamma matrices as signed permutations, sparse spin
// matrices, and the accumulation of correlator values per momentum and
// time slice with one global sum at the end.
//
// Cplx                the site complex type (util/site/site_complex.h); the
//                     unit phases of the gamma matrices (timesPhase) are
//                     written out, so no library call handles infinities.
// SiteProp            the 4 x 4 spin by 3 x 3 colour entries of one site,
//                     [s][s'][a][b]; load(q, i) copies site i of q.
// GammaPerm           row s of Gamma(n): the column of its one non-zero
//                     entry and that entry (1, -1, i or -i) as a phase
//                     number 0..3 (gamma_detail::Phase).
// SparseSpin          the non-zero entries of a spin matrix as (row,
//                     column, value) triples, taken from a SpinMatrix.
// SliceMomentumSums   n correlators summed over the sites of each time
//                     slice with the phase of each momentum of a set:
//                     add(i, c) adds the n values c of local site i,
//                     finish() makes the one global sum of the whole table
//                     (collective); at(c, p, t) reads it afterwards, and
//                     table() gives it as [c][p][t].
//                     Accumulation follows the local site order, as the
//                     library's sumMulti does.
// fromSource(table, c, p, t0)  the Lt values of correlator c at momentum p
//                     with entry k holding time slice (k + t0) mod Lt.
// writeMomenta(xml, phases, name, corr)  the array group `momenta` of one
//                     `elem` per momentum p of the set: sink_mom_num p,
//                     sink_mom (its components) and the element `name`
//                     holding corr(p) (one `elem` with re and im per entry).
#ifndef VELTRA_HADRON_SITES_H
#define VELTRA_HADRON_SITES_H

#include <functional>
#include <string>
#include <vector>

#include "util/ft/sftmom.h"
#include "util/site/site_complex.h"
#include "zam_gamma.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {
namespace hadron_detail {

using SiteMath::Cplx;

// z times the unit 1, -1, i, -i of gamma_detail::Phase.
inline Cplx timesPhase(int phase, const Cplx& z) {
  switch (phase) {
    case ZAM::gamma_detail::kOne:
      return z;
    case ZAM::gamma_detail::kMinusOne:
      return -z;
    case ZAM::gamma_detail::kI:
      return Cplx(-z.im, z.re);
    default:
      return Cplx(z.im, -z.re);
  }
}
// The phase of the product of two phases.
inline int phaseProduct(int a, int b) {
  // 1 = i^0, -1 = i^2, i = i^1, -i = i^3.
  static const int power[4] = {0, 2, 1, 3};
  static const int phase[4] = {ZAM::gamma_detail::kOne, ZAM::gamma_detail::kI,
                               ZAM::gamma_detail::kMinusOne, ZAM::gamma_detail::kMinusI};
  return phase[(power[a] + power[b]) % 4];
}

struct SiteProp {
  Cplx e[4][4][3][3];
};

inline void load(SiteProp& p, const ZAM::LatticePropagator& q, int i) {
  const auto& site = q.elem(i);
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
          const auto& z = site.elem(s, t).elem(a, b);
          p.e[s][t][a][b] = Cplx(z.real(), z.imag());
        }
}

struct GammaPerm {
  int col[4];
  int phase[4];
  // The row whose non-zero entry lies in column j.
  int rowOf[4];
};

inline GammaPerm gammaPerm(int n) {
  GammaPerm g;
  for (int s = 0; s < 4; ++s) {
    g.col[s] = ZAM::gamma_detail::kGamma[n][s].col;
    g.phase[s] = ZAM::gamma_detail::kGamma[n][s].phase;
  }
  for (int s = 0; s < 4; ++s) g.rowOf[g.col[s]] = s;
  return g;
}

struct SpinEntry {
  int row;
  int col;
  Cplx v;
};
typedef std::vector<SpinEntry> SparseSpin;

SparseSpin sparse(const ZAM::SpinMatrix& m);

class SliceMomentumSums {
 public:
  SliceMomentumSums(const SftMom& phases, int ncorr);
  void add(int site, const Cplx* values);
  void finish();
  Cplx at(int c, int p, int t) const {
    const size_t k = (static_cast<size_t>(c) * nmom + p) * nt + t;
    return Cplx(sums[2 * k], sums[2 * k + 1]);
  }
  ZAM::multi3d<ZAM::Complex> table() const;
  int numMom() const { return nmom; }
  int numSlices() const { return nt; }

 private:
  const SftMom& phases;
  int ncorr, nmom, nt;
  const ZAM::multi1d<int>& slice;
  std::vector<double> sums;
};

ZAM::multi1d<ZAM::Complex> fromSource(const ZAM::multi3d<ZAM::Complex>& table, int c, int p,
                                      int t0);

void writeMomenta(ZAM::XMLWriter& xml, const SftMom& phases, const std::string& name,
                  const std::function<ZAM::multi1d<ZAM::Complex>(int)>& corr);

}  // namespace hadron_detail
}  // namespace Veltra

#endif
