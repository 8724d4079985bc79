// The Chebyshev polynomial operators (see poly_cheb_linop_w.h).
#include "actions/ferm/linop/poly_cheb_linop_w.h"

#include <cmath>

#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {
// Applies a polynomial close to the inverse of Q = M^dag M and builds a preconditioned operator on
// it. The constructor settles n first, since roots, weights and c depend on it. Applying the
// polynomial then runs a recursion that needs no roots, while applyA and the force multiply out
// the root factors. PolyPrec puts the polynomial between two applications of gamma5 D.
typedef ZAM::LatticeFermion T;
typedef ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> G5;

ZAM::Complex complexOf(const std::complex<double>& z) {
  ZAM::Complex c;
  c.elem().elem().elem() = ZAM::RComplex<double>(z.real(), z.imag());
  return c;
}

// x *= z on s.
void scale(T& x, const std::complex<double>& z, const ZAM::OrderedSubset& s) {
  const ZAM::Complex cz = complexOf(z);
  x[s] = cz * x;
}

// dU += w f, direction by direction.
void addWeighted(LinkFields& dU, const LinkFields& f, const std::complex<double>& w) {
  const ZAM::Complex cw = complexOf(w);
  for (int mu = 0; mu < dU.size(); ++mu) dU[mu] += cw * f[mu];
}
}  // namespace

lpoly::lpoly(OpHandle M_, int degree, const ZAM::Real& a_, const ZAM::Real& b_)
    : M(M_), a(toDouble(a_)), b(toDouble(b_)), n(degree) {
  int m = n;
  while (m > 0 && m % 2 == 0) m /= 2;
  if (m != 1) {
    ZARIR::cout << "tlpoly: Polynomium degree must be power of two.\n";
    auto powerOfTwo = [](int k) { return k > 0 && (k & (k - 1)) == 0; };
    do {
      ++n;
      ZARIR::cout << "tlpoly: Using degree: " << n << std::endl;
    } while (!powerOfTwo(n));
    ZARIR::cout << "tlpoly: Using degree: " << n << std::endl;
  }
  int L = 0;
  while ((1 << L) < n) ++L;

  ZAM::multi1d<std::complex<double>> r(n), w(n);
  GetRoots(r, w);
  roots.resize(n);
  weights.resize(n);
  for (int j = 0; j < n; ++j) {
    // t is j with its L bits reversed, which sends n-1-j to n-1-t. As r[n-1-k] = conj(r[k]),
    // roots[n-1-j] = conj(roots[j]): for n = 4 the order is 0 2 1 3.
    int t = 0;
    for (int q = 0; q < L; ++q)
      if (j & (1 << q)) t |= 1 << (L - 1 - q);
    roots[j] = r[t];
    weights[j] = w[t];
  }
}

void lpoly::GetRoots(ZAM::multi1d<std::complex<double>>& r,
                     ZAM::multi1d<std::complex<double>>& w) {
  const double twopi = 6.283185307179586;
  const double eps = a / b;
  for (int k = 0; k < n; ++k) {
    const double theta = twopi * (k + 1) / (n + 1);
    r[k] = std::complex<double>(b * (0.5 * (1 + eps) * (1 - std::cos(theta))),
                                -(b * (std::sqrt(eps) * std::sin(theta))));
    // Makes each factor w_k (x - r_k) equal 1 at x = (a + b)/2, so that c times the product is 1/x
    // there.
    w[k] = 1.0 / (0.5 * b * (1 + eps) - r[k]);
  }
  c = 2 / (b + a);
}

void lpoly::Qsq(T& out, const T& in) const {
  T t;
  (*M)(t, in, PLUS);
  (*M)(out, t, MINUS);
}

// Improves the start held in x. After k steps the residual is T_k(sigma - delta Q)/T_k(sigma)
// times the first one; the step before the loop is k = 1. For a = 1, b = 3, n = 2: sigma = 2, T =
// 1, 2, 7, 26, reduction 1/26.
void lpoly::applyChebInv(T& x, const T& psi) const {
  const ZAM::OrderedSubset& s = M->subset();
  const double delta = 2 / (b - a), sigma = (b + a) / (b - a);
  T r, qx, x_prev, x_next;
  Qsq(qx, x);
  r[s] = psi - qx;
  x_prev[s] = x;
  double T_prev = 1, T_cur = sigma;
  x[s] += ZAM::Real(delta / sigma) * r;
  Qsq(qx, x);
  r[s] = psi - qx;
  int i = 1;
  for (; i <= n; ++i) {
    const double T_next = 2 * sigma * T_cur - T_prev;
    x_next[s] = ZAM::Real(sigma) * x + ZAM::Real(delta) * r;
    x_next[s] = ZAM::Real(2 * T_cur / T_next) * x_next - ZAM::Real(T_prev / T_next) * x_prev;
    x_prev[s] = x;
    x[s] = x_next;
    Qsq(qx, x);
    r[s] = psi - qx;
    T_prev = T_cur;
    T_cur = T_next;
  }
  ZARIR::cout << "applyChebInv: 1/sigma(" << i << "): " << 1 / T_cur << std::endl;
}

