// Multi-shift conjugate gradient (see minvcg.h). The recurrences are those
// of the shifted-system CG: with b the (negative) step of the driving
// shift j0 and a the direction factor, every other shift i keeps a scaling
// factor zeta_i of the driving residual (two generations of them) and its
// own step b_i and direction p_i; its residual is zeta_i r.
#include "actions/ferm/invert/minvcg.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

using cg_detail::value;

template <class F>
constexpr bool isArrayOf = std::is_same<F, ZAM::multi1d<ZAM::LatticeFermion>>::value;

// One target per shift and at least one shift, else the job ends.
template <bool isArray>
void requireShiftsWithTargets(int shifts, int targets) {
  if (targets != shifts)
    ZAM::fatal(isArray ? "MinvCG: number of shifts and residuals must match"
                       : "MInvCG: number of shifts and residuals must match");
  if (shifts == 0) {
    if (isArray) ZAM::fatal("MinvCG: You must supply at least 1 shift. shift.size() = ", 0);
    ZAM::fatal("MInvCG: You must supply at least 1 mass: mass.size() = ", 0);
  }
}

std::vector<double> shiftValues(const ZAM::multi1d<ZAM::Real>& shifts) {
  std::vector<double> sigma(shifts.size());
  for (size_t i = 0; i < sigma.size(); ++i) sigma[i] = value(shifts[i]);
  return sigma;
}

// The shift whose CG sequence drives the others: the smallest, the first
// of equal ones.
int drivingShift(const std::vector<double>& sigma) {
  int j0 = 0;
  for (size_t i = 1; i < sigma.size(); ++i)
    if (sigma[i] < sigma[j0]) j0 = i;
  return j0;
}

// psi made ready for n solutions, each zero on s. The array form always
// holds exactly n arrays of the operator's size; the other is resized only
// when it has fewer than n entries.
template <class Op, class F>
void prepareSolutions(const Op& M, ZAM::multi1d<F>& psi, int n, const ZAM::OrderedSubset& s) {
  if constexpr (isArrayOf<F>) {
    psi.resize(n);
    for (int i = 0; i < n; ++i) psi[i].resize(M.size());
  } else {
    if (psi.size() < n) psi.resize(n);
  }
  for (int i = 0; i < n; ++i) cg_detail::zeroOn(psi[i], s);
}

// One multi-shift solve: the driving residual r, the directions p_i, the
// scalar recurrences of the other shifts (zeta_i in two generations, the
// steps b_i), which shifts have converged, the flop count and the clock.
template <class Op, class F>
class MultiShiftSolve {
 public:
  static constexpr bool isArray = isArrayOf<F>;

  MultiShiftSolve(const Op& M, const F& chi, ZAM::multi1d<F>& psi, std::vector<double> sigma)
      : M_(M),
        s_(M.subset()),
        psi_(psi),
        sigma_(std::move(sigma)),
        n_(sigma_.size()),
        j0_(drivingShift(sigma_)),
        r_(cg_detail::like(chi)),
        Ap_(cg_detail::like(chi)),
        chi_(cg_detail::like(chi)),
        p_(n_),
        vf_(cg_detail::siteFlops<F>() * cg_detail::slices(chi)),
        rsd_sq_(n_),
        b_i_(n_),
        zeta_{std::vector<double>(n_, 1.0), std::vector<double>(n_, 1.0)},
        conv_(n_, false) {
    for (int i = 0; i < n_; ++i) p_[i] = cg_detail::like(chi);
    cg_detail::assign(chi_, chi, s_);
  }

  void startClock() {
    flops_.reset();
    swatch_.reset();
    swatch_.start();
  }

  // |chi| on s.
  double sourceNorm() {
    chi_sq_ = cg_detail::norm2(chi_, s_);
    chi_norm_ = std::sqrt(chi_sq_);
    flops_.addSiteFlops(vf_, s_);
    return chi_norm_;
  }

  // A zero source: zero solutions after 0 iterations.
  void endOnZeroSource(int& n_count) {
    n_count = 0;
    swatch_.stop();
    if (isArray)
      ZARIR::cout << "MinvCG: Finished. Iters taken = " << n_count << std::endl;
    else
      ZARIR::cout << "MInvCG: " << n_count << " iterations" << std::endl;
    flops_.report(name(), swatch_.getTimeInSeconds());
  }

