// Zolotarev and Higham approximations of the sign function (see
// zolotarev.h).
//
// The Jacobi elliptic functions come from the arithmetic-geometric mean
// with the Landen transformation of sn carried along; the recursion runs
// until the geometric mean stops growing in double precision. The
// recursion's bookkeeping (the previous geometric mean, the argument and
// the integrals left by the deepest level) lives in an EllipticState of
// each call, so calls are independent of each other.
#include "actions/ferm/fermacts/zolotarev.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const double pi = 3.14159265358979323846;

struct EllipticState {
  double pb = -1.0;  // geometric mean of the level above; -1 at rest
  double F = 0.0;    // F(arcsin s, k), left by the deepest level
  double K = 0.0;    // K(k), left by the deepest level
  double U = 0.0;    // the argument of the current sncndnFK
};

struct SnCnDn {
  double sn, cn, dn;
};

// One level of the recursion on the arithmetic-geometric mean of a and b
// (modulus sqrt(1 - b^2 / a^2)); s is carried down by the Landen
// transformation for F. The deepest level, where the geometric mean has
// stopped growing, has modulus 0: sn, cn, dn = sin, cos, 1 of U a. Each
// level up applies the Gauss transformation with k1 = (a - b) / (a + b):
// sn = (1 + k1) r / (1 + k1 r^2) = 2 a r / (d r^2 + S), cn = cn1 dn1 /
// (1 + k1 r^2), dn = (1 - k1 r^2) / (1 + k1 r^2), r = sn1. Carrying cn and
// dn this way keeps their digits near the quarter period, where sqrt(1 -
// sn^2) and sqrt(1 - k^2 sn^2) would cancel.
SnCnDn AGM(EllipticState& st, double a, double b, double s) {
  if (b <= st.pb) {
    st.pb = -1.0;
    st.F = std::asin(s) / a;
    st.K = pi / (2.0 * a);
    return SnCnDn{std::sin(st.U * a), std::cos(st.U * a), 1.0};
  }
  st.pb = b;
  const double d = a - b;
  const double S = a + b;
  const double g = std::sqrt(a * b);
  double s_next;
  // The second form is 0/0 at s = 0; its limit there is the first one.
  if (1.0 + d * d == 1.0 || s == 0.0)
    s_next = s * 0.5 * S / a;
  else
    s_next = (a - std::sqrt(a * a - s * s * d * S)) / (d * s);
  const SnCnDn below = AGM(st, S * 0.5, g, s_next);
  const double r = below.sn;
  const double k1r2 = (d / S) * r * r;
  const double denom = 1.0 + k1r2;
  return SnCnDn{2.0 * a * r / (d * r * r + S), below.cn * below.dn / denom, (1.0 - k1r2) / denom};
}

// sn, cn, dn of argument u for the modulus whose complement sqrt(1 - k^2)
// is kc (given, not recomputed: 1 - k^2 cancels for k near 1), and
// F(arcsin u, k) and K(k).
void sncndnFK(double u, double kc, double* sn, double* cn, double* dn, double* F, double* K) {
  EllipticState st;
  st.U = u;
  const SnCnDn v = AGM(st, 1.0, kc, u);
  *sn = v.sn;
  *cn = v.cn;
  *dn = v.dn;
  *F = st.F;
  *K = st.K;
}

double* newArray(int n) {
  return static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(n > 0 ? n : 1)));
}

// scale times the product over i < n of (y - roots[i]), ascending powers
// of y: n + 1 coefficients in storage for n + 2 (or `capacity`, if more).
double* poly_factored_to_dense(double scale, const double* roots, int n, int capacity) {
  double* c = newArray(capacity > n + 2 ? capacity : n + 2);
  if (!c) return nullptr;
  c[0] = scale;
  for (int i = 0; i < n; ++i) {
    c[i + 1] = c[i];
    for (int j = i; j >= 1; --j) c[j] = c[j - 1] - roots[i] * c[j];
    c[0] = c[0] * -roots[i];
  }
  return c;
}

double* contfrac_A(double* out, double* p, double* q, double* r, int dp, int dq);

// The continued fraction of p/q, polynomials in y of degrees dp and dq;
// the three buffers change roles from level to level, and the
// coefficients come out innermost first.
double* contfrac_B(double* out, double* p, double* q, double* r, int dp, int dq) {
  const double c = (dp == dq) ? p[dq] / q[dq] : 0.0;
  for (int i = 0; i < dq; ++i) r[i] = p[i] - q[i] * c;
  if (dq > 0) out = contfrac_A(out, q, r, p, dq, dq - 1);
  *out = c;
  return out + 1;
}

