// The fifth-dimension blocks of the ovext operators (the five-dimensional
// form of the partial-fraction overlap operator), shared by the even-odd and
// the unpreconditioned operator. With Npoles poles p, N5 = 2 Npoles + 1
// slices (pole p owns slices 2p and 2p+1, slice L = N5-1 carries the
// four-dimensional field), g5 = gamma_5, D_W = (4 - OverMass) - D/2 (D the
// Wilson hopping term), q = (1 + Mass)/(1 - Mass), D_num = (b5 + c5) D_W,
// D_den = 2 + (b5 - c5) D_W, s_p = sqrt(rootQ_p beta_p), r_p =
// sqrt(resP_p beta_p), the operator is
//
//   (M psi)_2p     = - g5 D_num psi_2p + s_p D_den psi_(2p+1)
//   (M psi)_(2p+1) = s_p D_den psi_2p + beta_p g5 D_num psi_(2p+1) + r_p D_den psi_L
//   (M psi)_L      = g5 (q D_den + coeffP D_num) psi_L - sum_p r_p D_den psi_(2p+1)
//
// Every entry is a + b D_W with real a, b (times g5 on the diagonal), so M =
// A + H D with two site-local blocks of the same "arrow" shape (the pole
// pairs, each coupled to the last slice):
//   A (Diagonal): a + b (4 - OverMass), the terms without D;
//   H (Hopping):  -b/2, the terms with D, applied after D.
// M^dag = A^T + D^dag H^T: the transposed blocks (the two couplings of the
// last slice change sign) are the MINUS tables.
//
// OvExtSlices::create(owner, Npoles, coeffP, resP, rootQ, beta, OverMass,
//     Mass, b5, c5)  the tables of both blocks and of the exact inverse of
//     A (block elimination of the poles into the last slice, per chirality;
//     one set of numbers serves both checkerboards). Refused, each ending
//     the job (code 1) with a line that begins "OWNER: ": resP, rootQ or
//     beta not of Npoles entries; a coefficient that is not finite (a
//     negative product under a square root, a quark mass of 1); a pole
//     block or a last pivot of A that vanishes (A has no inverse).
// Sites: the sites a pass runs on in every slice (NEFSlices::board(cb),
//     NEFSlices::allSites()).
// apply(block, chi, psi, isign, on)  chi = block psi (its transpose for
//     MINUS).
// diagonalPlusHopping(chi, psi, t, isign, on, subtract)  chi = A psi + H t
//     (A psi - H t when subtract; transposed blocks for MINUS).
// diagonalPlusField(chi, psi, t, isign, on, a)  chi = A psi + a t (A^T psi
//     + a t for MINUS).
// invert(chi, psi, isign, on)  chi = A^-1 psi (A^-T psi for MINUS).
// hopThenInvert(chi, psi, isign, on)  chi = A^-1 H psi (the middle of the
//     Schur complement for PLUS; A^-T H^T for MINUS).
// invertThenHop(chi, psi, isign, on)  chi = H A^-1 psi (H^T A^-T for
//     MINUS, the middle of the adjoint Schur complement).
// Each is one pass over the sites of `on`, per site every slice, so that
// each field is read once; chained blocks go through a buffer of one site.
// Arrays chi, psi and t are distinct and psi and t of N5 slices (another
// length ends the job: "OWNER: an input of K slices for an operator of
// N5"); chi is resized when its length differs; only the sites of `on` are
// written; an isign other than PLUS or MINUS ends the job ("Unknown value
// for PLUS /MINUS: S").
// Nothing is allocated and nothing communicates. One caller at a time (the
// slice pointers are kept between calls).
#ifndef VELTRA_OVEXT_SLICES_W_H
#define VELTRA_OVEXT_SLICES_W_H

#include <string>
#include <vector>

#include "actions/ferm/linop/nef_slices_w.h"
#include "actions/ferm/linop/plus_minus.h"
#include "zam.h"

namespace Veltra {

class OvExtSlices {
 public:
  typedef ZAM::multi1d<ZAM::LatticeFermion> A;
  typedef NEFSlices::Sites Sites;
  enum Block { Diagonal, Hopping };

  // One block of arrow shape, per chirality g = +1 (spins 0, 1) or -1:
  //   chi_2p     = g even psi_2p + pole_p psi_(2p+1)
  //   chi_(2p+1) = pole_p psi_2p + g odd_p psi_(2p+1) + toLast_p psi_L
  //   chi_L      = g last psi_L + sum_p fromLast_p psi_(2p+1)
  struct Arrow {
    double even = 0, last = 0;
    std::vector<double> pole, odd, toLast, fromLast;
  };
  // The exact inverse of an arrow block: the pole blocks' inverses
  // [[g invEven, -invPole], [-invPole, g invOdd]], the multipliers e1, e2
  // that eliminate the poles from the last slice, 1 / its pivot, and the
  // multipliers b1, b2 of the last slice in the back substitution.
  struct ArrowInverse {
    std::vector<double> invEven, invPole, invOdd, e1, e2, b1, b2;
    double invPivot = 0;
  };

  OvExtSlices() {}
  void create(const std::string& owner, int Npoles, double coeffP, const std::vector<double>& resP,
              const std::vector<double>& rootQ, const std::vector<double>& beta, double OverMass,
              double Mass, double b5, double c5);

  int size() const { return N5; }
  int poles() const { return Npoles; }
  const Arrow& block(Block b, PlusMinus isign) const;

  void apply(Block b, A& chi, const A& psi, PlusMinus isign, Sites on) const;
  void diagonalPlusHopping(A& chi, const A& psi, const A& t, PlusMinus isign, Sites on,
                           bool subtract) const;
  void diagonalPlusField(A& chi, const A& psi, const A& t, PlusMinus isign, Sites on,
                         double a) const;
  void invert(A& chi, const A& psi, PlusMinus isign, Sites on) const;
  void hopThenInvert(A& chi, const A& psi, PlusMinus isign, Sites on) const;
  void invertThenHop(A& chi, const A& psi, PlusMinus isign, Sites on) const;

 private:
  // Resizes chi to N5 slices and points out, in (and second at t) at the
  // slices' site arrays; ends the job for an unknown isign.
  int prepare(A& chi, const A& psi, const A* t, PlusMinus isign) const;

  std::string name;
  int Npoles = 0, N5 = 0;
  Arrow diagonal[2], hopping[2];  // [0] PLUS, [1] MINUS (transposed)
  Arrow negatedHopping[2];
  ArrowInverse inverse[2];
  mutable std::vector<double*> out, buffer;
  mutable std::vector<const double*> in, second, bufferIn;
  mutable std::vector<double> site;  // one site of every slice, for chained blocks
};

}  // namespace Veltra

#endif
