// Whole-range vector kernels on LatticeFermion site arrays.
//
// Each kernel streams once through a contiguous range of fermion data
// (24 doubles a site: spin 0..3, each 3 complex colour components). The
// plain kernels take n in colour vectors (6 doubles each); the chiral and
// gamma_5 kernels take n in sites, the upper half of a site being its
// first 12 doubles (spins 0 and 1), the lower half the next 12. The
// result goes to the first argument z, which may be the very array of an
// input at the same offset; coefficients are read through their addresses
// before anything is written. n <= 0 leaves z untouched.
//
// The local reductions write (never accumulate) their results, except
// zam_lcdotr, whose caller clears *out first; n <= 0 gives zeros.
// The fused kernels both update and reduce (or update two outputs) in one
// pass over their data.
#ifndef ZAM_VKERNELS_H
#define ZAM_VKERNELS_H

#include <cstddef>

// z = a*x
void zam_vscal3(double* z, const double* a, const double* x, int n);
// z = x + y, z = x - y
void zam_vadd3(double* z, const double* x, const double* y, int n);
void zam_vsub3(double* z, const double* x, const double* y, int n);
// z = a*x + y, z = a*x - y
void zam_vaxpy3(double* z, const double* a, const double* x, const double* y, int n);
void zam_vaxmy3(double* z, const double* a, const double* x, const double* y, int n);
// z = a*x + b*y, z = a*x - b*y
void zam_vaxpby3(double* z, const double* a, const double* x, const double* b,
                 const double* y, int n);
void zam_vaxmby3(double* z, const double* a, const double* x, const double* b,
                 const double* y, int n);

// Chiral-projection forms (n in sites): chp acts on the upper half only,
// chm on the lower half only; the other half gets the unprojected part.
void zam_vsub_chp(double* z, const double* x, const double* y, int n);
void zam_vsub_chm(double* z, const double* x, const double* y, int n);
void zam_vxpay_chp(double* z, const double* a, const double* x, const double* y, int n);
void zam_vxpay_chm(double* z, const double* a, const double* x, const double* y, int n);
void zam_vxmay_chp(double* z, const double* a, const double* x, const double* y, int n);
void zam_vxmay_chm(double* z, const double* a, const double* x, const double* y, int n);
void zam_vaxmy_chp(double* z, const double* a, const double* x, const double* y, int n);
void zam_vaxpby_chp(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n);
void zam_vaxpby_chm(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n);
void zam_vaxmby_chp(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n);
void zam_vaxmby_chm(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n);

// gamma_5 forms (n in sites); gamma_5 = diag(1, 1, -1, -1).
void zam_vscal_g5(double* z, const double* a, const double* x, int n);
void zam_vaxpbg5y(double* z, const double* a, const double* x, const double* b,
                  const double* y, int n);
void zam_vxmag5y(double* z, const double* a, const double* x, const double* y, int n);
void zam_vg5axmby(double* z, const double* a, const double* x, const double* b,
                  const double* y, int n);
void zam_vaxpbg5iy(double* z, const double* a, const double* x, const double* b,
                   const double* y, int n);
void zam_vaxmbg5iy(double* z, const double* a, const double* x, const double* b,
                   const double* y, int n);
void zam_vxpag5iy(double* z, const double* a, const double* x, const double* y, int n);
void zam_vxmag5iy(double* z, const double* a, const double* x, const double* y, int n);

// Local reductions over n colour vectors.
//
// zam_lsum2 and the fused *_lsum2 kernels sum the squares of their range
// (m = 6n doubles) in a fixed order: the first 4q doubles (q the largest
// multiple of 4 with 4q <= m) are four quarters of q, the rest a tail, and
// each quarter and the tail keep four partial sums, double j going to sum
// j mod 4, added in increasing j; the sums are then combined in a fixed
// order. ZAM::Lsum2Carry (below) holds those partial sums, so that a pass
// producing its output block by block reduces each block while it is in
// cache and ends with the same bits as the whole-range kernel.
void zam_lsum2(double* out, const double* x, int n);
// z = a*x + y, and *out = the local sum of the squares of the new z, summed
// in the order of zam_lsum2 (so bit for bit zam_lsum2 of z afterwards): the
// residual update of a conjugate-gradient step and its norm in one pass.
void zam_vaxpy3_lsum2(double* z, const double* a, const double* x, const double* y, int n,
                      double* out);
// z = a*x + b*y with the local sum of the squares of the new z (in the
// order of zam_lsum2), and r = c*(a*x + b*y) + r with that of the new r,
// the intermediate a*x + b*y rounded as zam_vaxpby3 stores it but not
// stored: an operator's last pass with the norm, or with the residual
// update and its norm, of the conjugate-gradient step that follows it.
void zam_vaxpby3_lsum2(double* z, const double* a, const double* x, const double* b,
                       const double* y, int n, double* out);
void zam_vaxpby_axpy3_lsum2(double* r, const double* c, const double* a, const double* x,
                            const double* b, const double* y, int n, double* out);
// psi = a*p + psi, then p = b*p + r, element by element with the p read
// before it is overwritten: the solution and direction updates of a
// conjugate-gradient step in one pass. r may not alias psi or p.
void zam_vcg_update(double* psi, double* p, const double* a, const double* b, const double* r,
                    int n);
void zam_lcdot(double* outRe, double* outIm, const double* x, const double* y, int n);
void zam_lcdotr(double* out, const double* x, const double* y, int n);

namespace ZAM {
// The partial sums of zam_lsum2 over a range of n colour vectors, carried
// from block to block:
//  start(n)   clears them for a range of n colour vectors.
//  add(offset, x, len)  adds the squares of x[0 .. 6 len), the colour
//      vectors offset .. offset + len - 1 of the range.
//  axpyAdd(offset, z, a, x, y, len)  z = a*x + y over len colour vectors
//      (z may be x or y; the pointers at the block's first element), and
//      adds the squares of the new z as those colour vectors of the range.
//  total()    the combined sum.
// Blocks given in increasing order of their colour vectors, each element
// of the range once, give total() = zam_lsum2 of the whole range (and the
// value of zam_vaxpy3_lsum2 for axpyAdd), bit for bit, whatever the block
// boundaries.
struct Lsum2Carry {
  static constexpr std::size_t kStreams = 4;
  void start(int n);
  void add(int offset, const double* x, int len);
  void axpyAdd(int offset, double* z, const double* a, const double* x, const double* y,
               int len);
  double total() const;

  std::size_t quarter = 0;            // q, in doubles
  double acc[kStreams + 1][4] = {};   // the quarters' sums, then the tail's
};

// z = c*x + y over the 3n complex numbers of n colour vectors, c = (c[0], c[1]).
void vcaxpy3(double* z, const double* c, const double* x, const double* y, int n);
}  // namespace ZAM

#endif
