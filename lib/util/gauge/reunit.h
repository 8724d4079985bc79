// Reunitarisation of colour-matrix fields and the unitarity check of a
// gauge field.
//
// reunit(u, ...) maps every colour matrix of u on the subset s (all sites
// where no subset is given) back onto SU(3), in place: column 0 is
// normalised, column 1 is orthogonalised against it and normalised (Gram-
// Schmidt), and column 2 becomes the complex conjugate of the cross product
// of columns 0 and 1. Sites outside s are neither read nor written.
//
// In the modes REUNIT_ABORT and REUNIT_LABEL it also measures per site the
// deviation d of the incoming matrix from SU(3):
//   d = sqrt((1 - |c0|)^2 + |<c0, c1>|^2 + (1 - |c1'|)^2 + |c2 - c2'|^2)
// (c0, c1, c2 the incoming columns, c1' the orthogonalised column 1, c2'
// the rebuilt column 2); a site violates when d is not within 1e-5. A site
// whose d is not a number (a NaN or infinite element, a vanishing column)
// always violates.
//   REUNIT_PLAIN  reunitarise only; num_bad = 0; no communication.
//   REUNIT_ABORT  num_bad = global count of violating sites of s; if it is
//                 not 0 the job ends through ZAM_error_exit with "Unitarity
//                 violated" (on every node, which all hold the same count).
//   REUNIT_LABEL  bad = true exactly on the violating sites of s (other
//                 sites keep their labels); num_bad = their global count.
// Any other mode value acts as REUNIT_PLAIN. The counting modes are
// collective: every node calls with the same mode and subset kind.
//
// unitarityCheck(u): u a gauge field of Nd = 4 link fields, read only. Each
// direction in turn is copied and reunitarised in mode REUNIT_ABORT: returns
// silently when every link is in SU(3) within 1e-5, else the job ends with
// "Unitarity violated". Collective.
//
// ReunitEnv::getTime(): seconds spent in reunit over the whole run (a call
// that ends the job adds nothing).
#ifndef VELTRA_REUNIT_H
#define VELTRA_REUNIT_H

#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum Reunitarize : int { REUNIT_PLAIN = 0, REUNIT_ABORT = 1, REUNIT_LABEL = 2 };

namespace ReunitEnv {
extern double time_spent;
double getTime();
}  // namespace ReunitEnv

void reunit(ZAM::LatticeColorMatrix& u);
void reunit(ZAM::LatticeColorMatrix& u, const ZAM::OrderedSubset& s);
void reunit(ZAM::LatticeColorMatrix& u, const ZAM::UnorderedSubset& s);

void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad,
            Reunitarize mode);
void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad,
            Reunitarize mode, const ZAM::OrderedSubset& s);
void reunit(ZAM::LatticeColorMatrix& u, ZAM::LatticeBoolean& bad, int& num_bad,
            Reunitarize mode, const ZAM::UnorderedSubset& s);

void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode);
void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode,
            const ZAM::OrderedSubset& s);
void reunit(ZAM::LatticeColorMatrix& u, int& num_bad, Reunitarize mode,
            const ZAM::UnorderedSubset& s);

void unitarityCheck(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
