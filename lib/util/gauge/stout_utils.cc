// Stout smearing step and force recursion (see stout_utils.h), as
// whole-field expressions evaluated in the order written, so that the
// rounding is fixed. Staples are recomputed for every direction and call.
#include "util/gauge/stout_utils.h"

#include "zam.h"
#include "zam_map.h"

namespace Veltra {
namespace Stouting {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeComplex;
using ZAM::multi1d;
using ZAM::multi2d;

// If no other direction is marked, Csum stays zero, hence Q = 0 and exp(iQ) leaves the link as it
// was.
void getQsandCs(const multi1d<LatticeColorMatrix>& u, LatticeColorMatrix& Q,
                LatticeColorMatrix& QQ, LatticeColorMatrix& Csum, int mu,
                const multi1d<bool>& smear_dirs, const multi2d<ZAM::Real>& rho) {
  Csum = ZAM::zero;
  for (int nu = 0; nu < ZAM::Nd; ++nu) {
    if (nu == mu || !smear_dirs[nu]) continue;
    const LatticeColorMatrix A = ZAM::shift(u[nu], FORWARD, mu);
    const LatticeColorMatrix B = ZAM::shift(u[mu], FORWARD, nu);
    // Upper staple U_nu(x) U_mu(x+nu) U_nu^+(x+mu).
    LatticeColorMatrix S = (u[nu] * B) * adj(A);
    // Lower staple U_nu^+(x-nu) U_mu(x-nu) U_nu(x-nu+mu).
    const LatticeColorMatrix L = (adj(u[nu]) * u[mu]) * A;
    // L was built at the site where the lower staple starts, so that A could be reused; this
    // single shift carries the finished product from x - nu to x.
    S = S + ZAM::shift(L, BACKWARD, nu);
    S = S * rho(mu, nu);
    Csum = Csum + S;
  }

  const LatticeColorMatrix Omega = Csum * adj(u[mu]);
  // T is antihermitian, so its trace is imaginary. Removing a third of it from the diagonal and
  // multiplying by i makes Q hermitian and traceless, which getFsAndBs relies on.
  LatticeColorMatrix T = adj(Omega) - Omega;
  LatticeColorMatrix D = trace(T);  // the trace on the diagonal
  D = D * (1.0 / 3.0);
  T = T - D;
  T = T * 0.5;
  Q = timesI(T);
  QQ = Q * Q;
}

void smear_link(const multi1d<LatticeColorMatrix>& current, LatticeColorMatrix& smeared, int mu,
                const multi1d<bool>& smear_dirs, const multi2d<ZAM::Real>& rho) {
  LatticeColorMatrix Q, QQ, Csum;
  multi1d<LatticeComplex> f, b1, b2;
  getQsandCs(current, Q, QQ, Csum, mu, smear_dirs, rho);
  getFsAndBs(Q, QQ, f, b1, b2, false);
  smeared = ((f[0] + f[1] * Q) + f[2] * QQ) * current[mu];
}

// Each direction is smeared from the same unsmeared field, so the order of mu does not matter.
// Writing into current would feed smeared links into later staples.
void smear_links(const multi1d<LatticeColorMatrix>& current, multi1d<LatticeColorMatrix>& next,
                 const multi1d<bool>& smear_dirs, const multi2d<ZAM::Real>& rho) {
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (smear_dirs[mu])
      smear_link(current, next[mu], mu, smear_dirs, rho);
    else
      next[mu] = current[mu];
  }
}

void deriv_recurse(multi1d<LatticeColorMatrix>& F, const multi1d<bool>& smear_dirs,
                   const multi2d<ZAM::Real>& rho, const multi1d<LatticeColorMatrix>& u) {
  // Keeps the incoming force while F is overwritten with the result.
  const multi1d<LatticeColorMatrix> Sigma(F);
  multi1d<LatticeColorMatrix> Lambda(ZAM::Nd), Csum(ZAM::Nd);

  // Loop 1: Lambda of every smeared direction and the direct term.
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    if (!smear_dirs[mu]) continue;
    LatticeColorMatrix Q, QQ;
    multi1d<LatticeComplex> f, b1, b2;
    getQsandCs(u, Q, QQ, Csum[mu], mu, smear_dirs, rho);
    getFsAndBs(Q, QQ, f, b1, b2, true);

    const LatticeColorMatrix B1 = (b1[0] + b1[1] * Q) + b1[2] * QQ;
    const LatticeColorMatrix B2 = (b2[0] + b2[1] * Q) + b2[2] * QQ;
    // Cyclic order under the trace turns the force on the smeared link into a weight W for d
    // exp(iQ). Gamma collects what multiplies dQ: dc1 = tr(Q dQ) pairs B1 with Q, and dc0 = tr(Q^2
    // dQ) pairs B2 with QQ.
    const LatticeColorMatrix W = u[mu] * Sigma[mu];
    const LatticeColorMatrix Gamma =
        ((f[1] * W + f[2] * (W * Q + Q * W)) + trace(B1 * W) * Q) + trace(B2 * W) * QQ;

    // dQ is hermitian and traceless, so only that part of Gamma can contribute to the force.
    Lambda[mu] = Gamma + adj(Gamma);
    Lambda[mu] = Lambda[mu] - (1.0 / 3.0) * trace(Lambda[mu]);
    Lambda[mu] = Lambda[mu] * 0.5;

    F[mu] = Sigma[mu] * ((f[0] + f[1] * Q) + f[2] * QQ);
  }

  // Loop 2: the staple terms, which read Lambda of the other directions.
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    // Lambda and Csum were filled only for smeared directions, so both mu and nu must skip the
    // others. The separate loop is needed because Lambda[nu] has to be complete for every
    // contributing nu.
    if (!smear_dirs[mu]) continue;
    LatticeColorMatrix V = ZAM::zero;
    for (int nu = 0; nu < ZAM::Nd; ++nu) {
      if (nu == mu || !smear_dirs[nu]) continue;
      const LatticeColorMatrix A = ZAM::shift(u[nu], FORWARD, mu);
      const LatticeColorMatrix B = ZAM::shift(u[mu], FORWARD, nu);
      const LatticeColorMatrix L = ZAM::shift(Lambda[nu], FORWARD, mu);

      const LatticeColorMatrix M = A * adj(B);
      const LatticeColorMatrix H = M * adj(u[nu]);

      LatticeColorMatrix G = H * Lambda[nu];
      G = G - L * H;
      // The first index of rho is the direction being smeared: terms with Lambda[nu] take rho(nu,
      // mu), terms with Lambda[mu] take rho(mu, nu). Swapping them goes unnoticed as long as rho
      // is symmetric.
      G = G * rho(nu, mu);

      LatticeColorMatrix K = M * ZAM::shift(Lambda[mu], FORWARD, nu);
      K = K * adj(u[nu]);
      K = K * rho(mu, nu);
      K = K + G;
      V = V + K;

      LatticeColorMatrix N = L * adj(u[mu]);
      N = N - adj(u[mu]) * Lambda[nu];
      N = N * rho(nu, mu);
      LatticeColorMatrix P = adj(u[mu]) * Lambda[mu];
      P = P * rho(mu, nu);
      N = N + P;
      N = adj(A) * N;
      N = N * u[nu];
      // As with the lower staple, N is assembled at x - nu and moved once.
      V = V + ZAM::shift(N, BACKWARD, nu);
    }
    // Contribution of the factor adj(u[mu]) in Omega, which multiplies the whole staple sum.
    V = V - adj(Csum[mu]) * Lambda[mu];
    F[mu] = F[mu] - timesI(V);
  }
}

}  // namespace Stouting
}  // namespace Veltra
