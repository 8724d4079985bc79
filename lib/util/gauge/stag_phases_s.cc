// The staggered sign fields (see stag_phases_s.h).
#include "util/gauge/stag_phases_s.h"

namespace Veltra {
namespace StagPhases {

namespace {

// +1 where the sum of the coordinates of directions lo..hi is even, -1
// elsewhere; +1 everywhere for an empty range.
ZAM::LatticeInteger signOfCoordinateSum(const ZAM::multi1d<ZAM::LatticeInteger>& x, int lo,
                                        int hi) {
  ZAM::LatticeInteger s = ZAM::Integer(1);
  if (lo > hi) return s;
  ZAM::LatticeInteger sum = x[lo];
  for (int nu = lo + 1; nu <= hi; ++nu) sum += x[nu];
  s = ZAM::where((sum & ZAM::Integer(1)) == ZAM::Integer(0), ZAM::Integer(1), ZAM::Integer(-1));
  return s;
}

// The table of one family: entry mu is the sign of the coordinates of
// directions lo(mu)..hi(mu).
template <class Range>
ZAM::multi1d<ZAM::LatticeInteger> fill(const Range& range) {
  ZAM::multi1d<ZAM::LatticeInteger> x(ZAM::Nd);
  for (int nu = 0; nu < ZAM::Nd; ++nu) x[nu] = ZAM::Layout::latticeCoordinate(nu);
  ZAM::multi1d<ZAM::LatticeInteger> table(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    int lo = 0, hi = 0;
    range(mu, lo, hi);
    table[mu] = signOfCoordinateSum(x, lo, hi);
  }
  return table;
}

}  // namespace

const ZAM::LatticeInteger& alpha(int mu) {
  // Directions below mu.
  static const ZAM::multi1d<ZAM::LatticeInteger> table = fill([](int m, int& lo, int& hi) {
    lo = 0;
    hi = m - 1;
  });
  return table[mu];
}

const ZAM::LatticeInteger& beta(int mu) {
  // Directions above mu.
  static const ZAM::multi1d<ZAM::LatticeInteger> table = fill([](int m, int& lo, int& hi) {
    lo = m + 1;
    hi = ZAM::Nd - 1;
  });
  return table[mu];
}

}  // namespace StagPhases
}  // namespace Veltra
