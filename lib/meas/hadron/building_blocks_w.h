// Building blocks: for one forward propagator F and backward (sequential)
// propagators B_f, the momentum-projected traces tr[B_f^dagger Gamma(i)
// F_P Gamma(g_f)] of every path P of gauge links up to L links, every
// gamma i = 0..15, every momentum and time slice, written to big-endian
// binary files closed by a 104-byte footer with a CRC-32 of the file.
//
// Paths: a path is a list of step codes 0..7. Code mu (0..3) transports
// with the adjoint link from the neighbour in the negative mu direction,
// F_{P,mu}(x) = U_mu(x - mu)^dagger F_P(x - mu); code mu + 4 with the link
// to the positive neighbour, F_{P,mu+4}(x) = U_mu(x) F_P(x + mu). Paths are
// enumerated depth first, codes in the order 0..7 at each level, never
// stepping straight back: 8 x 7^(n-1) paths of n >= 1 links.
//
//  LinkPatternFunc  (write_path, extend_path, path): both flags are true on
//      entry; the function may clear them to skip writing a path or its
//      extensions.
//  LinkPathWalker   what the enumeration drives: step(depth, code) forms
//      the path propagator of level depth from that of level depth - 1;
//      write(path) writes the path's blocks (the path's length is its
//      level, and its propagator was formed just before); levelDone(
//      step_seconds, steps, level_seconds) reports a level when its loop
//      ends: by default it prints "AddLinks: shift time = S seconds with
//      shift calls = N" (S the time of its steps, N their number).
//  linkStep(U, P, code)  collective: the propagator P transported by one
//      step of the code (the rule above).
//  PathPropagatorWalker(U, F)  a walker whose step keeps the propagator of
//      each level, F that of level 0, formed by linkStep; levels are made
//      as the enumeration first reaches them. pathPropagator(depth) is the
//      propagator formed last at that level. write is left to the user.
//  addLinks(L, pattern, walker)  the enumeration below the empty path (the
//      empty path itself is the caller's): for each candidate path, in
//      order, the pattern decides; with either flag the walker steps, with
//      write_path it writes, with extend_path the paths beginning with the
//      candidate follow, then the level reports (levelDone). The pattern is
//      a LinkPatternFunc or any callable of its signature. Not collective
//      in itself (the walker is).
//  BuildingBlocks(B, F, U, gammas, flavors, L, pattern, phases,
//      phases_canon, names, T1, T2, t_src, name, sink_mom, decay_dir,
//      time_reverse, translate)  collective. Opens one file per (f, q), f a
//      backward propagator (row of names), q a momentum of phases_canon
//      (column), writes for every path (the empty one first) a path block
//      into every file of each row (n, the n codes, then for gamma
//      0..15 one record per momentum of phases whose class is q: its 3
//      components as int16 and the float32 (re, im) pairs of the record
//      positions), then the footer (flavour, 0, name in 64 bytes NUL
//      padded, g_f, the four extents, decay_dir, T1, T2, L, paths, momenta
//      per gamma, sink_mom, the CRC-32 of all bytes before it, 0, 3).
//      Time reversal writes codes 3 and 7 swapped, negates gammas 0..7 and
//      reflects the slices about t_src; translation puts t_src at position
//      0. Record positions run 0 .. the largest position a slice of T1..T2
//      lands on (positions no slice lands on hold 0). Ends the job (code 1)
//      with "BuildingBlocks: " and the reason when: the file-name table's
//      width is not the number of canonical momenta, its rows are not one
//      per backward propagator, two entries name the same file, a file
//      must not be written (checkFileToWrite), L exceeds 5 (the footer
//      counts paths in 16 bits), T1..T2 or t_src is not inside the time
//      slices, a gamma insertion is outside 0..15, sink_mom has not 3
//      entries; and "BkwdFrwdTr: internal error: failed to find index of
//      ordered momentum" for a momentum without a canonical class. A
//      failed write ends the job naming the file (the binary writer).
//  CVSBuildingBlocks(text)  the two identification lines of this code.
#ifndef VELTRA_BUILDING_BLOCKS_W_H
#define VELTRA_BUILDING_BLOCKS_W_H

#include <deque>
#include <functional>
#include <string>

#include "util/ft/sftmom.h"
#include "zam.h"

namespace Veltra {

typedef void (*LinkPatternFunc)(bool& write_path, bool& extend_path,
                                ZAM::multi1d<unsigned short>& path);
typedef std::function<void(bool& write_path, bool& extend_path,
                           ZAM::multi1d<unsigned short>& path)>
    LinkPattern;

// The largest number of links a building-block run may ask for.
const int kBuildingBlocksMaxLinks = 5;

class LinkPathWalker {
 public:
  virtual ~LinkPathWalker() = default;
  virtual void step(int depth, unsigned short code) = 0;
  virtual void write(const ZAM::multi1d<unsigned short>& path) = 0;
  virtual void levelDone(double step_seconds, int steps, double level_seconds);
};

ZAM::LatticePropagator linkStep(const ZAM::multi1d<ZAM::LatticeColorMatrix>& U,
                                const ZAM::LatticePropagator& P, unsigned short code);

class PathPropagatorWalker : public LinkPathWalker {
 public:
  PathPropagatorWalker(const ZAM::multi1d<ZAM::LatticeColorMatrix>& U,
                       const ZAM::LatticePropagator& F)
      : U_(U), F_(F) {}
  void step(int depth, unsigned short code) override;
  const ZAM::LatticePropagator& pathPropagator(int depth) const {
    return depth == 0 ? F_ : levels_[depth - 1];
  }

 private:
  const ZAM::multi1d<ZAM::LatticeColorMatrix>& U_;
  const ZAM::LatticePropagator& F_;
  std::deque<ZAM::LatticePropagator> levels_;  // levels 1, 2, ...; a deque never moves them
};

void addLinks(unsigned short L, LinkPatternFunc pattern, LinkPathWalker& walker);
void addLinks(unsigned short L, const LinkPattern& pattern, LinkPathWalker& walker);

void BuildingBlocks(const ZAM::multi1d<ZAM::LatticePropagator>& B, const ZAM::LatticePropagator& F,
                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& U,
                    const ZAM::multi1d<int>& GammaInsertions, const ZAM::multi1d<int>& Flavors,
                    unsigned short MaxNLinks, LinkPatternFunc LinkPattern, const SftMom& Phases,
                    const SftMom& PhasesCanonical, const ZAM::multi2d<std::string>& BinaryDataFileNames,
                    short T1, short T2, short Tsrc, const std::string& SeqSourceType,
                    const ZAM::multi1d<int>& SnkMom, short DecayDir, bool TimeReverse,
                    bool Translate);

void CVSBuildingBlocks(ZAM::TextWriter& text);

}  // namespace Veltra

#endif
