// Rational approximations R of the sign function on [-1, -eps] U [eps, 1]
// of degree n, for the overlap actions: Zolotarev's optimal (minimax)
// approximation, built from Jacobi elliptic functions, and Higham's
// R(x) = tanh(n artanh x). Plain functions outside any namespace, all
// arithmetic in IEEE double precision; no output.
//
// zolotarev_data, with y = x^2, N(y) = product over num_roots r of (y - r)
// and D(y) = product over den_roots d of (y - d):
//   form 0: R(x) = factor x N(y) / D(y)            (R(0) = 0)
//   form 1: R(x) = factor N(y) / (x D(y))          (R(0) infinite)
//   partfrac, m = n_den_roots:
//     form 0: R(x) = x (p[m] + sum over i < m of p[i] / (y - d_i))
//     form 1: R(x) = x (p[m] / y + p[m+1] + sum over i < m of p[i] / (y - d_i))
//   contfrac, c read from its last entry L = n_contfrac - 1 backwards:
//     form 0: R(x) = x (c[L] + 1/(c[L-1] y + 1/(c[L-2] + 1/(c[L-3] y + ...))))
//     form 1: R(x) = (1/x) (c[L] y + 1/(c[L-1] + 1/(c[L-2] y + ...)))
//   exact_points  the `degree` points of [eps, 1] where R(x) = 1 (Higham:
//                 all 1);
//   max_error     the largest |R(x) - sgn(x)| for eps <= |x| <= 1;
//   lower_bound   eps; degree n; form as given (Higham: 0);
//   n_partfrac = n_den_roots + form + 1, n_contfrac = 2 n_den_roots + form
//   + 1, num_degree = 2 n_num_roots + 1, den_degree = 2 n_den_roots (form 1
//   exchanges the root counts and degrees). In form 0, n_den_roots = n/2
//   and n_num_roots = n - n/2 - 1.
//
// zolotarev(eps, n, type)  the Zolotarev approximation of degree n on
//     [eps, 1]; type 0 or 1 is the form.
// higham(eps, n)           the tanh approximation (form 0).
// Both return a new record that the caller releases with zolotarev_free,
// or a null pointer when the arguments are outside n >= 1, 0 < eps < 1
// (type 0 or 1; higham also takes eps = 0, which enters only its error
// estimate: max_error is then 1), or memory runs out; no other failure
// exists.
// zolotarev_free(z)        releases the arrays and the record (a null
//                          pointer is allowed).
// The functions keep no state between calls.
#ifndef VELTRA_ZOLOTAREV_H
#define VELTRA_ZOLOTAREV_H

struct zolotarev_data {
  double* num_roots;
  double* den_roots;
  double factor;
  double* partfrac;
  double* contfrac;
  double* exact_points;
  double max_error;
  double lower_bound;
  int degree;
  int form;
  int n_num_roots;
  int n_den_roots;
  int n_partfrac;
  int n_contfrac;
  int num_degree;
  int den_degree;
};

zolotarev_data* zolotarev(double eps, int n, int type);
zolotarev_data* higham(double eps, int n);
void zolotarev_free(zolotarev_data* z);

#endif
