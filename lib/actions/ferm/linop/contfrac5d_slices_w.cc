// The fifth-dimension passes of the even-odd continued-fraction operators
// (see contfrac5d_slices_w.h).
#include "actions/ferm/linop/contfrac5d_slices_w.h"

#include <cmath>
#include <cstddef>

namespace Veltra {

namespace {

// Applies, inverts and scales a tridiagonal chain of slices directly on the doubles of the fields.
// create has to run first: it stores the coefficients, factorises both halves and sizes the
// pointer arrays. Each pass then calls prepare to aim those pointers at the chosen sites. apply
// and invert run through every slice of one block of sites before going on to the next block, so
// neighbouring slices are still in cache when they are coupled; scale couples nothing and goes
// slice by slice.
constexpr int kWords = 24;      // doubles of one site
constexpr int kHalf = 12;       // doubles of one half (two spins)
constexpr int kBlockSites = 64; // sites of one cache block

// The last block is cut short: 100 sites give the ranges 0 to 64 and 64 to 100, and zero sites
// give no call.
template <class F>
void forEachBlock(int sites, F f) {
  for (int i0 = 0; i0 < sites; i0 += kBlockSites)
    f(i0, i0 + kBlockSites < sites ? i0 + kBlockSites : sites);
}

// One slice of A psi (- H t) on the sites i0 .. i1-1: a[h] the slice's own
// coefficient, lo and hi those of its neighbours below and above, hp[h]
// its hop entry; the absent terms are not read.
template <bool Down, bool Up, bool Sub>
void row(int i0, int i1, double* o, const double* p, const double* dn, const double* up,
         const double* t, const double* a, double lo, double hi, const double* hp) {
  for (int i = i0; i < i1; ++i)
    for (int h = 0; h < 2; ++h) {
      // Offset of half h of site i: site 2 with h = 1 starts at 2 * 24 + 12 = 60.
      const std::size_t k0 = static_cast<std::size_t>(i) * kWords + h * kHalf;
      for (std::size_t k = k0; k < k0 + kHalf; ++k) {
        double v = a[h] * p[k];
        // The flags are template constants, so a null neighbour or t pointer is never dereferenced
        // in the variants without that term.
        if (Down) v += lo * dn[k];
        if (Up) v += hi * up[k];
        if (Sub) v -= hp[h] * t[k];
        o[k] = v;
      }
    }
}

typedef void (*RowPass)(int, int, double*, const double*, const double*, const double*,
                        const double*, const double*, double, double, const double*);
// The position is 4 * Down + 2 * Up + Sub, the index apply computes; the order must stay in step
// with it. A first slice without t, for instance, takes entry 2.
const RowPass kRows[8] = {row<false, false, false>, row<false, false, true>,
                          row<false, true, false>,  row<false, true, true>,
                          row<true, false, false>,  row<true, false, true>,
                          row<true, true, false>,   row<true, true, true>};

}  // namespace

ContFrac5DSlices::Sites ContFrac5DSlices::board(int cb) {
  const int half = ZAM::Layout::sitesOnNode() / 2;
  return Sites{cb * half, half};
}

void ContFrac5DSlices::create(const std::string& owner, const Chain& chain) {
  c = chain;
  N5 = static_cast<int>(c.link.size()) + 1;
  hopped.assign(N5, false);
  // One non-zero half is enough, because the passes skip a slice only as a whole.
  for (int s = 0; s < N5; ++s) hopped[s] = c.hop[0][s] != 0 || c.hop[1][s] != 0;
  for (int h = 0; h < 2; ++h) {
    lower[h].assign(N5, 0.0);
    invPivot[h].assign(N5, 0.0);
    upper[h].assign(N5, 0.0);
    double p = 0;
    for (int s = 0; s < N5; ++s) {
      // lower[h][s] already holds link[s-1] / p_(s-1), so the product is the squared link over the
      // previous pivot. With self = 2, 2 and link = 1 the pivots are 2 and 2 - 1 * 0.5 = 1.5.
      p = s == 0 ? c.self[h][0] : c.self[h][s] - c.link[s - 1] * lower[h][s];
      if (!(std::isfinite(p) && p != 0))
        ZAM::fatal(owner, ": zero pivot in the exact inverse: slice ", s, " has pivot ", p);
      invPivot[h][s] = 1 / p;
      if (s + 1 < N5) {
        lower[h][s + 1] = c.link[s] / p;
        upper[h][s] = c.link[s] / p;
      }
    }
  }
  out.assign(N5, nullptr);
  in.assign(N5, nullptr);
  second.assign(N5, nullptr);
}

void ContFrac5DSlices::prepare(A& chi, const A& psi, const A* t, Sites on) const {
  // The resize has to come before the pointers are taken, since they point into chi's slices.
  if (chi.size() != N5) chi.resize(N5);
  const std::size_t first = static_cast<std::size_t>(on.first) * kWords;
  for (int s = 0; s < N5; ++s) {
    out[s] = reinterpret_cast<double*>(chi[s].getF()) + first;
    in[s] = reinterpret_cast<const double*>(psi[s].getF()) + first;
    // Without t the old entries of second stay in place, so a pass may read them only when it was
    // given t.
    if (t) second[s] = reinterpret_cast<const double*>((*t)[s].getF()) + first;
  }
}

void ContFrac5DSlices::apply(A& chi, const A& psi, Sites on, const A* t) const {
  prepare(chi, psi, t, on);
  forEachBlock(on.count, [&](int i0, int i1) {
    for (int s = 0; s < N5; ++s) {
      // A slice whose hop entries are both 0 would subtract nothing, so t is not read there.
      const bool down = s > 0, up = s + 1 < N5, sub = t != nullptr && hopped[s];
      const double a[2] = {c.self[0][s], c.self[1][s]};
      const double hp[2] = {c.hop[0][s], c.hop[1][s]};
      // Slice s + 1 still reads in[s] after out[s] has been written, which is why chi and psi must
      // not share storage.
      kRows[4 * down + 2 * up + sub](i0, i1, out[s], in[s], down ? in[s - 1] : nullptr,
                                     up ? in[s + 1] : nullptr, sub ? second[s] : nullptr, a,
                                     down ? c.link[s - 1] : 0, up ? c.link[s] : 0, hp);
    }
  });
}

void ContFrac5DSlices::invert(A& chi, const A& psi, Sites on, bool withHop) const {
  prepare(chi, psi, nullptr, on);
  forEachBlock(on.count, [&](int i0, int i1) {
    // Forward: y_s = g_s psi_s - lower_s y_(s-1), y kept in chi.
    for (int s = 0; s < N5; ++s) {
      double* y = out[s];
      const double* p = in[s];
      // The previous slice of this block already holds its finished y, so the slices must run
      // upwards here.
      const double* prev = s > 0 ? out[s - 1] : nullptr;
      const bool source = !withHop || hopped[s];
      for (int i = i0; i < i1; ++i)
        for (int h = 0; h < 2; ++h) {
          const double g = source ? (withHop ? c.hop[h][s] : 1.0) : 0.0, l = lower[h][s];
          const std::size_t k0 = static_cast<std::size_t>(i) * kWords + h * kHalf;
          for (std::size_t k = k0; k < k0 + kHalf; ++k) {
            // A slice without a source starts from 0 and only carries the previous y on; psi is
            // not read.
            double v = source ? g * p[k] : 0.0;
            if (prev) v -= l * prev[k];
            y[k] = v;
          }
        }
    }
    // Backward: x_s = y_s / p_s - upper_s x_(s+1).
    for (int s = N5 - 1; s >= 0; --s) {
      // x starts as the y of the forward sweep and is overwritten in place, from the last slice
      // down. With self = 2, 2, link = 1 and psi = (1, 0), y = (1, -0.5), then x_1 = -0.5 / 1.5 =
      // -1/3 and x_0 = 0.5 + 1/6 = 2/3.
      double* x = out[s];
      const double* next = s + 1 < N5 ? out[s + 1] : nullptr;
      for (int i = i0; i < i1; ++i)
        for (int h = 0; h < 2; ++h) {
          const double q = invPivot[h][s], u = upper[h][s];
          const std::size_t k0 = static_cast<std::size_t>(i) * kWords + h * kHalf;
          for (std::size_t k = k0; k < k0 + kHalf; ++k) {
            double v = q * x[k];
            if (next) v -= u * next[k];
            x[k] = v;
          }
        }
    }
  });
}

void ContFrac5DSlices::scale(A& chi, const A& psi, Sites on) const {
  prepare(chi, psi, nullptr, on);
  const std::size_t k1 = static_cast<std::size_t>(on.count) * kWords;
  for (int s = 0; s < N5; ++s) {
    double* o = out[s];
    const double* p = in[s];
    if (!hopped[s]) {
      for (std::size_t k = 0; k < k1; ++k) o[k] = 0.0;
      continue;
    }
    for (std::size_t k = 0; k < k1; k += kWords)
      for (int h = 0; h < 2; ++h)
        for (std::size_t w = k + h * kHalf; w < k + (h + 1) * kHalf; ++w) o[w] = c.hop[h][s] * p[w];
  }
}

}  // namespace Veltra
