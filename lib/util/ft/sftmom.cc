// Momentum sets and time-slice Fourier sums (see sftmom.h).
//
// Construction enumerates candidate momenta over a box by a mixed-radix
// index (component 0 fastest): two passes build the list, a third over the
// full box -L..L accumulates the phase fields (with averaging, every member
// of a class into the row of its canonical form, divided by the class size
// at the end).
#include "util/ft/sftmom.h"

#include <cmath>
#include <vector>

#include "core/veltra_constants.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_reduction.h"

namespace Veltra {

namespace {

// A j_decay outside 0..Nd-1, such as -1, means that no direction is singled out and momenta have
// all Nd components. Otherwise the decay direction carries none.
int numComponents(int j_decay) { return (j_decay >= 0 && j_decay < ZAM::Nd) ? ZAM::Nd - 1 : ZAM::Nd; }

int normSq(const ZAM::multi1d<int>& q) {
  int s = 0;
  for (int j = 0; j < q.size(); ++j) s += q[j] * q[j];
  return s;
}

ZAM::multi1d<int> boxExtents(int comps, int extent) {
  ZAM::multi1d<int> e(comps);
  e = extent;
  return e;
}

int boxVolume(int comps, int extent) {
  int n = 1;
  for (int j = 0; j < comps; ++j) n *= extent;
  return n;
}

}  // namespace

// Sums (L/2)^2 over the directions and drops the smallest term, which gives the largest bound over
// all choices of the decay direction. For extents 16, 16, 16, 32 the terms are 64, 64, 64, 256, so
// the result is 448 - 64 = 384.
int largestZoneMom2() {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  int sum = 0, least = 0;
  for (int mu = 0; mu < L.size(); ++mu) {
    const int edge = (L[mu] / 2) * (L[mu] / 2);
    sum += edge;
    if (mu == 0 || edge < least) least = edge;
  }
  return sum - least;
}

// An empty string means the value passed. The upper bound is tested only after the lower one
// holds, and the lattice extents are read when the check runs, not when it is built.
checks::Check<int> mom2MaxInsideTheZone() {
  return [](const std::string& record, const std::string& tag, const int& v) {
    const std::string below = checks::atLeast(0)(record, tag, v);
    return below.empty() ? checks::atMost(largestZoneMom2())(record, tag, v) : below;
  };
}

int TimeSliceFunc::operator()(const ZAM::multi1d<int>& coordinate) const {
  if (dir_decay < 0 || dir_decay >= ZAM::Nd) return 0;
  return coordinate[dir_decay];
}

// Must agree with operator(), whose values have to lie in 0..numSubsets()-1: one subset without a
// decay direction, otherwise one per coordinate along it.
int TimeSliceFunc::numSubsets() const {
  if (dir_decay < 0 || dir_decay >= ZAM::Nd) return 1;
  return ZAM::Layout::lattSize()[dir_decay];
}

SftMom::SftMom(int mom2_max, ZAM::multi1d<int> origin_offset_, ZAM::multi1d<int> mom_offset_,
               bool avg_mom, int j_decay_) {
  init(mom2_max, origin_offset_, mom_offset_, avg_mom, j_decay_);
}

SftMom::SftMom(int mom2_max, ZAM::multi1d<int> origin_offset_, bool avg_mom, int j_decay_) {
  // The length depends on j_decay_, because init refuses an offset whose size is not the number of
  // momentum components.
  ZAM::multi1d<int> mom_offset_(numComponents(j_decay_));
  mom_offset_ = 0;
  init(mom2_max, origin_offset_, mom_offset_, avg_mom, j_decay_);
}

SftMom::SftMom(int mom2_max, bool avg_mom, int j_decay_) {
  ZAM::multi1d<int> origin_offset_(ZAM::Nd);
  origin_offset_ = 0;
  ZAM::multi1d<int> mom_offset_(numComponents(j_decay_));
  mom_offset_ = 0;
  init(mom2_max, origin_offset_, mom_offset_, avg_mom, j_decay_);
}

void SftMom::init(int mom2_max, ZAM::multi1d<int> origin_offset_, ZAM::multi1d<int> mom_offset_,
                  bool avg_mom, int j_decay_) {
  // Set before anything else, since momToNum reads both members during pass 3.
  j_decay = j_decay_;
  avg_equiv_mom = avg_mom;
  const int comps = numComponents(j_decay);

  // The arrays are indexed below by direction and by component.
  if (origin_offset_.size() != ZAM::Nd)
    ZAM::ZAM_error_exit("SftMom: origin_offset has %d entries; it needs %d",
                        origin_offset_.size(), ZAM::Nd);
  if (mom_offset_.size() != comps)
    ZAM::ZAM_error_exit("SftMom: mom_offset has %d entries; it needs %d", mom_offset_.size(),
                        comps);
  origin_offset = origin_offset_;
  mom_offset = mom_offset_;

  // Averaging merges momenta that differ by signs and order of components, and an offset would
  // break that equivalence. The origin along j_decay is exempt because the phase never uses it.
  if (avg_equiv_mom) {
    bool zero_offset = true;
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      if (mu != j_decay && origin_offset[mu] != 0) zero_offset = false;
    for (int j = 0; j < comps; ++j)
      if (mom_offset[j] != 0) zero_offset = false;
    if (!zero_offset) ZAM::ZAM_error_exit("SftMom: averaging not allowed with non-zero offset");
  }

  slice_set.make(TimeSliceFunc(j_decay));

  // L: the smallest integer >= 1 with L^2 > mom2_max.
  int L = 1;
  while (L * L <= mom2_max) ++L;

  // Passes 1 and 2: the list.
  const int list_extent = avg_equiv_mom ? L : 2 * L + 1;
  // For mom2_max = 2, L is 2. With averaging the box covers 0..1 in each component, which suffices
  // as L itself is already too large; without it the box covers -2..2. Three components give 8 or
  // 125 candidates.
  const int list_shift = avg_equiv_mom ? 0 : L;
  const ZAM::multi1d<int> list_box = boxExtents(comps, list_extent);
  const int list_vol = boxVolume(comps, list_extent);

  // With averaging only the non-increasing member of each class is kept, the form canonicalOrder
  // returns. For mom2_max = 2 and three components that leaves (0,0,0), (1,0,0) and (1,1,0),
  // against 19 momenta without averaging.
  auto accepted = [&](const ZAM::multi1d<int>& q) {
    if (normSq(q) > mom2_max) return false;
    if (avg_equiv_mom)
      for (int j = 1; j < comps; ++j)
        if (q[j - 1] < q[j]) return false;
    return true;
  };
  auto candidate = [&](int n) {
    ZAM::multi1d<int> q = ZAM::crtesn(n, list_box);
    for (int j = 0; j < comps; ++j) q[j] -= list_shift;
    return q;
  };

  // Counted first so that mom_list can be sized once before it is filled.
  mom_count = 0;
  for (int n = 0; n < list_vol; ++n)
    if (accepted(candidate(n))) ++mom_count;

  mom_list.resize(mom_count, comps);
  int k = 0;
  for (int n = 0; n < list_vol; ++n) {
    const ZAM::multi1d<int> q = candidate(n);
    if (!accepted(q)) continue;
    // The cut on mom2_max applies to q before the offset is added, so a listed momentum may have a
    // larger square.
    for (int j = 0; j < comps; ++j) mom_list(k, j) = avg_equiv_mom ? q[j] : q[j] + mom_offset[j];
    ++k;
  }

  // Pass 3: the phase fields over the full box -L..L.
  mom_phases.resize(mom_count);
  for (int m = 0; m < mom_count; ++m) mom_phases[m] = ZAM::zero;

  const ZAM::multi1d<int>& nrow = ZAM::Layout::lattSize();
  ZAM::multi1d<ZAM::LatticeReal> x(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) x[mu] = ZAM::Layout::latticeCoordinate(mu);

  std::vector<int> multiplicity(static_cast<size_t>(mom_count), 0);
  const ZAM::multi1d<int> full_box = boxExtents(comps, 2 * L + 1);
  const int full_vol = boxVolume(comps, 2 * L + 1);
  // Without averaging this pass walks the same box in the same order as the list passes, so a
  // running count gives the row number.
  int running = 0;
  for (int n = 0; n < full_vol; ++n) {
    ZAM::multi1d<int> q = ZAM::crtesn(n, full_box);
    for (int j = 0; j < comps; ++j) q[j] -= L;
    if (normSq(q) > mom2_max) continue;

    ZAM::multi1d<int> p(comps);
    int mom_num;
    if (avg_equiv_mom) {
      // Needs mom_list and mom_count complete, which is why the phases wait for a third pass.
      mom_num = momToNum(q);
      if (mom_num < 0) ZAM::ZAM_error_exit("SftMom: mom_num < 0. Shouldn't be here.\n");
      ++multiplicity[static_cast<size_t>(mom_num)];
      p = q;
    } else {
      mom_num = running++;
      for (int j = 0; j < comps; ++j) p[j] = q[j] + mom_offset[j];
      // Confirms that both enumerations agree, testing the row bound before mom_list is read.
      bool same = mom_num < mom_count;
      for (int j = 0; same && j < comps; ++j) same = (p[j] == mom_list(mom_num, j));
      if (!same) ZAM::ZAM_error_exit("SftMom: (mom != mom_list[mom_num])\n");
    }

    ZAM::LatticeReal theta = ZAM::zero;
    // j counts momentum components while mu counts directions, and they part after the decay
    // direction: with j_decay = 1, p[1] belongs to mu = 2.
    int j = 0;
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      if (mu == j_decay) continue;
      // Each direction adds 2 pi (x - origin) p / extent. At x = 4 with origin 0, p = 1 and extent
      // 16 this is pi/2, a phase of i.
      theta = theta + ((x[mu] - double(origin_offset[mu])) * twopi) * double(p[j]) / double(nrow[mu]);
      ++j;
    }
    mom_phases[mom_num] += cmplx(cos(theta), sin(theta));
  }