  // The first step from r = p_i = chi: the targets RsdCG_i^2 |chi|^2, the
  // first step of every shift and whether the driving one has converged.
  void firstStep(const ZAM::multi1d<ZAM::Real>& RsdCG) {
    c_ = chi_sq_;
    for (int i = 0; i < n_; ++i) rsd_sq_[i] = c_ * (value(RsdCG[i]) * value(RsdCG[i]));
    cg_detail::assign(r_, chi_, s_);
    for (int i = 0; i < n_; ++i) cg_detail::assign(p_[i], chi_, s_);

    const double d = applyDriving();
    b_ = -c_ / d;
    firstShiftFactors();
    cp_ = cg_detail::axpyNorm2(r_, ZAM::Real(b_), Ap_, r_, s_);
    flops_.addSiteFlops(2 * vf_, s_);
    for (int i = 0; i < n_; ++i) {
      cg_detail::scaleTo(psi_[i], ZAM::Real(-b_i_[i]), chi_, s_);
      flops_.addSiteFlops(solutionFlops(), s_);
    }
    all_converged_ = cp_ < rsd_sq_[j0_];
  }

  // One iteration: the directions, the driving step, the other shifts'
  // factors, the residual, the solutions and their convergence.
  void iterate() {
    const double a = cp_ / c_;
    updateDirections(a);
    c_ = cp_;
    const double d = applyDriving();
    const double b_prev = b_;
    b_ = -c_ / d;
    b_i_[j0_] = b_;
    updateShiftFactors(a, b_prev);
    cp_ = cg_detail::axpyNorm2(r_, ZAM::Real(b_), Ap_, r_, s_);
    flops_.addSiteFlops(2 * vf_, s_);
    updateSolutions();
    updateConvergence();
    std::swap(cur_, prev_);
  }

  bool allConverged() const { return all_converged_; }

  // The end lines, the flop report and, for arrays, the explicit check of
  // every solution.
  void report(int n_count) {
    swatch_.stop();
    if constexpr (isArray) {
      ZARIR::cout << "MinvCGArray finished: " << n_count << " iterations " << std::endl;
      flops_.report(name(), swatch_.getTimeInSeconds());
      explicitCheck();
    } else {
      ZARIR::cout << "MInvCG: " << n_count << " iterations" << std::endl;
      flops_.report(name(), swatch_.getTimeInSeconds());
    }
  }

  // Judged on the residuals, not on the count: the last shift may converge
  // on the MaxCG-th iteration.
  void requireConverged(int n_count) const {
    if (all_converged_) return;
    if (isArray) ZAM::fatal("too many CG iterationns: ", n_count);
    ZAM::ZAM_error_exit("too many CG iterationns: %d\n", n_count);
  }

 private:
  static const char* name() { return isArray ? "MinvCGArray" : "minvcg"; }
  unsigned long solutionFlops() const { return isArray ? vf_ : vf_ / 2; }

  // Ap = (M + sigma_j0) p_j0; returns d = Re <p_j0, Ap>.
  double applyDriving() {
    M_(Ap_, p_[j0_], PLUS);
    flops_ += M_.nFlops();
    cg_detail::axpyTo(Ap_, ZAM::Real(sigma_[j0_]), p_[j0_], Ap_, s_);
    flops_.addSiteFlops(vf_, s_);
    const double d = cg_detail::innerProductReal(p_[j0_], Ap_, s_);
    flops_.addSiteFlops(vf_, s_);
    return d;
  }

  // zeta and b_i after the first driving step b.
  void firstShiftFactors() {
    b_i_[j0_] = b_;
    for (int i = 0; i < n_; ++i) {
      if (i == j0_) continue;
      zeta_[prev_][i] = 1;
      zeta_[cur_][i] = 1 / (1 - (sigma_[i] - sigma_[j0_]) * b_);
      b_i_[i] = b_ * zeta_[cur_][i];
    }
  }

  // p_j0 = r + a p_j0; p_i = zeta_i r + a_i p_i for the shifts still
  // running.
  void updateDirections(double a) {
    for (int i = 0; i < n_; ++i) {
      if (i == j0_) {
        cg_detail::axpyTo(p_[j0_], ZAM::Real(a), p_[j0_], r_, s_);
        flops_.addSiteFlops(vf_, s_);
      } else if (!conv_[i]) {
        const double ai = ((a * zeta_[cur_][i]) * b_i_[i]) / (zeta_[prev_][i] * b_);
        cg_detail::axpbyTo(p_[i], ZAM::Real(zeta_[cur_][i]), r_, ZAM::Real(ai), p_[i], s_);
        flops_.addSiteFlops(vf_ + vf_ / 2, s_);
      }
    }
  }

  // The new generation of zeta_i (into zeta[prev]) and b_i of the shifts
  // still running, from the driving steps b_prev and b and the factor a.
  void updateShiftFactors(double a, double b_prev) {
    for (int i = 0; i < n_; ++i) {
      if (i == j0_ || conv_[i]) continue;
      const double z0 = zeta_[cur_][i], z1 = zeta_[prev_][i];
      zeta_[prev_][i] = ((z0 * z1) * b_prev) /
                        ((b_ * a) * (z1 - z0) + (z1 * b_prev) * (1 - (sigma_[i] - sigma_[j0_]) * b_));
      b_i_[i] = (b_ * zeta_[prev_][i]) / z0;
    }
  }

