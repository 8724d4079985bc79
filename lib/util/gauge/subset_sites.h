// Site loops over a subset, for the gauge utilities that compute site by
// site (reunitarisation, exponential coefficients).
//
//  forSubsetSites(s, f)  calls f(i) for every on-node linear site index i of
//                        s: start()..end() of an OrderedSubset in increasing
//                        order, the site table of an UnorderedSubset in table
//                        order. No communication.
//  toDouble(r)           the double held by a one-value Real.
#ifndef VELTRA_SUBSET_SITES_H
#define VELTRA_SUBSET_SITES_H

#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

template <class F>
inline void forSubsetSites(const ZAM::OrderedSubset& s, F f) {
  for (int i = s.start(); i <= s.end(); ++i) f(i);
}

template <class F>
inline void forSubsetSites(const ZAM::UnorderedSubset& s, F f) {
  const ZAM::multi1d<int>& tab = s.siteTable();
  const int n = s.numSiteTable();
  for (int j = 0; j < n; ++j) f(tab[j]);
}

inline double toDouble(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

}  // namespace Veltra

#endif
