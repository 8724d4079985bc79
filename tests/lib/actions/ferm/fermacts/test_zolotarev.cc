// The Zolotarev and Higham approximations of the sign function against
// facts worked out independently: closed forms of low degree, the minimax
// property (the largest error on [eps, 1], found here by search, is the
// max_error the record states), the exact points, the agreement of the
// factored, partial-fraction and continued-fraction forms, the root
// counts of each degree, and the refusal of arguments outside the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "actions/ferm/fermacts/zolotarev.h"

namespace {

typedef std::unique_ptr<zolotarev_data, void (*)(zolotarev_data*)> Zolo;
Zolo hold(zolotarev_data* z) { return Zolo(z, zolotarev_free); }

double factored(const zolotarev_data& z, double x) {
  const double y = x * x;
  double N = 1, D = 1;
  for (int i = 0; i < z.n_num_roots; ++i) N *= y - z.num_roots[i];
  for (int i = 0; i < z.n_den_roots; ++i) D *= y - z.den_roots[i];
  return z.form == 0 ? z.factor * x * N / D : z.factor * N / (x * D);
}

double partial(const zolotarev_data& z, double x) {
  const double y = x * x;
  const int m = z.n_den_roots;
  double s = z.form == 0 ? z.partfrac[m] : z.partfrac[m] / y + z.partfrac[m + 1];
  for (int i = 0; i < m; ++i) s += z.partfrac[i] / (y - z.den_roots[i]);
  return x * s;
}

// The continued fraction from its innermost coefficient c[0] outwards;
// the outermost c[L] is a constant in form 0 and a y-linear term in form 1.
double continued(const zolotarev_data& z, double x) {
  const double y = x * x;
  const int L = z.n_contfrac - 1;
  auto term = [&](int j) {
    const bool linear = ((L - j) % 2 == 1) == (z.form == 0);
    return linear ? z.contfrac[j] * y : z.contfrac[j];
  };
  double v = term(0);
  for (int j = 1; j <= L; ++j) v = term(j) + 1.0 / v;
  return z.form == 0 ? x * v : v / x;
}

// The largest |R(x) - 1| on [eps, 1]: a logarithmic grid, then a golden-
// section search around every local maximum of the grid.
double largestError(const zolotarev_data& z, double eps) {
  auto err = [&](double x) { return std::fabs(factored(z, x) - 1.0); };
  const int n = 20000;
  std::vector<double> xs(n + 1);
  for (int i = 0; i <= n; ++i) xs[i] = eps * std::pow(1.0 / eps, double(i) / n);
  xs[n] = 1.0;
  double best = std::max(err(eps), err(1.0));
  for (int i = 1; i < n; ++i) {
    if (!(err(xs[i]) >= err(xs[i - 1]) && err(xs[i]) >= err(xs[i + 1]))) continue;
    double a = xs[i - 1], b = xs[i + 1];
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    for (int k = 0; k < 200 && b - a > 1e-15 * b; ++k) {
      if (err(c) > err(d)) {
        b = d;
      } else {
        a = c;
      }
      c = b - g * (b - a);
      d = a + g * (b - a);
    }
    best = std::max(best, err(0.5 * (a + b)));
  }
  return best;
}

TEST(Higham, DegreeThreeIsItsClosedForm) {
  const double eps = 0.05;
  Zolo z = hold(higham(eps, 3));
  ASSERT_TRUE(z);
  EXPECT_EQ(z->form, 0);
  EXPECT_NEAR(z->factor, 1.0 / 3, 1e-15);
  ASSERT_EQ(z->n_num_roots, 1);
  ASSERT_EQ(z->n_den_roots, 1);
  EXPECT_NEAR(z->num_roots[0], -3.0, 1e-13);
  EXPECT_NEAR(z->den_roots[0], -1.0 / 3, 1e-14);
  for (double x : {eps, 0.1, 0.5, 0.9, 1.0}) {
    const double R = x * (x * x + 3) / (3 * x * x + 1);
    EXPECT_NEAR(factored(*z, x), R, 1e-14) << x;
    EXPECT_NEAR(partial(*z, x), R, 1e-14) << x;
    EXPECT_NEAR(continued(*z, x), R, 1e-14) << x;
  }
  EXPECT_NEAR(z->max_error, 1 - eps * (eps * eps + 3) / (3 * eps * eps + 1), 1e-15);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(z->exact_points[j], 1.0);
}

TEST(Higham, DegreeTwoIsItsClosedForm) {
  Zolo z = hold(higham(0.1, 2));
  ASSERT_TRUE(z);
  EXPECT_EQ(z->n_num_roots, 0);
  ASSERT_EQ(z->n_den_roots, 1);
  EXPECT_NEAR(z->den_roots[0], -1.0, 1e-14);
  EXPECT_EQ(z->factor, 2.0);
  for (double x : {0.1, 0.3, 1.0}) EXPECT_NEAR(partial(*z, x), 2 * x / (x * x + 1), 1e-15);
}

// For every degree, tanh(n artanh x), and its largest error at eps.
TEST(Higham, IsTanhOfNArtanh) {
  const double eps = 0.01;
  for (int n = 1; n <= 12; ++n) {
    Zolo z = hold(higham(eps, n));
    ASSERT_TRUE(z);
    for (double x : {eps, 0.03, 0.2, 0.7, 0.99})
      EXPECT_NEAR(factored(*z, x), std::tanh(n * std::atanh(x)), 1e-13) << n << " " << x;
    EXPECT_NEAR(z->max_error, 1 - std::tanh(n * std::atanh(eps)), 1e-13) << n;
    EXPECT_NEAR(largestError(*z, eps), z->max_error, 1e-12) << n;
  }
}

TEST(Zolotarev, DegreeOneIsTheScaledIdentity) {
  for (double eps : {0.01, 0.3}) {
    Zolo z = hold(zolotarev(eps, 1, 0));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->n_num_roots, 0);
    EXPECT_EQ(z->n_den_roots, 0);
    EXPECT_NEAR(z->factor, 2 / (1 + eps), 1e-14);
    EXPECT_NEAR(z->max_error, (1 - eps) / (1 + eps), 1e-14);
    ASSERT_EQ(z->n_partfrac, 1);
    EXPECT_NEAR(z->partfrac[0], 2 / (1 + eps), 1e-14);
  }
}

