// What the four-dimensional overlap operators share: the approximation of
// the sign function of H = gamma5 M (M the unpreconditioned operator of an
// auxiliary Wilson-type action) by
//
//   eps(H) x = H (constCoeff + sum over s of resP[s] / (H^2 + rootQ[s])) x
//
// on the space orthogonal to the first numEig eigenvectors EigVec of H, and
// by eigFactor[i] (+1, -1 or 0, the sign of the eigenvalue) on EigVec[i];
// and the two multi-shift conjugate-gradient solves of the pole terms.
//
// OverlapCore(name, aux, state, numPoles, constCoeff, resP, rootQ, numEig,
//             eigFactor, EigVec, MaxCG, RsdCG, ReorthFreq)
//   M = aux.linOp(state), MdagM = aux.lMdagM(state); deep copies of the
//   coefficients and eigenvectors, so the operator outlives the caller's
//   arrays and the object that held them. Ends the job ("<name>: ...") for
//   numPoles below 1, resP or rootQ of another length, numEig below 0 or
//   above the length of EigVec or eigFactor, ReorthFreq below 1 and MaxCG
//   below 0: the solves index and divide by these.
//   The base shift is the last root, b = numPoles - 1.
//
// source(psi, isign)   t = psi (PLUS) or gamma5 psi (MINUS); another sign
//   ends the job with "unknown isign value".
// H(out, in)           out = gamma5 M in (M with PLUS).
// project(t, chi, sequential, add)  for i < numEig in order: c_i =
//   <EigVec[i], t0> (t0 the unprojected t, or, sequential, t as projected
//   so far), t -= c_i EigVec[i], add(i, eigFactor[i] c_i).
// lowModes(chi, Ht, c, psi, isign, sequential)  the first steps of the sign
//   function and the overlap operator: chi = the low-mode part of the
//   source t = source(psi, isign), Ht = H applied to t with the modes
//   projected out, c = |Ht|^2; returns |psi|^2. For psi = 0 chi = 0 and
//   nothing else is done (Ht, c unset).
// singlePass(t, c, target, subtract)  the single-pass solve on the source t
//   (c = |t|^2): one CG on H^2 + rootQ[b] with one search direction per
//   pole; each pass hands subtract(w) the weighted directions to take away
//   from the result (w = -sum of resP[s] times the step of pole s), so
//   the sum of the subtractions is minus sum over s of resP[s] x_s, x_s
//   the approximate solution of (H^2 + rootQ[s]) x_s = t. A pole stops when
//   its estimate c z_s^2 falls below target; the solve ends after a pass
//   once every pole has stopped or MaxCG + 1 passes are made. Returns the
//   passes made.
// doublePass(t, c, target, add)  the same sum, by a plain CG on the base
//   shift (at most MaxCG iterations, until |r|^2 < target) whose scalars
//   give the shifted coefficients, and a second run that rebuilds its
//   residuals and hands add(Coef[i], r_i) each weighted residual. Returns
//   the iterations of the first run.
// addPoleTerms(chi, t, c, target, doublePass)  chi += sum over s of
//   resP[s] x_s by the double-pass or the single-pass solve; returns its
//   count.
// Both solves add nothing and return 0 when c is zero or already below
// target: x_s = 0 then meets the target, and a source left over from
// projecting out eigenvectors is rounding noise in their span, which the
// re-orthogonalisation of the first pass would turn into a step of
// arbitrary size.
// Both solves re-orthogonalise q and r against the eigenvectors in the
// passes whose number is a multiple of ReorthFreq, and print "Nonconvergence
// Warning" and "<name>: too many CG iterations: count =N rsd^2= X" on
// ZARIR::cerr when they stop at the limit without convergence (a solve
// that converges on its last allowed pass is no failure), and then end the
// job through ZAM::fatal with "<name>: the inner solve did not converge
// after N iterations, rsd^2 = X": an operator applied short of its
// tolerance would make every outer solve report a result for another
// matrix.
// Collective: every node makes the same calls.
#ifndef VELTRA_OVERLAP_CORE_W_H
#define VELTRA_OVERLAP_CORE_W_H

#include <string>
#include <vector>

#include "actions/ferm/fermacts/fermact_base_w.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

