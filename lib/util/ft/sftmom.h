// Momentum sets and time-slice Fourier sums.
//
// An SftMom holds a list of integer lattice momenta over the directions
// other than the decay direction j_decay (in units of 2 pi / L_mu), the
// phase field of each, and the time slices along j_decay. sft(cf) turns a
// real or complex field into a table [k][t]: the sum over the sites x of
// time slice t of phase_k(x) cf(x), with
//   phase_k(x) = exp(+i sum over mu != j_decay of 2 pi p_k(j) (x_mu - o_mu) / L_mu)
// (o = origin_offset, j the component of mu) and no conjugation. With
// averaging of equivalent momenta, one canonical momentum (non-negative
// components, sorted in descending order) stands for every momentum that
// differs from it by signs and permutations, and its phase is their mean.
//
// comps, the number of momentum components, is 3 when 0 <= j_decay <= 3,
// else 4 (all directions carry momentum and there is a single time slice).
//
// Constructors (each builds the whole object; collective only as far as
// making the set is):
//   SftMom(mom2_max, origin_offset, mom_offset, avg_equiv_mom, j_decay)
//   SftMom(mom2_max, origin_offset, avg_equiv_mom, j_decay)   mom_offset 0
//   SftMom(mom2_max, avg_equiv_mom, j_decay)                  both offsets 0
// The set holds every momentum p = mom_offset + q with q.q <= mom2_max (q
// integer), in ascending order of q read with its last component most
// significant; with averaging one canonical q per class, in the order of
// the box index with component 0 fastest. A negative mom2_max gives an empty
// set. origin_offset has 4 entries and mom_offset comps entries (else the
// job ends naming the array and its size). Averaging with a non-zero
// origin_offset outside j_decay, or a non-zero mom_offset, ends the job
// with "SftMom: averaging not allowed with non-zero offset".
//
// sft(cf)               multi2d<Complex>, numMomenta() rows of
//                       numTimeSlices() entries, the same on every node;
//                       one global sum per momentum. Collective.
// momToNum(mom)         the number of mom (comps entries) in the set: with
//                       averaging that of its canonical form; -1 if absent.
// canonicalOrder(mom)   absolute values sorted into non-increasing order.
// numMomenta(), momentum(k) (row k), operator[](k) (the phase field of
// momentum k), numTimeSlices(), timeSliceSet(), decayDir(), numSites()
// (sites of the whole lattice).
//
// largestZoneMom2()  the largest q.q of a momentum whose components lie
//   within -L_mu/2..L_mu/2, over the three directions left when the one
//   adding least is the decay direction: the bound of a mom2_max from input,
//   which the measurements read before they know their decay direction.
// mom2MaxInsideTheZone()  the check of a mom2_max read from input (the
//   parameter checks of core/param_record.h): at least 0, else "RECORD:
//   Invalid value for mom2_max. Should be at least 0  but is N" (a
//   negative one names no momentum at all: every table would be empty),
//   and at most largestZoneMom2(), else "... Should be at most B  but is
//   N"; either ends the job. Larger values name no further momenta of the
//   lattice, and the set the constructors enumerate grows with their cube.
//
// TimeSliceFunc(dir): the colouring of sites by their coordinate along dir
// (0 <= dir <= 3), or a single colour for any other dir.
#ifndef VELTRA_SFTMOM_H
#define VELTRA_SFTMOM_H

#include "core/param_record.h"
#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

int largestZoneMom2();
checks::Check<int> mom2MaxInsideTheZone();

class TimeSliceFunc : public ZAM::SetFunc {
 public:
  explicit TimeSliceFunc(int dir) : dir_decay(dir) {}
  int operator()(const ZAM::multi1d<int>& coordinate) const override;
  int numSubsets() const override;

 private:
  int dir_decay;
};

class SftMom {
 public:
  SftMom(int mom2_max, ZAM::multi1d<int> origin_offset, ZAM::multi1d<int> mom_offset,
         bool avg_equiv_mom, int j_decay);
  SftMom(int mom2_max, ZAM::multi1d<int> origin_offset, bool avg_equiv_mom, int j_decay);
  SftMom(int mom2_max, bool avg_equiv_mom, int j_decay);

  ZAM::multi2d<ZAM::Complex> sft(const ZAM::LatticeReal& cf) const;
  ZAM::multi2d<ZAM::Complex> sft(const ZAM::LatticeComplex& cf) const;

  int momToNum(const ZAM::multi1d<int>& mom_in) const;
  ZAM::multi1d<int> canonicalOrder(const ZAM::multi1d<int>& mom) const;

  int numMomenta() const { return mom_count; }
  ZAM::multi1d<int> momentum(int mom_num) const { return mom_list[mom_num]; }
  const ZAM::LatticeComplex& operator[](int mom_num) const { return mom_phases[mom_num]; }
  int numTimeSlices() const { return slice_set.numSubsets(); }
  const ZAM::UnorderedSet& timeSliceSet() const { return slice_set; }
  int decayDir() const { return j_decay; }
  int numSites() const;

 private:
  void init(int mom2_max, ZAM::multi1d<int> origin_offset, ZAM::multi1d<int> mom_offset,
            bool avg_equiv_mom, int j_decay);

  ZAM::multi2d<int> mom_list;
  bool avg_equiv_mom;
  int j_decay;
  int mom_count;
  ZAM::multi1d<int> origin_offset;
  ZAM::multi1d<int> mom_offset;
  ZAM::multi1d<ZAM::LatticeComplex> mom_phases;
  ZAM::UnorderedSet slice_set;
};

}  // namespace Veltra

#endif
