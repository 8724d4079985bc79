// The fifth-dimension blocks of the NEF-type domain-wall operators (the
// NEF operators with constant or per-slice coefficients and the
// overlap-domain-wall operator, which is NEF with b5 = c5 = 1), shared by
// their even-odd and unpreconditioned forms. With D_W = (4 - WilsonMass) -
// D/2, D the Wilson hopping term, P+ = chiralProjectPlus, P- =
// chiralProjectMinus and m = m_q, the operator is
//
//   (M psi)[s] = (b5[s] D_W + 1) psi[s] + (c5[s] D_W - 1) (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m psi[N5-1], psi[N5] = -m psi[0],
//
// that is M = A + D B with two blocks that act in the fifth dimension
// alone, site by site:
//   A (Diagonal): sliceCoeff[s] = b5[s] (4 - WilsonMass) + 1 on the slice
//     itself, neighbourCoeff[s] = c5[s] (4 - WilsonMass) - 1 on its
//     projected neighbours (the terms without D);
//   B (Mixing): -b5[s]/2 on the slice, -c5[s]/2 on its projected
//     neighbours (the terms with D, D applied after B).
// M^dag = A^T + B^T D^dag: MINUS applies the transposed blocks (the
// projections exchanged, each coefficient with its input slice).
//
// NEFSlices::create(owner, WilsonMass, b5, c5, m_q, N5, invertible)  the
//     coefficient tables. Refused, each ending the job (code 1): N5 below
//     2 ("OWNER: N5 = N must be at least 2": the end slices are distinct),
//     a b5 whose length is not N5 (the lines "b5 array size and N5 are
//     inconsistent", "b5_array.size() = L", "N5_ = N"), the same for c5
//     ("c5 array size ..."); when invertible (the even-odd forms, which
//     invert A exactly): a vanishing diagonal entry ("OWNER: zero pivot in
//     the exact inverse: slice S has b5[S] (4 - WilsonMass) + 1 = V (b5[S]
//     = B, WilsonMass = W)") or final pivot ("OWNER: zero determinant in
//     the exact inverse: the last pivot is V (m_q = M, N5 = N)").
// constant(v, N5), values(r)  coefficient lists: N5 copies of v, the
//     values of an array of Reals.
// Sites: the sites a pass runs on in every slice: board(cb) the
//     checkerboard rb[cb], allSites() the whole lattice.
// apply(block, chi, psi, isign, on[, add, a])  chi = block psi (its
//     transpose for MINUS) on `on`, then chi = chi - a add; one pass.
// invert(chi, psi, isign, on)  chi = A^-1 psi (A^-T psi for MINUS).
// invertThenMix(chi, mid, psi, isign, on)  chi = B A^-1 psi (the PLUS
//     middle of the Schur complement; B^T A^-T for MINUS); for PLUS one
//     inverse pass of B A^-1 = K + G A^-1 when every neighbour coefficient
//     of B is k[s] times that of A with |k[s]| <= 4 (B = K A + G row by
//     row), else mid = A^-1 psi and chi = B mid chained on each cache
//     block of sites.
// mixThenInvert(chi, mid, psi, isign, on)  chi = A^-T B^T psi (its MINUS
//     middle; A^-1 B for PLUS): one pass of K + A^-T G for MINUS under the
//     same condition, else mid = B^T psi, chi = A^-T mid chained.
// diagonalMinusMix(chi, psi, t, isign, on)  chi = A^T psi - B^T t (the
//     MINUS end of the Schur complement; A psi - B t for PLUS), one pass.
// dminus(chi, psi, Dpsi, s)  chi = (1 - c5[s] D_W) psi on all sites from
//     Dpsi = D psi (D^dag psi for the adjoint): -neighbourCoeff[s] psi +
//     (c5[s]/2) Dpsi. A slice outside 0 .. N5-1 ends the job ("OWNER:
//     Dminus of slice S, which lies outside 0 .. N5-1").
// Arrays chi, mid and psi (and t) are distinct and of N5 slices (chi and
// mid are resized when their length differs); only the sites of `on` are
// written; an isign other than PLUS or MINUS writes nothing. The passes
// allocate nothing and do not communicate. One caller at a time (the
// slice pointers are kept between calls).
#ifndef VELTRA_NEF_SLICES_W_H
#define VELTRA_NEF_SLICES_W_H

#include <string>
#include <vector>

#include "actions/ferm/linop/plus_minus.h"
#include "dwf_sites.h"
#include "zam.h"

namespace Veltra {

class NEFSlices {
 public:
  typedef ZAM::multi1d<ZAM::LatticeFermion> A;
  enum Block { Diagonal, Mixing };
  struct Sites {
    int first, count;
  };
  static Sites board(int cb);
  static Sites allSites();

  // N5 copies of v (none for an N5 below 1); the values of r.
  static std::vector<double> constant(double v, int N5);
  static std::vector<double> values(const ZAM::multi1d<ZAM::Real>& r);

  NEFSlices() {}
  void create(const std::string& owner, double WilsonMass, const std::vector<double>& b5,
              const std::vector<double>& c5, double m_q, int N5, bool invertible);

  int size() const { return N5; }
  void apply(Block block, A& chi, const A& psi, PlusMinus isign, Sites on,
             const A* add = nullptr, double a = 0) const;
  void invert(A& chi, const A& psi, PlusMinus isign, Sites on) const;
  void invertThenMix(A& chi, A& mid, const A& psi, PlusMinus isign, Sites on) const;
  void mixThenInvert(A& chi, A& mid, const A& psi, PlusMinus isign, Sites on) const;
  void diagonalMinusMix(A& chi, const A& psi, const A& t, PlusMinus isign, Sites on) const;
  void dminus(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
              const ZAM::LatticeFermion& Dpsi, int s) const;

 private:
  const dwf_sites::Coupling& coupling(Block block, PlusMinus isign) const;
  void invertWith(const dwf_sites::CouplingInverse& inv, A& chi, const A& psi, PlusMinus isign,
                  Sites on) const;
  // Resizes chi (and mid) to N5 slices and sets the slice pointers of the
  // fields of one pass on `on`: out, in, middle (mid), second (add); false
  // for an isign other than PLUS or MINUS.
  bool prepare(A& chi, A* mid, const A& psi, const A* add, PlusMinus isign, Sites on) const;
  // Sets the slice pointers of the fields of one pass on `on`.
  void point(std::vector<double*>& p, A& f, Sites on) const;
  void point(std::vector<const double*>& p, const A& f, Sites on) const;

  std::string name;
  int N5 = 0;
  std::vector<double> b5, c5, neighbourCoeff;
  dwf_sites::Coupling diagonal[2], mixing[2];  // [0] PLUS, [1] MINUS
  dwf_sites::Coupling negatedMixing[2];
  dwf_sites::CouplingInverse inverse[2];
  // B A^-1 (PLUS) and A^-T B^T (MINUS) as one inverse pass each, when
  // folded.
  bool folded = false;
  dwf_sites::CouplingInverse mixedInverse[2];
  mutable std::vector<double*> out, middle;
  mutable std::vector<const double*> in, second, middleIn;
};

}  // namespace Veltra

#endif