void lpoly::operator()(T& chi, const T& psi, PlusMinus) const {
  // A leftover start would make the result depend on chi's old content.
  chi[M->subset()] = ZAM::zero;
  applyChebInv(chi, psi);
}

void lpoly::applyA(T& chi, const T& psi, PlusMinus isign) const {
  const ZAM::OrderedSubset& s = M->subset();
  chi[s] = psi;
  // With Q hermitian and the roots paired as conjugates, the MINUS half is the adjoint of the PLUS
  // half; for n >= 2 both in turn give P(Q) psi, each bringing one sqrt(c).
  const int first = isign == PLUS ? 0 : n / 2, last = isign == PLUS ? n / 2 : n;
  T t;
  t[s] = ZAM::Real(std::sqrt(c)) * psi;
  for (int j = first; j < last; ++j) {
    Qsq(chi, t);
    chi[s] -= complexOf(roots[j]) * t;
    scale(chi, weights[j], s);
    t[s] = chi;
  }
}

void lpoly::deriv(LinkFields& ds_u, const T& chi, const T& psi, PlusMinus) const {
  const ZAM::OrderedSubset& s = M->subset();
  ds_u.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) ds_u[mu] = ZAM::zero;
  // L[j+1] holds the factors after j, conjugated because they act on chi from the left, and R[j]
  // those before j on psi, so varying factor j gives w_j L[j+1]^dag dQ R[j].
  ZAM::multi1d<T> L(n + 1), R(n + 1), ML(n + 1), MR(n + 1);
  L[n][s] = ZAM::Real(std::sqrt(c)) * chi;
  for (int j = n - 1; j >= 0; --j) {
    Qsq(L[j], L[j + 1]);
    L[j][s] -= complexOf(std::conj(roots[j])) * L[j + 1];
    scale(L[j], std::conj(weights[j]), s);
  }
  R[0][s] = ZAM::Real(std::sqrt(c)) * psi;
  for (int j = 0; j < n; ++j) {
    Qsq(R[j + 1], R[j]);
    R[j + 1][s] -= complexOf(roots[j]) * R[j];
    scale(R[j + 1], weights[j], s);
  }
  for (int j = 0; j <= n; ++j) {
    (*M)(ML[j], L[j], PLUS);
    (*M)(MR[j], R[j], PLUS);
  }
  for (int j = 0; j < n; ++j) {
    LinkFields f;
    // dQ = M^dag dM + dM^dag M; this is the first term, the MINUS call the second.
    M->deriv(f, ML[j + 1], R[j], PLUS);
    addWeighted(ds_u, f, weights[j]);
    M->deriv(f, L[j + 1], MR[j], MINUS);
    addWeighted(ds_u, f, weights[j]);
  }
}

void PolyPrec::operator()(T& chi, const T& psi, PlusMinus) const {
  const ZAM::OrderedSubset& s = D->subset();
  T t, u;
  (*D)(t, psi, PLUS);
  chi[s] = G5() * t;
  (*Pl)(u, chi, PLUS);
  (*D)(t, u, PLUS);
  chi[s] = G5() * t;
}

void PolyPrec::preconditionedSource(T& chi2, const T& chi) const {
  const ZAM::OrderedSubset& s = D->subset();
  T t, u;
  t[s] = G5() * chi;
  (*Pl)(u, t, PLUS);
  (*D)(t, u, PLUS);
  chi2[s] = G5() * t;
}

void PolyPrec::deriv(LinkFields& ds_u, const T& chi, const T& psi, PlusMinus) const {
  const ZAM::OrderedSubset& s = D->subset();
  ds_u.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) ds_u[mu] = ZAM::zero;
  T t, t1, t2, t3, t4;
  (*D)(t, chi, PLUS);
  t1[s] = G5() * t;
  (*Pl)(t, t1, PLUS);
  t3[s] = G5() * t;
  (*D)(t, psi, PLUS);
  t2[s] = G5() * t;
  (*Pl)(t, t2, PLUS);
  t4[s] = G5() * t;
  LinkFields f;
  // Product rule on H P H, from the rightmost H to the leftmost. The last term uses dD^dag, which
  // relies on gamma5 D = D^dag gamma5.
  D->deriv(f, t3, psi, PLUS);
  ds_u += f;
  Pl->deriv(f, t1, t2, PLUS);
  ds_u += f;
  D->deriv(f, chi, t4, MINUS);
  ds_u += f;
}

}  // namespace Veltra
