// Ritz functional minimisation (see ritz.h): one body for the four- and the
// five-dimensional form; the latter also prints its progress lines.
#include "meas/eig/ritz.h"

#include <cmath>
#include <vector>

#include "meas/eig/eig_vectors.h"

namespace Veltra {

namespace {

using namespace eig_detail;

// Minimises the Ritz functional by conjugate gradients inside the space orthogonal to the earlier
// vectors. Ritz_t iterates on work copies of psi, A psi, p and A p, and writes the target slot of
// the set only on leaving. An ordinary iteration applies A once, to p; ritzRotation then carries
// psi, A psi and the gradient along together, so renormalisation steps are needed to remove
// accumulated rounding. Both public forms only pack their tolerances and choose whether progress
// is printed.
struct Tolerances {
  double rsdR, rsdA, rsdZero;
  bool passes(double g2, double mu) const {
    return g2 < rsdR * rsdR * mu * mu || g2 < rsdA * rsdA || std::fabs(mu) < rsdZero;
  }
};

// Progress lines of the five-dimensional form only.
struct Progress {
  bool on;
  template <class... Parts>
  void line(const Parts&... parts) const {
    if (!on) return;
    (ZARIR::cout << ... << parts) << std::endl;
  }
};

template <class Op, class Set>
void Ritz_t(const Op& A, ZAM::Real& lambda, Set& psi_set, int N_eig, const Tolerances& tol,
            int n_renorm, int n_min, int n_max, int MaxCG, bool ProjApsiP, int& n_count,
            ZAM::Real& final_grad, bool ks_mode, double gamma_factor, const Progress& say) {
  if (n_renorm < 1) ZAM::fatal("Ritz: n_renorm must be at least 1, it is ", n_renorm);
  const Sub& s = A.subset();
  const int n_prev = N_eig - 1;
  const bool projAll = ProjApsiP && n_prev > 0;
  // auto&& binds the reference in four dimensions and keeps the temporary view alive in five, so
  // later assignments reach psi_set in both.
  auto&& target = member(psi_set, n_prev);

  auto psi = workVector(psi_set), Apsi = workVector(psi_set), p = workVector(psi_set),
       Ap = workVector(psi_set);
  auto normalise = [&]() { scaleTo(psi, rl(1 / std::sqrt(normSq(psi, s))), psi, s); };
  // Apsi = A psi, mu = Re<psi, A psi>, g = Apsi - mu psi into 'into'.
  auto applyA = [&](auto& into) {
    A(Apsi, psi, PLUS);
    if (projAll) project(Apsi, psi_set, n_prev, s);
    const double mu = innerReal(psi, Apsi, s);
    axpbyTo(into, rl(1), Apsi, rl(-mu), psi, s);
    return mu;
  };

  assign(psi, target, s);
  say.line("ritz: a");
  project(psi, psi_set, n_prev, s);
  normalise();
  say.line("ritz: b");
  // The first search direction is the gradient itself, hence p2 starts equal to g2.
  double mu = applyA(p);
  say.line("ritz: c");
  lambda = rl(mu);
  say.line("ritz: d");
  double g2 = normSq(p, s);
  say.line("ritz: e");
  const double g2_0 = g2;
  double p2 = g2;
  say.line("Starting Ritz: N_eig=", N_eig, ", mu = ", mu, ", g2_0 = ", g2_0);
  if (n_min <= 0 && tol.passes(g2, mu)) {
    // The projected, normalised start vector is the result, with its own
    // gradient: an unnormalised start vector is never returned.
    n_count = 0;
    assign(target, psi, s);
    final_grad = rl(std::sqrt(g2));
    return;
  }

  for (int i = 1; i <= MaxCG; ++i) {
    A(Ap, p, PLUS);
    if (projAll) project(Ap, psi_set, n_prev, s);
    // <p, A p> and |p|^2 in one pass and one global sum.
    const std::vector<double> pAp = innerAndNorm(p, Ap, s);
    // In the basis of psi and p/|p|, A is the 2 x 2 matrix with diagonal mu, d and off-diagonal b.
    // That b = g2/|p| holds only while p is orthogonal to psi and Re<g, p> = g2. The step moves to
    // the lower eigenvalue: mu = 7, d = 1, g2 = p2 = 16 give a = 3, b = 4, r = 5, then sn^2 = 0.8
    // and mu = 7 - 10 * 0.8 = -1.
    p2 = pAp[1];
    const double d = pAp[0] / p2;
    double a = 0.5 * (mu - d);
    const double inv = 1 / std::sqrt(p2);
    double b = g2 * inv;
    // r = sqrt(a^2 + b^2), with the larger term factored out so that the squares cannot overflow
    // or underflow.
    const double r = std::fabs(a) >= b ? std::fabs(a) * std::sqrt(1 + (b / a) * (b / a))
                                       : b * std::sqrt(1 + (a / b) * (a / b));
    a /= r;
    b /= r;
    double cs, sn;
    // The larger of |cs| and |sn| comes from the root and the other from cs * sn = -b/2, which
    // avoids cancellation in 1 - |a|.
    if (a > 0) {
      sn = -std::sqrt(0.5 * (1 + a));
      cs = (-0.5 * b) / sn;
    } else {
      cs = std::sqrt(0.5 * (1 - a));
      sn = (-0.5 * b) / cs;
    }
    mu -= 2 * r * sn * sn;
    lambda = rl(mu);
    // psi and A psi rotated towards p, the gradient into the storage of
    // A p, with |g|^2 and <psi, p> for the next direction: one pass, one
    // global sum.
    const RitzSums sums = ritzRotation(psi, Apsi, p, Ap, cs, sn * inv, mu, s);
    auto& g = Ap;
    const double g2_old = g2;
    g2 = sums.g2;

    // Reaching n_max returns normally even without convergence, whereas exhausting MaxCG ends the
    // job.
    const bool stop =
        i >= n_min && (i >= n_max || tol.passes(g2, mu) || (ks_mode && g2 / g2_0 <= gamma_factor));
    if (stop) {
      n_count = i;
      project(psi, psi_set, n_prev, s);
      normalise();
      say.line("ritz: some convergence");
      // Apsi came from the recurrence and no longer belongs to the projected, rescaled psi, so A
      // is applied afresh for lambda and final_grad.
      A(Apsi, psi, PLUS);
      const double mu_old = mu;
      mu = innerReal(psi, Apsi, s);
      lambda = rl(mu);
      say.line("Mu-s at convergence: old ", mu_old, " vs ", mu);
      assign(target, psi, s);
      axpbyTo(g, rl(1), Apsi, rl(-mu), psi, s);
      final_grad = rl(std::sqrt(normSq(g, s)));
      return;
    }

    const double beta = cs * g2 / g2_old;
    // 1/inv is |p|, so t compares the old direction's share with the new gradient. With cs = beta
    // = 1, |p| = 30 and |g| = 1, t = 1.5 and the search restarts along g.
    const double t = cs * (0.05 * beta) / (inv * std::sqrt(g2));
    if (t > 1) {
      ZARIR::cout << "Restart at iter " << i << " since beta = " << beta << std::endl;
      assign(p, g, s);
    } else {
      directionUpdate(p, g, psi, beta, sums.psi_p, s);
    }

    if (i % n_renorm == 0) {
      project(psi, psi_set, n_prev, s);
      normalise();
      mu = applyA(g);
      lambda = rl(mu);
      g2 = normSq(g, s);
      // psi and g are refreshed first because p is now made orthogonal to the new psi. Adding a
      // multiple of g then restores <g, p> = g2, which b relies on: g2 = 4 and <g, p> = 3 add 0.25
      // g, giving 3 + 1 = 4.
      project(p, psi_set, n_prev, s);
      projectOne(p, psi, s);
      addScaled(p, (g2 - inner(g, p, s)) / g2, g, s);
    } else if (projAll) {
      project(psi, p, psi_set, n_prev, s);
    }
  }

  assign(target, psi, s);
  n_count = MaxCG;
  // p has changed since p2 was last measured; the new value serves the message below.
  p2 = normSq(p, s);
  final_grad = rl(std::sqrt(g2));
  ZAM::fatal("too many CG/Ritz iterations: n_count=", n_count,
             ", rsd_r =", std::sqrt(tol.rsdR * tol.rsdR * mu * mu), " rsd_a=", tol.rsdA,
             ", ||g||=", std::sqrt(g2), ", p2=", p2, ", lambda", mu);
}

}  // namespace

void Ritz(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::Real& lambda,
          ZAM::multi1d<ZAM::LatticeFermion>& psi_set, int N_eig, const ZAM::Real& RsdR,
          const ZAM::Real& RsdA, const ZAM::Real& RsdZero, int n_renorm, int n_min, int n_max,
          int MaxCG, bool ProjApsiP, int& n_count, ZAM::Real& final_grad, bool ks_mode,
          const ZAM::Real&, const ZAM::Real& gamma_factor) {
  Ritz_t(A, lambda, psi_set, N_eig, Tolerances{value(RsdR), value(RsdA), value(RsdZero)}, n_renorm,
         n_min, n_max, MaxCG, ProjApsiP, n_count, final_grad, ks_mode, value(gamma_factor),
         Progress{false});
}

void Ritz(const LinearOperatorArray<ZAM::LatticeFermion>& A, ZAM::Real& lambda,
          ZAM::multi2d<ZAM::LatticeFermion>& psi_set, int N_eig, const ZAM::Real& RsdR,
          const ZAM::Real& RsdA, const ZAM::Real& RsdZero, int n_renorm, int n_min, int n_max,
          int MaxCG, bool ProjApsiP, int& n_count, ZAM::Real& final_grad, bool ks_mode,
          const ZAM::Real&, const ZAM::Real& gamma_factor) {
  Ritz_t(A, lambda, psi_set, N_eig, Tolerances{value(RsdR), value(RsdA), value(RsdZero)}, n_renorm,
         n_min, n_max, MaxCG, ProjApsiP, n_count, final_grad, ks_mode, value(gamma_factor),
         Progress{true});
}

}  // namespace Veltra
