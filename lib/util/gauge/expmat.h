// Exponentials of colour-matrix fields, site by site on all sites.
//
//  expmat(a, method)  a = exp(a) by the method: EXPMAT_EXACT (eesu3) or
//                     EXPMAT_SERIES (expsu3 in mode REUNIT_LABEL); any other
//                     value ends the job through ZAM_error_exit with
//                     "unknown option", a unchanged. Adds its duration to
//                     ExpMatEnv::time_spent. Collective for EXPMAT_SERIES.
//  eesu3(a)           a = exp(a) in closed form (Cayley-Hamilton,
//                     exp(iQ) = f0 + f1 Q + f2 Q^2 with Q = -i a), a
//                     truncated series in the invariants where
//                     c1 = tr(Q^2)/2 <= 1e-4. a must be traceless
//                     antihermitian (not checked). Accurate to rounding at
//                     every size; a matrix with two equal eigenvalues, whose
//                     ratio |c0|/c0max rounding may push above 1, is taken at
//                     the ratio 1 rather than giving links that are not a
//                     number. Site-local.
//  expsu3(a, mode)    a = the Taylor series of exp(a) through a^12/12!,
//                     evaluated as f0 + f1 a + f2 a^2 with fixed polynomials
//                     in u = -Re tr(a^2)/2 and w = -Im tr(a^3)/3; a must be
//                     traceless antihermitian. With mode REUNIT_LABEL the
//                     result is reunitarised and tested: when any site
//                     deviated from SU(3) by more than 1e-5 (or not by a
//                     number) the job ends with "found some matrices
//                     violating unitarity" (collective); any other mode
//                     neither reunitarises nor tests (site-local).
//  expm12(a)          a = sum over k = 0..12 of a^k/k!, for any matrix;
//                     each term is the previous one times a, times 1/k.
//                     Site-local.
//  ExpMatEnv::getTime()  seconds spent in expmat over the whole run.
#ifndef VELTRA_EXPMAT_H
#define VELTRA_EXPMAT_H

#include "util/gauge/reunit.h"
#include "zam_types.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum ExpMat_t : int { EXPMAT_EXACT = 0, EXPMAT_SERIES = 1 };

namespace ExpMatEnv {
extern double time_spent;
double getTime();
}  // namespace ExpMatEnv

void expmat(ZAM::LatticeColorMatrix& a, ExpMat_t method);
void eesu3(ZAM::LatticeColorMatrix& a);
void expsu3(ZAM::LatticeColorMatrix& a, Reunitarize mode);
void expm12(ZAM::LatticeColorMatrix& a);

}  // namespace Veltra

#endif
