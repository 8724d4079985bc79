// The transfer-matrix domain-wall operators (see unprec_dwftransf_linop_w.h).
#include "actions/ferm/linop/unprec_dwftransf_linop_w.h"

#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {
// Evaluates a rational function of the Wilson operator by replacing the division by Den with a
// conjugate-gradient solve. The base constructor builds Dw first, then Den on the same handle. The
// field given to innerSolve brings the starting guess in and takes the solution out, so it must be
// filled before the call.
typedef ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> G5;
}

void UnprecDWFTransfDenLinOp::operator()(ZAM::LatticeFermion& chi,
                                         const ZAM::LatticeFermion& psi,
                                         PlusMinus isign) const {
  const ZAM::Real two(2.0);
  (*Dw)(chi, psi, isign);
  // Dw's result is scaled before 2 psi is added, so psi is still read after chi has been written.
  chi *= c;
  chi = two * psi + chi;
}

UnprecDWFTransfBase::UnprecDWFTransfBase(const char* className, Handle<WilsonTypeFermState> state,
                                         const ZAM::Real& Mass_, const ZAM::Real& b5_,
                                         const ZAM::Real& c5_, const SysSolverCGParams& inner)
    : Mass(Mass_), b5(b5_), c5(c5_), innerParams(inner) {
  ZARIR::cout << "Creating " << className << " with " << " b5=" << toDouble(b5)
              << " c5=" << toDouble(c5) << " Mass=" << toDouble(Mass)
              << " RsdCG=" << toDouble(innerParams.RsdCG) << std::endl;
  Dw = Handle<const LinearOperator<ZAM::LatticeFermion>>(new UnprecWilsonLinOp(state, Mass));
  // With b5 = 1.5 and c5 = 0.5, c is 1 and the later factor b5 + c5 is 2.
  Den = Handle<const LinearOperator<ZAM::LatticeFermion>>(
      new UnprecDWFTransfDenLinOp(Dw, ZAM::Real(toDouble(b5) - toDouble(c5))));
  fbc = state->getFermBC();
}

int UnprecDWFTransfBase::innerSolve(const ZAM::LatticeFermion& rhs,
                                    ZAM::LatticeFermion& x) const {
  // InvCG2 solves Den^dag Den x = rhs, so a caller wanting Den^-1 v passes Den^dag v as rhs.
  return InvCG2(*Den, rhs, x, innerParams.RsdCG, innerParams.MaxCG).n_count;
}

void UnprecDWFTransfLinOp::operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                                      PlusMinus isign) const {
  ZAM::LatticeFermion t;
  int n = 0;
  if (isign == PLUS) {
    (*Den)(chi, psi, MINUS);
    t = psi;
    n = innerSolve(chi, t);
    (*Dw)(chi, t, PLUS);
  } else if (isign == MINUS) {
    chi = G5() * psi;
    (*Den)(t, chi, MINUS);
    n = innerSolve(t, chi);
    (*Dw)(t, chi, PLUS);
    chi = G5() * t;
  } else {
    ZAM::fatal("Bad option ", static_cast<int>(isign));
  }
  const ZAM::Real f(toDouble(b5) + toDouble(c5));
  chi *= f;
  ZARIR::cout << "UnprecDWFTransfLinOp: ncount= " << n << std::endl;
}

void UnprecDWFTransfMdagMLinOp::operator()(ZAM::LatticeFermion& chi,
                                           const ZAM::LatticeFermion& psi, PlusMinus) const {
  ZAM::LatticeFermion t;
  (*Dw)(chi, psi, PLUS);
  t = G5() * chi;
  chi = t;
  // The right side gets no Den^dag here: this one solve supplies the inverses of both M and M^dag,
  // hence the squared factor below.
  const int n = innerSolve(t, chi);
  (*Dw)(t, chi, PLUS);
  chi = G5() * t;
  const double f = toDouble(b5) + toDouble(c5);
  chi *= ZAM::Real(f * f);
  ZARIR::cout << "UnprecDWFTransfMdagMLinOp: ncount= " << n << std::endl;
}

}  // namespace Veltra
