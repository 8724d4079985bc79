// The interface of clover terms and the gauge forces all of them share.
//
// A clover term A is the site-local part of the clover and SLIC operators:
// a hermitian 12 x 12 matrix on spin and colour at every site, built from
// the clover-leaf field strength F_{mu nu} of its links (mesField) with the
// plane coefficients c_{mu nu} = getCloverCoeff(mu, nu),
//   A(x) = diagMass - sum_{mu<nu} c_{mu nu} Gamma(2^mu + 2^nu) (x) F_{mu nu}(x).
// It is a DslashLinearOperator whose apply works within one checkerboard;
// the sign argument is ignored everywhere (A is hermitian).
//
// CloverTermBase (kinds supply getFermBC, apply and the five operations
// below; ZAMCloverTerm is the one kind)
//  subset()   all. nFlops() 552, the operations of one site's application.
//  deriv(dU, chi, psi, isign, cb)  the force of chi^dag A_cb psi, A_cb the
//      term restricted to the sites of rb[cb], in the force convention of
//      linearop.h: dU (resized to Nd when it holds another number of fields)
//      receives, per link direction mu, the clover-leaf staples of every
//      plane (mu, nu) with the spin trace S = -+c_{mu nu}/8 Tr_spin[
//      Gamma(2^mu + 2^nu) psi chi^dag] inserted at their corners on rb[cb]
//      (the sign flips for nu < mu, where Gamma orders the two gammas the
//      other way); then the boundary condition's zero. Collective (shifts).
//  deriv(dU, chi, psi, isign)  the checkerboard 0 form plus the
//      checkerboard 1 form.
//  derivTrLn(dU, isign, cb)  the force of ln det A on rb[cb]: as deriv with
//      S = -+c/8 Tr_spin[Gamma A^-1] (triacntr of the stored blocks), so the
//      term must hold A^-1 on rb[cb] (choles(cb) done); d ln det A_cb =
//      2 Re sum tr(dU_mu(x) dU[mu](x)) for a link change dU.
//  choles(cb)        replaces the blocks of rb[cb] by those of A^-1 and keeps
//                    the per-site log determinant.
//  cholesDet(cb)     ln det A over rb[cb], summed over all nodes.
//  triacntr(B, mat, cb)  B = Tr_spin[Gamma(mat) X] on rb[cb], zero
//                    elsewhere, X the stored blocks.
//  getU()            the links the term was built from.
//  getCloverCoeff(mu, nu)  c_{mu nu}.
// deriv_loops(mu, nu, cb, ds, B) (for the kinds' forces): ds = the staples
//      of link direction mu in plane (mu, nu) with B inserted at each corner
//      that lies on rb[cb] (upper staples +, lower -), on all sites; B is
//      read only on rb[cb]. U_mu(x) ds(x) is then a sum of closed loops
//      through x.
#ifndef VELTRA_CLOVER_TERM_BASE_W_H
#define VELTRA_CLOVER_TERM_BASE_W_H

#include "actions/ferm/fermbcs/fermbc.h"
#include "actions/ferm/linop/linearop.h"

namespace Veltra {

class CloverTermBase
    : public DslashLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  ~CloverTermBase() override {}

  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  unsigned long nFlops() const override { return 552; }

  using DslashLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const override;
  void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign, int cb) const override;

  virtual void choles(int cb) = 0;
  virtual double cholesDet(int cb) const = 0;
  virtual void triacntr(ZAM::LatticeColorMatrix& B, int mat, int cb) const = 0;
  virtual const LinkFields& getU() const = 0;
  virtual ZAM::Real getCloverCoeff(int mu, int nu) const = 0;

  void derivTrLn(LinkFields& dU, PlusMinus isign, int cb) const;

 protected:
  void deriv_loops(int mu, int nu, int cb, ZAM::LatticeColorMatrix& ds_u_mu,
                   const ZAM::LatticeColorMatrix& B) const;

 private:
  // dU[mu] = sum over nu != mu of the staples of plane (mu, nu) with the
  // weight S(mu, nu, factor) inserted, factor = -c_{mu nu}/8 (+ for nu < mu);
  // then the BC's zero.
  template <class Weight>
  void planeForces(LinkFields& dU, int cb, const Weight& S) const;
};

}  // namespace Veltra

#endif
