// The random-number generator's state, its set-up and the uniform fill.
#include "zam_random.h"

#include <iostream>
#include <new>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_profile.h"
#include "zam_stdio.h"

namespace ZAM {
namespace RNG {

namespace {
using Limbs = PSeed<RScalar<int>>;

Seed ran_seed;
Seed ran_mult;
Seed ran_mult_n;
LatticeSeed* lattice_ran_mult = nullptr;

Limbs& limbs(Seed& s) { return s.elem().elem(); }
const Limbs& limbs(const Seed& s) { return s.elem().elem(); }

Limbs fromInt(int i) {
  Limbs r;
  r = PScalar<RScalar<int>>(RScalar<int>(i));
  return r;
}

Limbs shiftLeft12(const Limbs& s) { return s << PScalar<RScalar<int>>(RScalar<int>(12)); }

Limbs orInt(const Limbs& s, int i) { return s | PScalar<RScalar<int>>(RScalar<int>(i)); }

float toFloat(const Limbs& s) { return seedToFloat(s).elem().elem(); }
}  // namespace

int numbits(int v) {
  int r = 1;
  while (r < 31 && v >= (1 << r)) ++r;
  return r;
}

void initRNG() {
  const int saved = setProfileLevel(0);

  Limbs m = fromInt(1222);
  m = orInt(shiftLeft12(m), 1498);
  m = orInt(shiftLeft12(m), 712);
  m = orInt(shiftLeft12(m), 1645);
  limbs(ran_mult) = m;

  const int V = Layout::vol();
  const int nbits = numbits(V);
  const multi1d<int>& L = Layout::lattSize();

  // Made anew for each layout (a test may lay out several lattices); a run
  // makes it once and keeps it to the end.
  delete lattice_ran_mult;
  lattice_ran_mult = new (std::nothrow) LatticeSeed;
  if (lattice_ran_mult == nullptr) ZAM_error_exit("Unable to allocate ran_mult\n");
  // a^(n+1) at every site, n the lexicographic site number, by
  // square-and-multiply on the bits of n + 1.
  const int me = Layout::nodeNumber();
  int c[4];
  for (int j = 0; j < Layout::sitesOnNode(); ++j) {
    Layout::siteCoordsOf(me, j, c);
    int e = ((c[3] * L[2] + c[2]) * L[1] + c[1]) * L[0] + c[0] + 1;
    Limbs u = fromInt(1);
    Limbs t = m;
    for (int b = 0; b < nbits; ++b) {
      if ((e & 1) > 0) u = u * t;
      e >>= 1;
      t = t * t;
    }
    lattice_ran_mult->elem(j).elem() = u;
  }

  // a^(V+1) for the stride between the components of one site.
  Limbs w = m;
  Limbs mn = m;
  int bits = V;
  for (int b = 0; b < nbits; ++b) {
    const Limbs p = mn * w;
    if (bits & 1) mn = p;
    w = w * w;
    bits >>= 1;
  }
  limbs(ran_mult_n) = mn;

  ZARIR::cout << "Finished init of RNG" << std::endl;
  setProfileLevel(saved);
}

void initDefaultRNG() {
  initRNG();
  Seed s;
  limbs(s) = fromInt(11);
  setrn(s);
}

void setrn(const Seed& s) {
  const Limbs& l = limbs(s);
  const int v[4] = {l.elem(0).elem(), l.elem(1).elem(), l.elem(2).elem(), l.elem(3).elem()};
  for (int k = 0; k < 4; ++k) {
    const int top = k < 3 ? 4095 : 2047;
    if (v[k] < 0 || v[k] > top)
      ZAM_error_exit("RNG::setrn: seed limb %d = %d is outside 0..%d", k, v[k], top);
  }
  // A zero seed would make every draw 0.
  if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)
    ZAM_error_exit("RNG::setrn: the seed 0 0 0 0 is not allowed");
  ran_seed = s;
}

void savern(Seed& s) { s = ran_seed; }

float sranf(Seed& seed, Seed& skewed_seed, const Seed& mult) {
  const float r = toFloat(limbs(skewed_seed));
  limbs(seed) = limbs(seed) * limbs(mult);
  limbs(skewed_seed) = limbs(skewed_seed) * limbs(mult);
  return r;
}

const Seed& currentSeed() { return ran_seed; }
const Seed& multiplier() { return ran_mult; }
const Seed& strideMultiplier() { return ran_mult_n; }
const LatticeSeed& siteMultipliers() {
  if (lattice_ran_mult == nullptr) ZAM_error_exit("RNG: the generator is not set up");
  return *lattice_ran_mult;
}

namespace detail {
void fillUniform(double* data, int K, int start, int end) {
  if (lattice_ran_mult == nullptr) ZAM_error_exit("RNG: the generator is not set up");
  const Limbs x = limbs(ran_seed);
  const Limbs mn = limbs(ran_mult_n);
  for (int i = start; i <= end; ++i) {
    Limbs skewed = x * lattice_ran_mult->elem(i).elem();
    double* site = data + static_cast<size_t>(i) * K;
    for (int k = 0; k < K; ++k) {
      site[k] = static_cast<double>(toFloat(skewed));
      skewed = skewed * mn;
    }
  }
  // Every site advances the global seed by the same K steps, so the seed
  // is advanced here once, on every node, whether or not it holds sites.
  Limbs s = x;
  for (int k = 0; k < K; ++k) s = s * mn;
  limbs(ran_seed) = s;
}
}  // namespace detail

}  // namespace RNG
}  // namespace ZAM
