// The vertex functions of non-perturbative renormalisation: for one forward
// propagator F and every path P of gauge links up to a link limit (the
// empty path first), the sixteen whole-lattice sums
//   V_i(P) = sum over x of Gamma(15) F(x)^dagger Gamma(15) Gamma(i) F_P(x),
// F_P being F transported along P, each written as one record of a lattice
// record file. The paths, their order and their transport are those of the
// building blocks (building_blocks_w.h: linkStep, addLinks), one path
// propagator formed per path.
//
//  NprLinkPatternFunc  (write_path, extend_path, linkDirs): both flags are
//      true on entry; the function may clear write_path to leave out the
//      path's records and extend_path to leave out the paths beginning
//      with it.
//  AllLinkPatterns(write_path, extend_path, linkDirs)  keeps every path.
//  BkwdFrwd(B, Fp, file, linkDirs)  collective: the sixteen records of one
//      path, gamma 0..15 in order: record XML <Vertex><linkDirs>the steps,
//      blank-separated</linkDirs><gamma>i</gamma></Vertex>, data the
//      spin-colour matrix sum over x of Gamma(15) B(x)^dagger Gamma(15)
//      Gamma(i) Fp(x) (global data, 2304 bytes); the sixteen sums come from
//      one pass over the sites and one global sum. Prints "BkwdFrwd: total
//      time = S seconds".
//  NprVertex(F, U, links_max, pattern, file)  collective: the records of
//      the empty path, then of every path of 1..links_max links that the
//      pattern keeps, depth first with the steps 0..7 in order at each
//      level, never straight back (16 x (1 + 8 (7^L - 1) / 6) records with
//      every path kept). The empty path holds the same quantity as the
//      others (B = F, Fp = F). Prints the timing lines "NprVertex: ...",
//      and per level of the enumeration "AddLinks: total time = S
//      seconds".
//  A record the writer cannot write ends the job there, naming the file
//  (the writer's refusal, io/vorn_record_file.h).
#ifndef VELTRA_NPR_VERTEX_W_H
#define VELTRA_NPR_VERTEX_W_H

#include "io/vorn_record_file.h"
#include "zam.h"

namespace Veltra {

typedef void (*NprLinkPatternFunc)(bool& write_path, bool& extend_path,
                                   ZAM::multi1d<int>& linkDirs);

void AllLinkPatterns(bool& write_path, bool& extend_path, ZAM::multi1d<int>& linkDirs);

void BkwdFrwd(const ZAM::LatticePropagator& B, const ZAM::LatticePropagator& Fp,
              RecordFileWriter& file, const ZAM::multi1d<int>& linkDirs);

void NprVertex(const ZAM::LatticePropagator& F, const ZAM::multi1d<ZAM::LatticeColorMatrix>& U,
               unsigned short links_max, NprLinkPatternFunc pattern, RecordFileWriter& file);

}  // namespace Veltra

#endif