double* contfrac_A(double* out, double* p, double* q, double* r, int dp, int dq) {
  const double c = (dp != dq) ? p[dp] / q[dq] : 0.0;
  r[0] = p[0];
  for (int i = 1; i <= dp; ++i) r[i] = p[i] - q[i - 1] * c;
  out = contfrac_B(out, q, r, p, dq, dq);
  *out = c;
  return out + 1;
}

bool construct_partfrac(zolotarev_data* z) {
  z->n_partfrac = z->n_den_roots + z->form + 1;
  z->partfrac = newArray(z->n_partfrac);
  if (!z->partfrac) return false;
  const int m = z->n_den_roots;
  for (int i = 0; i < m; ++i) {
    double t = z->factor;
    for (int j = 0; j < m; ++j) {
      t *= (j < z->n_num_roots) ? (z->den_roots[i] - z->num_roots[j]) : 1.0;
      if (j != i) t /= (z->den_roots[i] - z->den_roots[j]);
    }
    z->partfrac[i] = t;
  }
  if (z->form == 1) {
    const bool e = z->n_num_roots > m;
    z->partfrac[m] = e ? -z->num_roots[m] * z->factor : z->factor;
    for (int i = 0; i < m; ++i) {
      z->partfrac[m] = z->partfrac[m] * z->num_roots[i] / z->den_roots[i];
      z->partfrac[i] = e ? z->partfrac[i] * (z->den_roots[i] - z->num_roots[m]) / z->den_roots[i]
                         : z->partfrac[i] / z->den_roots[i];
    }
  }
  z->partfrac[z->n_partfrac - 1] = (z->n_partfrac - 1 == z->n_num_roots) ? z->factor : 0.0;
  return true;
}

bool construct_contfrac(zolotarev_data* z) {
  z->n_contfrac = 2 * z->n_den_roots + z->form + 1;
  z->contfrac = newArray(z->n_contfrac);
  // The three buffers exchange roles, so each gets the widest length.
  const int width = (z->n_num_roots > z->n_den_roots ? z->n_num_roots : z->n_den_roots) + 2;
  double* Np = poly_factored_to_dense(z->factor, z->num_roots, z->n_num_roots, width);
  double* Dp = poly_factored_to_dense(1.0, z->den_roots, z->n_den_roots, width);
  double* scratch = newArray(width);
  const bool ok = z->contfrac && Np && Dp && scratch;
  if (ok) {
    if (z->form == 0)
      contfrac_B(z->contfrac, Np, Dp, scratch, z->n_num_roots, z->n_den_roots);
    else
      contfrac_A(z->contfrac, Np, Dp, scratch, z->n_num_roots, z->n_den_roots);
  }
  std::free(Np);
  std::free(Dp);
  std::free(scratch);
  return ok;
}

void freeArrays(zolotarev_data* z) {
  std::free(z->num_roots);
  std::free(z->den_roots);
  std::free(z->partfrac);
  std::free(z->contfrac);
  std::free(z->exact_points);
}

// The working record of degree n and form `form`, with room for the roots.
bool startRecord(zolotarev_data* z, double eps, int n, int form) {
  std::memset(z, 0, sizeof(*z));
  const int n_half = n / 2;
  z->degree = n;
  z->form = form;
  z->lower_bound = eps;
  z->n_den_roots = n_half;
  z->n_num_roots = n - n_half - 1;
  z->num_degree = 2 * z->n_num_roots + 1;
  z->den_degree = 2 * n_half;
  z->num_roots = newArray(z->n_num_roots + 1);
  z->den_roots = newArray(n_half);
  z->exact_points = newArray(n + 1);
  return z->num_roots && z->den_roots && z->exact_points;
}

double* copyOf(const double* a, int n) {
  double* c = newArray(n);
  if (c && n > 0) std::memcpy(c, a, sizeof(double) * static_cast<size_t>(n));
  return c;
}

// The partial and continued fractions of the working record, then the
// record the caller gets, its arrays of exactly the lengths they hold.
zolotarev_data* finish(zolotarev_data* w) {
  zolotarev_data* z = nullptr;
  if (construct_partfrac(w) && construct_contfrac(w)) {
    z = static_cast<zolotarev_data*>(std::malloc(sizeof(zolotarev_data)));
    if (z) {
      *z = *w;
      z->num_roots = copyOf(w->num_roots, w->n_num_roots);
      z->den_roots = copyOf(w->den_roots, w->n_den_roots);
      z->partfrac = copyOf(w->partfrac, w->n_partfrac);
      z->contfrac = copyOf(w->contfrac, w->n_contfrac);
      z->exact_points = copyOf(w->exact_points, w->degree);
      if (!(z->num_roots && z->den_roots && z->partfrac && z->contfrac && z->exact_points)) {
        zolotarev_free(z);
        z = nullptr;
      }
    }
  }
  freeArrays(w);
  return z;
}

