// Volume noise sources (see volume_source_s.h).
#include "meas/hadron/volume_source_s.h"

#include "meas/sources/dilute_gauss_src_s.h"
#include "meas/sources/source_fillers.h"

namespace Veltra {

namespace {

// Advances a counter of range n; true when it wrapped to 0.
bool advance(int* counter, int n) {
  // Tested before the increment, so a counter that starts in 0..n-1 stays there: with n = 3, 0
  // goes to 1, 1 to 2, and 2 back to 0 with true.
  if (*counter + 1 < n) {
    ++*counter;
    return false;
  }
  *counter = 0;
  return true;
}

// Advances `fast`, and `slow` when `fast` wrapped.
void advancePair(int* fast, int nFast, int* slow, int nSlow) {
  // With nFast = 2 and nSlow = 3 the pairs (fast, slow) run (0,0), (1,0), (0,1), (1,1), (0,2),
  // (1,2) and return to (0,0) after six calls.
  if (advance(fast, nFast)) advance(slow, nSlow);
}

// Integer division drops the remainder: 12 / 4 * 4 is 12 again, but 12 / 5 * 5 is 10. A mod of 0
// would divide by zero, so callers run requireModulus first.
bool divides(int mod, int n) { return n == (n / mod) * mod; }

void requireModulus(int mod) {
  if (mod < 1) ZAM::fatal("fill_volume_source: src_seperation ", mod, " must be at least 1");
}

}  // namespace

// A kind outside this range writes nothing and raises no error, so a kind added after the last one
// is left out until the bound moves.
void write_out_source_type(ZAM::XMLWriter& xml, VolSrc kind) {
  if (kind < VOL_SRC_Z2NOISE || kind > VOL_SRC_C_MOD_T_DILUTE_GAUSS) return;
  write(xml, "Random_volume_source", kind);
}

// Fills src for the current counters and only then advances those the kind uses, so repeated calls
// with the same counters walk through the dilution. The caller keeps the counters and starts them
// in range; those a kind does not use are neither read nor changed.
ZAM::Real fill_volume_source(ZAM::LatticeStaggeredFermion& src, VolSrc kind, int time_extent,
                             int* t, int* color, int* parity, int* corner, int mod,
                             int j_decay) {
  if (time_extent < 1) ZAM::fatal("fill_volume_source: time_extent ", time_extent, " is below 1");
  const int T = time_extent;
  double weight = 1.0;
  switch (kind) {
    case VOL_SRC_Z2NOISE:
      z2_src(src);
      break;
    case VOL_SRC_GAUSSIAN:
      ZAM::gaussian(src);
      break;
    case VOL_SRC_T_DILUTE_GAUSS:
      gaussian_on_timeslice(src, *t, j_decay);
      advance(t, T);
      weight = 1.0 / T;
      break;
    case VOL_SRC_C_DILUTE_GAUSS:
      gaussian_color_src(src, *color);
      advance(color, 3);
      weight = 0.3333333333333333;
      break;
    case VOL_SRC_P_DILUTE_GAUSS:
      gaussian_on_parity(src, *parity);
      advance(parity, 2);
      weight = 0.5;
      break;
    case VOL_SRC_CT_DILUTE_GAUSS:
      gaussian_color_src_on_slice(src, *color, *t, j_decay);
      // Time runs fastest here, so all T slices of one colour come before the next colour; in the
      // parity and time case below, time is the slow counter.
      advancePair(t, T, color, 3);
      weight = 1.0 / static_cast<double>(3 * T);
      break;
    case VOL_SRC_CP_DILUTE_GAUSS:
      gaussian_color_src_on_parity(src, *color, *parity);
      advancePair(parity, 2, color, 3);
      weight = 0.16666666666666666;
      break;
    case VOL_SRC_PT_DILUTE_GAUSS:
      gaussian_parity_src_on_slice(src, *parity, *t, j_decay);
      advancePair(parity, 2, t, T);
      weight = 1.0 / static_cast<double>(2 * T);
      break;
    case VOL_SRC_MOD_T_DILUTE_GAUSS:
      requireModulus(mod);
      gaussian_on_mod_timeslice(src, *t, j_decay, mod);
      advance(t, T);
      // With T = 12, mod = 4 gives 0.25, while mod = 5 does not divide 12 and gives 9999999.0.
      weight = divides(mod, T) ? 1.0 / mod : 9999999.0;
      break;
    case VOL_SRC_CORNER_DILUTE_GAUSS:
      gaussian_on_corner(src, *corner);
      advance(corner, 16);
      weight = 0.0625;
      break;
    case VOL_SRC_COR_DBL_T_DILUTE_GAUSS:
      gaussian_corner_on_dbl_slice(src, *corner, *t, j_decay);
      // t moves on after every sixteenth call, so a full cycle takes 16 * T calls, the inverse of
      // the weight.
      advancePair(corner, 16, t, T);
      weight = 1.0 / static_cast<double>(16 * T);
      break;
    case VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS:
      requireModulus(mod);
      gaussian_corner_on_mod_dbl_slice(src, *corner, *t, j_decay, mod);
      advancePair(corner, 16, t, T);
      weight = divides(mod, T) ? 0.16666666666666666 : 9999999.0;
      break;
    case VOL_SRC_C_MOD_T_DILUTE_GAUSS:
      requireModulus(mod);
      gaussian_color_src_on_mod_slice(src, *color, *t, j_decay, mod);
      advancePair(t, T, color, 3);
      weight = 1.0 / static_cast<double>(3 * T);
      break;
    default:
      ZAM::fatal("Wrong type of volume source");
  }
  return ZAM::Real(weight);
}

}  // namespace Veltra