  // No divisor is zero, as the canonical form of each row lies in the full box and counts itself.
  // The row (1,0,0) collects 6 phases in three dimensions and is divided by 6.
  if (avg_equiv_mom)
    for (int m = 0; m < mom_count; ++m)
      mom_phases[m] = mom_phases[m] / double(multiplicity[static_cast<size_t>(m)]);
}

// Row k follows the order of mom_list and column t the subsets of slice_set. Each momentum costs
// one pass over the lattice.
ZAM::multi2d<ZAM::Complex> SftMom::sft(const ZAM::LatticeReal& cf) const {
  ZAM::multi2d<ZAM::Complex> hsum(mom_count, numTimeSlices());
  for (int k = 0; k < mom_count; ++k) {
    const ZAM::multi1d<ZAM::Complex> s = sumMulti(mom_phases[k] * cf, slice_set);
    for (int t = 0; t < s.size(); ++t) hsum(k, t) = s[t];
  }
  return hsum;
}

ZAM::multi2d<ZAM::Complex> SftMom::sft(const ZAM::LatticeComplex& cf) const {
  ZAM::multi2d<ZAM::Complex> hsum(mom_count, numTimeSlices());
  for (int k = 0; k < mom_count; ++k) {
    const ZAM::multi1d<ZAM::Complex> s = sumMulti(mom_phases[k] * cf, slice_set);
    for (int t = 0; t < s.size(); ++t) hsum(k, t) = s[t];
  }
  return hsum;
}