class OverlapCore {
 public:
  typedef ZAM::LatticeFermion T;
  typedef Handle<WilsonTypeFermState> StateHandle;
  typedef ZAM::multi1d<ZAM::Real> Reals;
  typedef ZAM::multi1d<T> Fields;

  OverlapCore(const std::string& name, const UnprecWilsonTypeFermAction& aux, StateHandle state,
              int numPoles, const ZAM::Real& constCoeff, const Reals& resP, const Reals& rootQ,
              int numEig, const Reals& eigFactor, const Fields& EigVec, int MaxCG,
              const ZAM::Real& RsdCG, int ReorthFreq);

  const std::string& name() const { return name_; }
  const ZAM::Real& rsdCG() const { return RsdCG; }
  const ZAM::Real& constCoeff() const { return constCoeff_; }
  int numEig() const { return numEig_; }
  const Fields& eigVec() const { return EigVec; }

  void source(T& t, const T& psi, PlusMinus isign) const;
  void H(T& out, const T& in) const;
  double lowModes(T& chi, T& Ht, double& c, const T& psi, PlusMinus isign, bool sequential) const;

  // add(i, f): the low-mode term f EigVec[i] (f = eigFactor[i] c_i).
  template <class Add>
  void project(T& t, bool sequential, Add add) const {
    if (numEig_ <= 0) return;
    const T t0 = t;
    for (int i = 0; i < numEig_; ++i) {
      const ZAM::Complex c = ZAM::innerProduct(EigVec[i], sequential ? t : t0);
      t -= c * EigVec[i];
      const ZAM::Complex f = eigFactor[i] * c;
      add(i, f);
    }
  }

  template <class Subtract>
  int singlePass(const T& t, double c, double target, Subtract subtract) const;
  template <class Add>
  int doublePass(const T& t, double c, double target, Add add) const;
  int addPoleTerms(T& chi, const T& t, double c, double target, bool doublePass) const;

 private:
  void reorth(T& v) const;
  // q = (MdagM + rootQ[b]) p.
  void shiftedNormal(T& q, const T& p) const;
  void warn(int count, double c) const;

  std::string name_;
  Handle<const LinearOperator<T>> M;
  Handle<const LinearOperator<T>> MdagM;
  int numPoles;
  ZAM::Real constCoeff_;
  Reals resP;
  Reals rootQ;
  Fields EigVec;
  Reals eigFactor;
  int numEig_;
  int MaxCG;
  ZAM::Real RsdCG;
  int ReorthFreq;
};

// ---- The two inner solves --------------------------------------------------------------------

template <class Subtract>
int OverlapCore::singlePass(const T& t, double c, double target, Subtract subtract) const {
  if (c == 0 || c < target) return 0;
  const int b = numPoles - 1;
  T q, r = t;
  Fields p(numPoles);
  for (int s = 0; s < numPoles; ++s) p[s] = t;
  std::vector<bool> conv(numPoles, false);
  std::vector<double> z[2] = {std::vector<double>(numPoles, 1.0),
                              std::vector<double>(numPoles, 1.0)};
  std::vector<double> beta_s(numPoles, 0.0);
  double a = 0, beta = 1, beta_prev;
  int k_z = 1, k = 0;
  bool all_converged = false;
  while (true) {
    shiftedNormal(q, p[b]);
    if (k % ReorthFreq == 0) reorth(q);
    const double d = toDouble(ZAM::innerProductReal(p[b], q));
    beta_prev = beta;
    beta = -c / d;
    k_z = 1 - k_z;
    beta_s[b] = beta;
    for (int s = 0; s < numPoles; ++s) {
      if (s == b || conv[s]) continue;
      const double z_cur = z[1 - k_z][s], z_old = z[k_z][s];
      const double shift = toDouble(rootQ[s]) - toDouble(rootQ[b]);
      z[k_z][s] = z_cur * z_old * beta_prev /
                  (beta * a * (z_old - z_cur) + z_old * beta_prev * (1 - shift * beta));
      beta_s[s] = beta * z[k_z][s] / z_cur;
    }
    const ZAM::Real rbeta(beta);
    r += rbeta * q;
    if (k % ReorthFreq == 0) reorth(r);

    T w;
    const ZAM::Real wb(toDouble(resP[b]) * beta);
    w = wb * p[b];
    for (int s = 0; s < numPoles; ++s) {
      if (s == b || conv[s]) continue;
      const ZAM::Real ws(beta_s[s] * toDouble(resP[s]));
      w += ws * p[s];
    }
    subtract(w);

    const double c_prev = c;
    c = toDouble(ZAM::norm2(r));
    a = c / c_prev;

    const ZAM::Real ra(a);
    p[b] = ra * p[b] + r;
    for (int s = 0; s < numPoles; ++s) {
      if (s == b || conv[s]) continue;
      const double z_cur = z[1 - k_z][s];
      const ZAM::Real as(a * z[k_z][s] * beta_s[s] / (z_cur * beta)), zs(z[k_z][s]);
      p[s] = as * p[s] + zs * r;
    }
    all_converged = true;
    for (int s = 0; s < numPoles; ++s) {
      if (!conv[s]) conv[s] = c * z[k_z][s] * z[k_z][s] < target;
      if (!conv[s]) all_converged = false;
    }
    ++k;
    if (k > MaxCG || all_converged) break;
  }
  if (!all_converged) warn(k, c);
  return k;
}

