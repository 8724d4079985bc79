// The Wilson hopping term D, the nearest-neighbour part of every Wilson-type
// fermion matrix, as an abstract operator that owns the gauge force and the
// flop count. For a fermion field psi, sign s (+1 PLUS, -1 MINUS) and sink
// site x,
//
//   (D psi)(x) = sum_mu [ V_mu(x) (1 - s gamma_mu) psi(x + mu)
//                         + V_mu(x - mu)^dag (1 + s gamma_mu) psi(x - mu) ]
//
// with gamma_mu = Gamma(2^mu), neighbours periodic over the lattice (the
// boundary conditions live in the state's links) and V the state's links
// scaled by the anisotropy: V_mu = ff U_mu for every mu other than t_dir
// when anisoP, ff = nu / xi_0; V = U otherwise. D(MINUS) = D(PLUS)^dag.
//
// anisoFactor(a)      ff: nu / xi_0 when a.anisoP, else 1. An anisotropic
//                     record with xi_0 = 0 ends the job with "Wilson
//                     hopping term: anisotropic links with xi_0 = 0"
//                     (the links would be divided by zero).
// anisoWeights(a, w)  w[mu] = ff for every mu other than a.t_dir when
//                     a.anisoP (all four when t_dir lies outside 0..3),
//                     else 1; the same check.
//
// wilsonHoppingForce(dU, chi, psi, isign, cb, aniso, bc)  what
//                     WilsonDslashBase::deriv(dU, chi, psi, isign, cb) below
//                     computes, with the weights of aniso and the boundary
//                     condition bc (the hopping terms on single fields and
//                     on arrays share it).
//
// WilsonDslashBase (kinds supply apply, getFermBC and getAnisoParam)
//  subset()   all. nFlops() 1320, a count per lattice site.
//  deriv(dU, chi, psi, isign, cb)  dU resized to Nd; on the sites of rb[cb]
//      dU[mu] = w[mu] sum over spins of v'(x) chi(x)^dag with v'(x) = v(x +
//      mu) and v = (1 - s gamma_mu) psi, the derivative of the forward term
//      of chi^dag D psi with respect to the unscaled link U_mu(x); zero on
//      rb[1 - cb]; then the boundary condition's zero. An isign other than
//      PLUS or MINUS is the fatal error "unknown case".
//  deriv(dU, chi, psi, isign)  the sum of the forces of both checkerboards.
//  getAnisoParam()  the anisotropy record that scaled the links.
//
// The hopping blocks -D/2 of the even-odd Wilson-type operators and their
// forces:
//  halfHopping(D, chi, psi, isign, cb)  chi = -1/2 D psi on rb[cb] only
//      (D.apply, then the scaling of that checkerboard);
//  halfHoppingForce(D, dU, chi, psi, isign, cb)  -1/2 times D's force on
//      sink checkerboard cb (dU resized to Nd);
//  halfHoppingForce(D, dU, chi, psi, isign)  -1/2 times D's force on both;
//  zeroForce(dU)  Nd zero fields.
#ifndef VELTRA_LWLDSLASH_BASE_W_H
#define VELTRA_LWLDSLASH_BASE_W_H

#include "actions/ferm/linop/linearop.h"
#include "io/aniso_io.h"

namespace Veltra {

double anisoFactor(const AnisoParam_t& a);
void anisoWeights(const AnisoParam_t& a, double w[ZAM::Nd]);

void wilsonHoppingForce(LinkFields& dU, const ZAM::LatticeFermion& chi,
                        const ZAM::LatticeFermion& psi, PlusMinus isign, int cb,
                        const AnisoParam_t& aniso, const WilsonTypeFermBC& bc);

class WilsonDslashBase : public DslashLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  ~WilsonDslashBase() override {}

  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  unsigned long nFlops() const override { return 1320; }

  using DslashLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
             PlusMinus isign) const override;
  void deriv(LinkFields& dU, const ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
             PlusMinus isign, int cb) const override;

  virtual const AnisoParam_t& getAnisoParam() const = 0;
};

void halfHopping(const WilsonDslashBase& D, ZAM::LatticeFermion& chi,
                 const ZAM::LatticeFermion& psi, PlusMinus isign, int cb);
void halfHoppingForce(const WilsonDslashBase& D, LinkFields& dU, const ZAM::LatticeFermion& chi,
                      const ZAM::LatticeFermion& psi, PlusMinus isign, int cb);
void halfHoppingForce(const WilsonDslashBase& D, LinkFields& dU, const ZAM::LatticeFermion& chi,
                      const ZAM::LatticeFermion& psi, PlusMinus isign);
void zeroForce(LinkFields& dU);

}  // namespace Veltra

#endif
