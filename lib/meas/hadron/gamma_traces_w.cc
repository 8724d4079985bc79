// The projected gamma traces (see gamma_traces_w.h).
//
// With Gamma(n) row s holding ph_n(s) in column col_n(s),
//   (Gamma(i) F Gamma(g))(s, j) = ph_i(s) ph_g(k_j) F(col_i(s), k_j),
// k_j the row of Gamma(g) whose entry lies in column j. So per site
//   P(s, r) = sum_j ph_g(k_j) sum_colours conj(B(s, j)) F(r, k_j)
// (64 colour inner products) gives every trace as
//   tr[B^dagger Gamma(i) F Gamma(g)] = sum_s ph_i(s) P(s, col_i(s)).
#include "meas/hadron/gamma_traces_w.h"

#include "zam.h"

namespace Veltra {

namespace {

using ZAM::gamma_detail::kGamma;

struct Cx {
  double re, im;
};

// z times the phase 1, -1, i or -i (gamma_detail::Phase).
inline Cx withPhase(Cx z, int phase) {
  switch (phase) {
    case ZAM::gamma_detail::kOne:
      return z;
    case ZAM::gamma_detail::kMinusOne:
      return {-z.re, -z.im};
    case ZAM::gamma_detail::kI:
      return {-z.im, z.re};
    default:
      return {z.im, -z.re};
  }
}

// sum over the 9 colour pairs of conj(x) y; x, y point at a colour matrix.
inline Cx colourInner(const double* x, const double* y) {
  double re = 0, im = 0;
  for (int c = 0; c < 9; ++c) {
    re += x[2 * c] * y[2 * c] + x[2 * c + 1] * y[2 * c + 1];
    im += x[2 * c] * y[2 * c + 1] - x[2 * c + 1] * y[2 * c];
  }
  return {re, im};
}

// The colour matrix (s, j) of a propagator site.
inline const double* block(const double* site, int s, int j) { return site + 18 * (4 * s + j); }

}  // namespace

std::vector<double> projectedGammaTraces(const ZAM::LatticePropagator& B,
                                         const ZAM::LatticePropagator& F, int g,
                                         const SftMom& phases, bool negateFirstEight) {
  static_assert(sizeof(ZAM::LatticePropagator::Subtype_t) == 288 * sizeof(double),
                "a propagator site is 4x4 spin times 3x3 colour complex doubles");
  if (g < 0 || g > 15) ZAM::fatal("projectedGammaTraces: gamma ", g, " is outside 0..15");
  const int nk = phases.numMomenta();
  const int nt = phases.numTimeSlices();
  const int V = ZAM::Layout::sitesOnNode();

  std::vector<int> sliceOf(static_cast<size_t>(V), 0);
  const ZAM::UnorderedSet& slices = phases.timeSliceSet();
  for (int t = 0; t < nt; ++t) {
    const ZAM::multi1d<int>& sites = slices[t].siteTable();
    for (int n = 0; n < sites.size(); ++n) sliceOf[static_cast<size_t>(sites[n])] = t;
  }
  std::vector<const double*> phase(static_cast<size_t>(nk));
  for (int k = 0; k < nk; ++k) phase[k] = reinterpret_cast<const double*>(&phases[k].elem(0));

  // Row j of Gamma(g) by column: the row k_j and its phase.
  int rowOf[4], phaseOf[4];
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k)
      if (kGamma[g][k].col == j) {
        rowOf[j] = k;
        phaseOf[j] = kGamma[g][k].phase;
      }

  std::vector<double> table(2 * static_cast<size_t>(16 * nk * nt), 0.0);
  const double* b0 = reinterpret_cast<const double*>(&B.elem(0));
  const double* f0 = reinterpret_cast<const double*>(&F.elem(0));
  for (int x = 0; x < V; ++x) {
    const double* b = b0 + 288 * static_cast<size_t>(x);
    const double* f = f0 + 288 * static_cast<size_t>(x);
    Cx P[4][4];
    for (int s = 0; s < 4; ++s)
      for (int r = 0; r < 4; ++r) {
        Cx sum = {0, 0};
        for (int j = 0; j < 4; ++j) {
          const Cx z = withPhase(colourInner(block(b, s, j), block(f, r, rowOf[j])), phaseOf[j]);
          sum.re += z.re;
          sum.im += z.im;
        }
        P[s][r] = sum;
      }
    const int t = sliceOf[static_cast<size_t>(x)];
    for (int i = 0; i < 16; ++i) {
      Cx c = {0, 0};
      for (int s = 0; s < 4; ++s) {
        const Cx z = withPhase(P[s][kGamma[i][s].col], kGamma[i][s].phase);
        c.re += z.re;
        c.im += z.im;
      }
      if (negateFirstEight && i <= 7) c = {-c.re, -c.im};
      for (int k = 0; k < nk; ++k) {
        const double pr = phase[k][2 * x], pi = phase[k][2 * x + 1];
        double* out = &table[2 * ((static_cast<size_t>(i) * nk + k) * nt + t)];
        out[0] += pr * c.re - pi * c.im;
        out[1] += pr * c.im + pi * c.re;
      }
    }
  }
  ZAM::Internal::globalSumArray(table.data(), static_cast<int>(table.size()));
  return table;
}

}  // namespace Veltra