// The minimax property: the largest error on [eps, 1] is max_error, for
// both forms and every degree up to 12; R is 1 at the exact points.
TEST(Zolotarev, LargestErrorIsMaxError) {
  const double eps = 0.01;
  for (int form : {0, 1})
    for (int n = 1; n <= 12; ++n) {
      Zolo z = hold(zolotarev(eps, n, form));
      ASSERT_TRUE(z) << n;
      EXPECT_EQ(z->form, form);
      EXPECT_EQ(z->lower_bound, eps);
      EXPECT_EQ(z->degree, n);
      const double found = largestError(*z, eps);
      EXPECT_LE(std::fabs(found - z->max_error), 1e-9 * z->max_error)
          << "form " << form << " n " << n << ": " << found << " vs " << z->max_error;
      for (int j = 0; j < n; ++j) {
        const double x = z->exact_points[j];
        EXPECT_TRUE(x >= eps * (1 - 1e-12) && x <= 1 + 1e-12) << n << " " << j << " " << x;
        EXPECT_LT(std::fabs(factored(*z, x) - 1), 1e-8) << "form " << form << " n " << n
                                                         << " point " << j;
      }
    }
}

// The three representations of R agree on [eps, 1].
TEST(Zolotarev, RepresentationsAgree) {
  const double eps = 0.02;
  for (int form : {0, 1})
    for (int n = 1; n <= 12; ++n) {
      Zolo z = hold(zolotarev(eps, n, form));
      ASSERT_TRUE(z);
      ASSERT_EQ(z->n_partfrac, z->n_den_roots + form + 1);
      ASSERT_EQ(z->n_contfrac, 2 * z->n_den_roots + form + 1);
      for (int i = 0; i <= 40; ++i) {
        const double x = eps * std::pow(1 / eps, i / 40.0);
        const double R = factored(*z, x);
        EXPECT_LE(std::fabs(partial(*z, x) - R), 1e-13 * std::fabs(R)) << form << " " << n;
        EXPECT_LE(std::fabs(continued(*z, x) - R), 1e-13 * std::fabs(R)) << form << " " << n;
      }
    }
}