bool validArguments(double eps, int n) { return n >= 1 && eps > 0.0 && eps < 1.0; }

}  // namespace

zolotarev_data* zolotarev(double eps, int n, int type) {
  if (!validArguments(eps, n) || (type != 0 && type != 1)) return nullptr;
  zolotarev_data w;
  if (!startRecord(&w, eps, n, type)) {
    freeArrays(&w);
    return nullptr;
  }
  const int n_half = n / 2;
  double sn, cn, dn, Fk, Kk;

  // The modulus is k = sqrt(1 - eps^2); the elliptic functions take its
  // complement eps.
  const double e2 = eps * eps;
  sncndnFK(0.0, eps, &sn, &cn, &dn, &Fk, &Kk);
  const double du = (Kk + Kk) / n;

  double A = 1.0 / eps;
  double P = 1.0;
  sncndnFK(du * 0.5, eps, &sn, &cn, &dn, &Fk, &Kk);
  double M = 1.0 / dn;
  const double m2 = M * M;

  for (int i = 0; i < n_half; ++i) {
    sncndnFK((i + 1) * du, eps, &sn, &cn, &dn, &Fk, &Kk);
    const double c = -(cn / sn) * (cn / sn);
    if (2 * i + 2 != n) w.num_roots[w.n_num_roots - i - 1] = e2 / c;
    sncndnFK((i + 0.5) * du, eps, &sn, &cn, &dn, &Fk, &Kk);
    const double cp = -(cn / sn) * (cn / sn);
    w.den_roots[n_half - i - 1] = e2 / cp;
    P = P * (1.0 - c) / (1.0 - cp);
    if (2 * i + 2 != n)
      A = A * ((1.0 - cp) * c) / ((1.0 - c) * cp);
    else
      A = A * (-e2 * (1.0 - cp)) / ((1.0 - c) * cp);
    M = M * (1.0 - c * m2) / (1.0 - cp * m2);
  }

  M = M / P;
  const double t = 1.0 / M;
  w.max_error = (M - 1.0) / (M + 1.0);
  w.factor = (2.0 / (M + 1.0)) * A;

  const double x0 = (type == 0) ? std::sqrt((3.0 * t + 1.0) / ((t + 1.0) * (t + 1.0) * (t + 1.0)))
                                : std::sqrt((t + 3.0) / (4.0 * (t + 1.0)));
  double F0, K0;
  sncndnFK(x0, t, &sn, &cn, &dn, &F0, &K0);
  for (int j = 0; j < n; ++j) {
    sncndnFK((2.0 * Kk * j) / n + P * F0, eps, &sn, &cn, &dn, &Fk, &K0);
    w.exact_points[j] = eps / dn;
  }

  if (type == 1) {
    double* r = w.num_roots;
    w.num_roots = w.den_roots;
    w.den_roots = r;
    int tmp = w.n_num_roots;
    w.n_num_roots = w.n_den_roots;
    w.n_den_roots = tmp;
    tmp = w.num_degree;
    w.num_degree = w.den_degree;
    w.den_degree = tmp;
    w.factor = (1.0 - w.max_error * w.max_error) / w.factor;
  }
  return finish(&w);
}

zolotarev_data* higham(double eps, int n) {
  // eps enters only the error estimate: the tanh form is defined down to
  // eps = 0, where its largest error is 1 (R(0) = 0).
  if (!(eps == 0.0 || validArguments(eps, n)) || n < 1) return nullptr;
  zolotarev_data w;
  if (!startRecord(&w, eps, n, 0)) {
    freeArrays(&w);
    return nullptr;
  }
  const int n_half = n / 2;
  const double c = (n % 2 == 0) ? double(n) : 1.0 / n;
  const double h = pi / n;
  const double e2 = eps * eps;
  double A = eps * c;
  for (int i = 0; i < n_half; ++i) {
    if (2 * i + 2 != n) {
      const double g = std::tan((i + 1) * h);
      w.num_roots[w.n_num_roots - i - 1] = -g * g;
      A = A * (e2 + g * g);
    }
    const double g = std::tan((i + 0.5) * h);
    w.den_roots[n_half - i - 1] = -g * g;
    A = A / (e2 + g * g);
  }
  for (int j = 0; j < n; ++j) w.exact_points[j] = 1.0;
  w.factor = c;
  w.max_error = 1.0 - A;
  return finish(&w);
}

void zolotarev_free(zolotarev_data* z) {
  if (!z) return;
  freeArrays(z);
  std::free(z);
}
