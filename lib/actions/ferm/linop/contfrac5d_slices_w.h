// The fifth-dimension passes of the even-odd continued-fraction overlap
// operators (eoprec_ovlap_contfrac5d_linop_array_w.h): a chain of N5
// slices, tridiagonal in the fifth dimension, whose coefficients are real
// and multiply either gamma_5 or the identity. On the P+ half of a site
// (spins 0 and 1, the first 12 doubles: gamma_5 = +1) and on its P- half
// (spins 2 and 3: gamma_5 = -1) the chain is then a real symmetric
// tridiagonal matrix of its own, so every pass works on the two halves with
// their own tables and needs no spin algebra:
//
//   (A psi)_s = link[s-1] psi_(s-1) + self[h][s] psi_s + link[s] psi_(s+1),
//   (H psi)_s = hop[h][s] psi_s,
//
// h the half, link[-1] and link[N5-1] absent. A is the diagonal block of
// the operators, H the slice factor in front of the hopping term D (the
// hopping block is H D).
//
// ContFrac5DSlices::create(owner, chain)  keeps the tables (chain.self[h]
//     and chain.hop[h] of N5 entries, chain.link of N5-1) and factorises
//     both halves of A (pivots p_0 = self_0, p_s = self_s - link_(s-1)^2 /
//     p_(s-1)); a zero or non-finite pivot ends the job (code 1) with
//     "OWNER: zero pivot in the exact inverse: slice S has pivot V": the
//     block then has no inverse.
// Sites: the sites of a pass in every slice: board(cb) the checkerboard
//     rb[cb] of the data-parallel layer's layout.
// apply(chi, psi, on, t)  chi = A psi on `on`; with t, chi = A psi - H t in
//     the same pass.
// invert(chi, psi, on, hopped)  chi = A^-1 psi, or A^-1 (H psi) when
//     hopped: one forward and one backward sweep over the slices on each
//     cache block of sites (no solver).
// scale(chi, psi, on)  chi = H psi on `on`; slices whose hop entries are
//     both 0 are written as 0 without reading psi.
// Arrays chi, psi and t are distinct and of N5 slices (chi is resized when
// its length differs); only the sites of `on` are written. The passes
// allocate nothing and do not communicate. One caller at a time (the slice
// pointers are kept between calls).
#ifndef VELTRA_CONTFRAC5D_SLICES_W_H
#define VELTRA_CONTFRAC5D_SLICES_W_H

#include <string>
#include <vector>

#include "zam.h"

namespace Veltra {

class ContFrac5DSlices {
 public:
  typedef ZAM::multi1d<ZAM::LatticeFermion> A;
  struct Chain {
    std::vector<double> self[2], hop[2];  // [0] the P+ half, [1] the P- half
    std::vector<double> link;
  };
  struct Sites {
    int first, count;
  };
  static Sites board(int cb);

  ContFrac5DSlices() {}
  void create(const std::string& owner, const Chain& chain);

  int size() const { return N5; }
  void apply(A& chi, const A& psi, Sites on, const A* t = nullptr) const;
  void invert(A& chi, const A& psi, Sites on, bool hopped) const;
  void scale(A& chi, const A& psi, Sites on) const;

 private:
  // Resizes chi to N5 slices and points out, in (and second at t) at the
  // first site of `on` in every slice.
  void prepare(A& chi, const A& psi, const A* t, Sites on) const;

  int N5 = 0;
  Chain c;
  // The factorisation of each half: forward ratios lower[h][s] =
  // link[s-1] / p[h][s-1] (s >= 1), inverse pivots invPivot[h][s] and
  // backward ratios upper[h][s] = link[s] / p[h][s] (s < N5-1).
  std::vector<double> lower[2], invPivot[2], upper[2];
  std::vector<bool> hopped;  // slice s has a hop entry that is not 0
  mutable std::vector<double*> out;
  mutable std::vector<const double*> in, second;
};

}  // namespace Veltra

#endif
