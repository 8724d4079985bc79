// The parity-Wilson operator: the Wilson operator with the parity-breaking
// mass term i H gamma5,
//
//   M psi     = (Nd + Mass) psi + i H gamma5 psi - D psi / 2,
//   M^dag psi = (Nd + Mass) psi - i H gamma5 psi - D^dag psi / 2,
//
// here in even-odd preconditioned form. With s = +1 for PLUS and -1 for
// MINUS and fact = Nd + Mass, the diagonal block A_s = fact + s i H gamma5
// is inverted exactly, (i gamma5)^2 = -1 giving
// A_s^-1 = (fact - s i H gamma5) / (fact^2 + H^2). The hopping term is
// isotropic.
//
// EvenOddPrecParWilsonLinOpT<Dslash>, an EvenOddPrecHoppingLinOp, holds its
// hopping term by value (EvenOddPrecParWilsonLinOp: a VEKWilsonDslash).
//  create(state, Mass, H)  D.create(state); fact, invDiagRe = fact / (fact^2
//      + H^2) and invDiagH = H / (fact^2 + H^2). fact^2 + H^2 = 0 (Mass = -4
//      with H = 0), or not a number, would divide by zero: it ends the job
//      with "EvenOddPrecParWilsonLinOp: (Nd + Mass)^2 + H^2 must not be zero
//      but is V (Mass = M, H = H)".
//  Diagonal blocks, each writing only its target checkerboard of chi:
//      evenEvenLinOp, oddOddLinOp  fact psi + s H gamma5 (i psi);
//      evenEvenInvLinOp            invDiagRe psi - s invDiagH gamma5 (i psi).
//      The hopping blocks, the forces and getFermBC are the base's.
//  operator()  chi_o = A_s psi_o - D_oe A_s^-1 D_eo psi_o / 4 in five passes
//      (two hopping applications, the inverse diagonal, fact psi - t/4 and
//      the H term), then the boundary condition on the odd sites; even
//      sites are not written. It works in the base's scratch field.
//  nFlops()  (sitesOnNode / 2) (2 D.nFlops() + 192).
// Defined for isign PLUS and MINUS; any other value is taken as MINUS.
#ifndef VELTRA_EOPREC_PARWILSON_LINOP_W_H
#define VELTRA_EOPREC_PARWILSON_LINOP_W_H

#include <cmath>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_hopping_linop_w.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Dslash>
class EvenOddPrecParWilsonLinOpT
    : public EvenOddPrecHoppingLinOp<Dslash> {
  typedef ZAM::LatticeFermion T;
  using EvenOddPrecHoppingLinOp<Dslash>::D;
  typedef ZAM::GammaConst<ZAM::Ns, 15> G5;

 public:
  EvenOddPrecParWilsonLinOpT() {}
  EvenOddPrecParWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                             const ZAM::Real& H_) {
    create(state, Mass_, H_);
  }
  ~EvenOddPrecParWilsonLinOpT() override {}

  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_, const ZAM::Real& H_) {
    Mass = Mass_;
    H = H_;
    D.create(state);
    const double f = ZAM::Nd + toDouble(Mass), h = toDouble(H);
    const double d2 = f * f + h * h;
    if (!(d2 > 0))
      ZAM::fatal("EvenOddPrecParWilsonLinOp: (Nd + Mass)^2 + H^2 must not be zero but is ", d2,
                 " (Mass = ", toDouble(Mass), ", H = ", h, ")");
    const double d = 1 / d2;
    fact = f;
    invDiagRe = f * d;
    invDiagH = h * d;
  }

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    const ZAM::Real sInvH(sign(isign) * toDouble(invDiagH)), sH(sign(isign) * toDouble(H));
    const ZAM::Real quarter(0.25);
    T& t = this->scratch;
    D.apply(t, psi, isign, 0);
    t[ZAM::rb[0]] = invDiagRe * t - sInvH * (G5() * timesI(t));  // A_s^-1 D_eo psi
    D.apply(t, t, isign, 1);
    chi[ZAM::rb[1]] = fact * psi - quarter * t;
    chi[ZAM::rb[1]] += sH * (G5() * timesI(psi));
    this->getFermBC().modifyF(chi, ZAM::rb[1]);
  }

  unsigned long nFlops() const override {
    return static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2) * (2 * D.nFlops() + 192);
  }

  void evenEvenLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    diagonal(chi, psi, isign, ZAM::rb[0]);
  }
  void evenEvenInvLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    const ZAM::Real sInvH(sign(isign) * toDouble(invDiagH));
    chi[ZAM::rb[0]] = invDiagRe * psi - sInvH * (G5() * timesI(psi));
  }
  void oddOddLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    diagonal(chi, psi, isign, ZAM::rb[1]);
  }


 private:
  static double sign(PlusMinus isign) { return isign == PLUS ? 1.0 : -1.0; }
  // chi = fact psi + s H gamma5 (i psi) on s.
  void diagonal(T& chi, const T& psi, PlusMinus isign, const ZAM::OrderedSubset& s) const {
    const ZAM::Real sH(sign(isign) * toDouble(H));
    chi[s] = fact * psi + sH * (G5() * timesI(psi));
  }

  ZAM::Real fact;
  ZAM::Real invDiagRe;
  ZAM::Real invDiagH;
  ZAM::Real Mass;
  ZAM::Real H;
};

// The program's operator, on the kernel-backed hopping term (compiled once,
// in eoprec_parwilson_linop_w.cc).
extern template class EvenOddPrecParWilsonLinOpT<VEKWilsonDslash>;
typedef EvenOddPrecParWilsonLinOpT<VEKWilsonDslash> EvenOddPrecParWilsonLinOp;

}  // namespace Veltra

#endif