// Without averaging mom_in must include mom_offset, as the list does. With averaging any signs and
// order will do: (0,-1,0) finds the row of (1,0,0).
int SftMom::momToNum(const ZAM::multi1d<int>& mom_in) const {
  const int comps = numComponents(j_decay);
  // A momentum of another length is in no set.
  if (mom_in.size() != comps) return -1;
  const ZAM::multi1d<int> key = avg_equiv_mom ? canonicalOrder(mom_in) : mom_in;
  for (int k = 0; k < mom_count; ++k) {
    bool match = true;
    for (int j = 0; match && j < comps; ++j) match = (mom_list(k, j) == key[j]);
    if (match) return k;
  }
  return -1;
}

// Takes absolute values, then sorts: (-1,0,2) becomes (1,0,2) and then (2,1,0).
ZAM::multi1d<int> SftMom::canonicalOrder(const ZAM::multi1d<int>& mom) const {
  ZAM::multi1d<int> r(mom.size());
  for (int j = 0; j < mom.size(); ++j) r[j] = mom[j] < 0 ? -mom[j] : mom[j];
  // Insertion sort into non-increasing order.
  for (int i = 1; i < r.size(); ++i) {
    const int v = r[i];
    int j = i;
    while (j > 0 && r[j - 1] < v) {
      r[j] = r[j - 1];
      --j;
    }
    r[j] = v;
  }
  return r;
}

int SftMom::numSites() const { return ZAM::Layout::vol(); }

}  // namespace Veltra
