// Diluted gaussian noise sources (see dilute_gauss_src_s.h): one draw,
// then one site pass that keeps the noise where the mask holds.
#include "meas/sources/dilute_gauss_src_s.h"

#include <string>

#include "zam.h"

namespace Veltra {

namespace {

// Fills a staggered field with gaussian noise and zeroes the sites or colours outside a dilution
// pattern. The public fillers check the colour, direction, corner or modulus they are given and
// pass fill a lambda that decides from a site's global coordinates whether to keep it. The draw
// inside fill is complete before the mask is consulted, so how far the generator advances depends
// on the Noise kind and not on the pattern.
enum class Noise { kColour, kFull };

void checkDirection(int mu) {
  if (mu < 0 || mu >= ZAM::Nd) ZAM::fatal("dimension out of bounds");
}
void checkColour(int c) {
  if (c < 0 || c >= ZAM::Nc) ZAM::fatal("invalid color index");
}
void checkCorner(int k) {
  if (k < 0 || k > 15) ZAM::fatal("diluted gaussian source: corner ", k, " is outside 0..15");
}
void checkModulus(int m) {
  if (m < 1) ZAM::fatal("diluted gaussian source: modulus ", m, " is below 1");
}

// Global coordinates are not negative, so the remainder is 0 or 1 and a p of 2 or -1 keeps no
// site.
bool onParity(const int* x, int p) { return (x[0] + x[1] + x[2] + x[3]) % 2 == p; }
// Bit nu of k is the parity wanted of x[nu]: k = 5 has bits 0 and 2 set, so x[0] and x[2] must be
// odd, x[1] and x[3] even. Comparing with != 0 matters, since x[nu] = 0 with a set bit gives -1 %
// 2 = -1.
bool onCorner(const int* x, int k) {
  for (int nu = 0; nu < ZAM::Nd; ++nu)
    if ((x[nu] - ((k >> nu) & 1)) % 2 != 0) return false;
  return true;
}

// Draws the noise (three numbers a site, or one placed in colour c) and
// keeps it on the sites where keep(x) holds.
template <class Keep>
void fill(StaggeredField& a, Noise noise, int c, Keep keep) {
  ZAM::LatticeStaggeredFermion full;
  ZAM::LatticeComplex g;
  // Just one of the two fields is drawn; filling both would advance the generator further and
  // change later noise.
  if (noise == Noise::kFull)
    ZAM::gaussian(full);
  else
    ZAM::gaussian(g);
  const int V = ZAM::Layout::sitesOnNode();
  const int node = ZAM::Layout::nodeNumber();
  const ZAM::RComplex<double> zero(0.0, 0.0);
  int x[ZAM::Nd];
  for (int i = 0; i < V; ++i) {
    ZAM::Layout::siteCoordsOf(node, i, x);
    auto& out = a.elem(i).elem(0);
    if (!keep(x)) {
      // Written out explicitly because a may arrive with old contents.
      for (int k = 0; k < ZAM::Nc; ++k) out.elem(k) = zero;
    } else if (noise == Noise::kFull) {
      out = full.elem(i).elem(0);
    } else {
      for (int k = 0; k < ZAM::Nc; ++k) out.elem(k) = k == c ? g.elem(i).elem().elem() : zero;
    }
  }
}

void printSlice(int slice) { ZARIR::cout << "slice=" << slice << std::endl; }

}  // namespace

void gaussian_color_src(StaggeredField& a, int c) {
  checkColour(c);
  fill(a, Noise::kColour, c, [](const int*) { return true; });
}

void gaussian_color_src_on_slice(StaggeredField& a, int c, int s, int mu) {
  checkColour(c);
  checkDirection(mu);
  fill(a, Noise::kColour, c, [=](const int* x) { return x[mu] == s; });
}

void gaussian_on_timeslice(StaggeredField& a, int s, int mu) {
  checkDirection(mu);
  fill(a, Noise::kFull, 0, [=](const int* x) { return x[mu] == s; });
  printSlice(s);
}

void gaussian_parity_src_on_slice(StaggeredField& a, int p, int s, int mu) {
  checkDirection(mu);
  fill(a, Noise::kFull, 0, [=](const int* x) { return onParity(x, p) && x[mu] == s; });
}

void gaussian_color_src_on_parity(StaggeredField& a, int c, int p) {
  checkColour(c);
  fill(a, Noise::kColour, c, [=](const int* x) { return onParity(x, p); });
}

void gaussian_on_parity(StaggeredField& a, int p) {
  fill(a, Noise::kFull, 0, [=](const int* x) { return onParity(x, p); });
}

void gaussian_color_src_on_mod_slice(StaggeredField& a, int c, int s, int mu, int m) {
  checkColour(c);
  checkDirection(mu);
  // Must come before fill, where m is the divisor of the mask.
  checkModulus(m);
  fill(a, Noise::kColour, c, [=](const int* x) { return (x[mu] - s) % m == 0; });
}

void gaussian_on_mod_timeslice(StaggeredField& a, int s, int mu, int m) {
  checkDirection(mu);
  checkModulus(m);
  fill(a, Noise::kFull, 0, [=](const int* x) { return (x[mu] - s) % m == 0; });
  printSlice(s);
}

void gaussian_on_corner(StaggeredField& a, int k) {
  checkCorner(k);
  fill(a, Noise::kFull, 0, [=](const int* x) { return onCorner(x, k); });
}

void gaussian_corner_on_dbl_slice(StaggeredField& a, int k, int s, int mu) {
  checkCorner(k);
  checkDirection(mu);
  // x[mu] / 2 numbers blocks of two slices: s = 3 covers slices 6 and 7, and bit mu of k picks
  // which of the two stays.
  fill(a, Noise::kFull, 0, [=](const int* x) { return onCorner(x, k) && x[mu] / 2 == s; });
}

void gaussian_corner_on_mod_dbl_slice(StaggeredField& a, int k, int s, int mu, int m) {
  checkCorner(k);
  checkDirection(mu);
  checkModulus(m);
  fill(a, Noise::kFull, 0,
       [=](const int* x) { return onCorner(x, k) && (x[mu] / 2 - s) % m == 0; });
}

}  // namespace Veltra