template <class Add>
int OverlapCore::doublePass(const T& t, double c, double target, Add add) const {
  if (c == 0 || c < target) return 0;
  const int b = numPoles - 1;
  std::vector<double> alpha(MaxCG + 1, 0.0), beta(MaxCG + 1, 0.0), cc(MaxCG + 1, 0.0);
  T q, r = t, p = t;
  beta[0] = 0;
  cc[0] = c;
  int k = 0;
  bool converged = false;
  while (k < MaxCG && !converged) {
    shiftedNormal(q, p);
    if (k % ReorthFreq == 0) reorth(q);
    const double d = toDouble(ZAM::innerProductReal(p, q));
    alpha[k] = c / d;
    const ZAM::Real ra(alpha[k]);
    r -= ra * q;
    if (k % ReorthFreq == 0) reorth(r);
    const double c_prev = c;
    c = toDouble(ZAM::norm2(r));
    cc[k + 1] = c;
    beta[k + 1] = c / c_prev;
    const ZAM::Real rb(beta[k + 1]);
    p = r + rb * p;
    converged = c < target;
    ++k;
  }
  const int n = k;
  if (!converged) warn(n, c);

  // The shifted coefficients: z[j][s] for j <= last[s].
  std::vector<std::vector<double>> z(n + 1, std::vector<double>(numPoles, 1.0));
  std::vector<int> last(numPoles, n);
  std::vector<bool> done(numPoles, false);
  for (int j = 0; j < n; ++j)
    for (int s = 0; s < numPoles; ++s) {
      if (s == b || done[s]) continue;
      const double alpha_prev = j == 0 ? 1.0 : alpha[j - 1];
      const double z_old = j == 0 ? 1.0 : z[j - 1][s];
      const double z_cur = z[j][s];
      const double shift = toDouble(rootQ[s]) - toDouble(rootQ[b]);
      z[j + 1][s] = z_cur * z_old * alpha_prev /
                    (z_old * alpha_prev * (1 + alpha[j] * shift) + alpha[j] * beta[j] * (z_old - z_cur));
      if (z[j + 1][s] * z[j + 1][s] * cc[j + 1] < target) {
        done[s] = true;
        last[s] = j + 1;
      }
    }

  // The weight of residual i in the sum over the poles.
  std::vector<double> coef(n + 1, 0.0);
  for (int i = 0; i < n; ++i) {
    double sum = 0, prod = 1;
    for (int m = 0; m <= n - 1 - i; ++m) {
      if (m > 0) prod *= beta[i + m];
      double poles = toDouble(resP[b]);
      for (int s = 0; s < numPoles; ++s)
        if (s != b && i + m + 1 <= last[s])
          poles += toDouble(resP[s]) * z[i + m + 1][s] * z[i + m][s] / z[i][s];
      sum += alpha[i + m] * prod * poles;
    }
    coef[i] = sum;
  }

  r = t;
  p = t;
  for (int i = 0; i < n; ++i) {
    shiftedNormal(q, p);
    if (i % ReorthFreq == 0) reorth(q);
    add(coef[i], r);
    const ZAM::Real ra(alpha[i]);
    r -= ra * q;
    if (i % ReorthFreq == 0) reorth(r);
    const ZAM::Real rb(beta[i + 1]);
    p = r + rb * p;
  }
  return n;
}

}  // namespace Veltra

#endif