// Root counts and the constant of the partial fraction in form 0; form 1
// exchanges the counts and degrees.
TEST(Zolotarev, RootCountsOfEachDegree) {
  for (int n = 1; n <= 9; ++n) {
    Zolo z0 = hold(zolotarev(0.05, n, 0)), z1 = hold(zolotarev(0.05, n, 1));
    ASSERT_TRUE(z0 && z1);
    EXPECT_EQ(z0->n_den_roots, n / 2);
    EXPECT_EQ(z0->n_num_roots, n - n / 2 - 1);
    EXPECT_EQ(z0->num_degree, 2 * z0->n_num_roots + 1);
    EXPECT_EQ(z0->den_degree, 2 * z0->n_den_roots);
    if (n % 2 == 0) {
      EXPECT_EQ(z0->n_num_roots, z0->n_den_roots - 1);
      EXPECT_EQ(z0->partfrac[z0->n_partfrac - 1], 0.0);
    } else {
      EXPECT_EQ(z0->n_num_roots, z0->n_den_roots);
      EXPECT_EQ(z0->partfrac[z0->n_partfrac - 1], z0->factor);
    }
    EXPECT_EQ(z1->n_num_roots, z0->n_den_roots);
    EXPECT_EQ(z1->n_den_roots, z0->n_num_roots);
    EXPECT_EQ(z1->num_degree, z0->den_degree);
    for (int i = 0; i < z0->n_den_roots; ++i) EXPECT_LT(z0->den_roots[i], 0.0);
  }
}

// Arguments outside n >= 1, 0 < eps < 1 and forms 0, 1 give no record.
TEST(Zolotarev, RefusesArgumentsOutsideTheRange) {
  EXPECT_EQ(zolotarev(0.1, 0, 0), nullptr);
  EXPECT_EQ(zolotarev(0.1, -3, 0), nullptr);
  EXPECT_EQ(zolotarev(0.0, 4, 0), nullptr);
  EXPECT_EQ(zolotarev(1.0, 4, 0), nullptr);
  EXPECT_EQ(zolotarev(std::nan(""), 4, 0), nullptr);
  EXPECT_EQ(zolotarev(0.1, 4, 2), nullptr);
  EXPECT_EQ(higham(0.1, 0), nullptr);
  EXPECT_EQ(higham(-0.1, 3), nullptr);
  EXPECT_EQ(higham(1.0, 3), nullptr);
  zolotarev_free(nullptr);
}

// The tanh form does not depend on eps, which enters only the error
// estimate: at eps = 0 it is the same function, with largest error 1.
TEST(Zolotarev, HighamAtZeroEps) {
  Zolo z0 = hold(higham(0.0, 5));
  Zolo z1 = hold(higham(0.1, 5));
  ASSERT_NE(z0, nullptr);
  ASSERT_NE(z1, nullptr);
  EXPECT_EQ(z0->max_error, 1.0);
  for (double x : {0.05, 0.3, 0.9}) EXPECT_NEAR(factored(*z0, x), factored(*z1, x), 1e-14);
  for (int i = 0; i < z0->n_contfrac; ++i) EXPECT_EQ(z0->contfrac[i], z1->contfrac[i]);
}

}  // namespace