  // psi_i -= b_i p_i for the shifts still running.
  void updateSolutions() {
    for (int i = 0; i < n_; ++i) {
      if (conv_[i]) continue;
      cg_detail::axpyTo(psi_[i], ZAM::Real(-b_i_[i]), p_[i], psi_[i], s_);
      flops_.addSiteFlops(solutionFlops(), s_);
    }
  }

  // Shift i has converged once cp zeta_i^2 falls below its target.
  void updateConvergence() {
    all_converged_ = true;
    for (int i = 0; i < n_; ++i) {
      if (conv_[i]) continue;
      // The new generation sits in zeta[prev] (the driving shift's is 1).
      const double z = i == j0_ ? 1.0 : zeta_[prev_][i];
      conv_[i] = ((cp_ * z) * z) < rsd_sq_[i];
      all_converged_ = all_converged_ && conv_[i];
    }
  }

  // "MInvCG (conv): ..." with |(M + sigma_i) psi_i - chi| / |chi| for
  // every shift.
  void explicitCheck() {
    ZARIR::cout << "MinvCG Explicit solution check: " << std::endl;
    for (int i = 0; i < n_; ++i) {
      F t = cg_detail::like(chi_);
      M_(t, psi_[i], PLUS);
      cg_detail::axpyTo(t, ZAM::Real(sigma_[i]), psi_[i], t, s_);
      cg_detail::axpyTo(t, ZAM::Real(-1.0), chi_, t, s_);
      ZARIR::cout << "MInvCG (conv): s = " << i << " shift = " << sigma_[i]
                  << " r = " << std::sqrt(cg_detail::norm2(t, s_)) / chi_norm_ << std::endl;
    }
  }

  const Op& M_;
  const ZAM::OrderedSubset& s_;
  ZAM::multi1d<F>& psi_;
  const std::vector<double> sigma_;
  const int n_;
  const int j0_;
  F r_, Ap_, chi_;
  ZAM::multi1d<F> p_;
  ZAM::FlopCounter flops_;
  ZAM::StopWatch swatch_;
  const unsigned long vf_;
  double chi_sq_ = 0, chi_norm_ = 0;
  double c_ = 0, cp_ = 0, b_ = 0;
  std::vector<double> rsd_sq_, b_i_;
  // zeta_[g][i], g the generation: cur_ and prev_ swap roles each iteration.
  std::vector<double> zeta_[2];
  int cur_ = 0, prev_ = 1;
  std::vector<bool> conv_;
  bool all_converged_ = false;
};

template <class Op, class F>
void MInvCG_a(const Op& M, const F& chi, ZAM::multi1d<F>& psi,
              const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& RsdCG,
              int MaxCG, int& n_count) {
  constexpr bool isArray = isArrayOf<F>;
  n_count = 0;
  requireShiftsWithTargets<isArray>(shifts.size(), RsdCG.size());
  std::vector<double> sigma = shiftValues(shifts);
  prepareSolutions(M, psi, sigma.size(), M.subset());

  MultiShiftSolve<Op, F> cg(M, chi, psi, std::move(sigma));
  if (isArray) ZARIR::cout << "MinvCG starting" << std::endl;
  cg.startClock();
  const double fuzz = 1e-10;
  if (cg.sourceNorm() < fuzz) {
    cg.endOnZeroSource(n_count);
    return;
  }
  cg.firstStep(RsdCG);
  for (int k = 1; k <= MaxCG && !cg.allConverged(); ++k) {
    cg.iterate();
    n_count = k;
  }
  cg.report(n_count);
  cg.requireConverged(n_count);
}

}  // namespace

void MInvCG(const LinearOperator<ZAM::LatticeFermion>& M, const ZAM::LatticeFermion& chi,
            ZAM::multi1d<ZAM::LatticeFermion>& psi, const ZAM::multi1d<ZAM::Real>& shifts,
            const ZAM::multi1d<ZAM::Real>& RsdCG, int MaxCG, int& n_count) {
  MInvCG_a(M, chi, psi, shifts, RsdCG, MaxCG, n_count);
}

void MInvCG(const LinearOperatorArray<ZAM::LatticeFermion>& M,
            const ZAM::multi1d<ZAM::LatticeFermion>& chi,
            ZAM::multi1d<ZAM::multi1d<ZAM::LatticeFermion>>& psi,
            const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& RsdCG,
            int MaxCG, int& n_count) {
  MInvCG_a(M, chi, psi, shifts, RsdCG, MaxCG, n_count);
}

}  // namespace Veltra
