// The standard site compositions of the system and their field and
// one-value types, and the headers of the site algebra.
//
// Every type is outer level, spin level, colour level, reality level, word:
//
//  name                        spin              colour             reality      bytes/site
//  LatticeFermion              PSpinVector 4     PColorVector 3     RComplex          192
//  LatticePropagator           PSpinMatrix 4x4   PColorMatrix 3x3   RComplex         2304
//  LatticeColorMatrix          PScalar           PColorMatrix 3x3   RComplex          144
//  LatticeColorVector          PScalar           PColorVector 3     RComplex           48
//  LatticeStaggeredFermion     PSpinVector 1     PColorVector 3     RComplex           48
//  LatticeStaggeredPropagator  PSpinMatrix 1x1   PColorMatrix 3x3   RComplex          144
//  LatticeSpinMatrix           PSpinMatrix 4x4   PScalar            RComplex          256
//  LatticeSpinVector           PSpinVector 4     PScalar            RComplex           64
//  LatticeComplex              PScalar           PScalar            RComplex           16
//  LatticeReal                 PScalar           PScalar            RScalar             8
//  LatticeInteger              PScalar           PScalar            RScalar of int      4
//  LatticeBoolean              PScalar           PScalar            RScalar of bool     1
//  LatticeSeed                 PScalar           PSeed (4 limbs)    RScalar of int     16
//
// (double words unless named). Lattice... is the OLattice of the site type;
// the one-value forms are the OScalar of the same site type: Fermion,
// Propagator, ColorMatrix, ColorVector, StaggeredFermion,
// StaggeredPropagator, SpinMatrix, SpinVector, Complex, Real, Integer,
// Boolean, Seed. A trailing F names the float form (half the bytes; used
// only to read and write files), a trailing D the double form (the same
// type as the plain name); LatticeColorMatrixD3 is LatticeColorMatrix.
// The site types themselves are the Subtype_t of each container.
#ifndef ZAM_TYPES_H
#define ZAM_TYPES_H

#include "zam_colorops.h"
#include "zam_gamma.h"
#include "zam_optags.h"
#include "zam_outer.h"
#include "zam_params.h"
#include "zam_primcolormat.h"
#include "zam_primcolorvec.h"
#include "zam_primscalar.h"
#include "zam_primseed.h"
#include "zam_primspinmat.h"
#include "zam_primspinvec.h"
#include "zam_reality.h"
#include "zam_spinops.h"

namespace ZAM {

namespace site {
template <class W>
using Fermion = PSpinVector<PColorVector<RComplex<W>, Nc>, Ns>;
template <class W>
using Propagator = PSpinMatrix<PColorMatrix<RComplex<W>, Nc>, Ns>;
template <class W>
using ColorMatrix = PScalar<PColorMatrix<RComplex<W>, Nc>>;
template <class W>
using ColorVector = PScalar<PColorVector<RComplex<W>, Nc>>;
template <class W>
using StaggeredFermion = PSpinVector<PColorVector<RComplex<W>, Nc>, 1>;
template <class W>
using StaggeredPropagator = PSpinMatrix<PColorMatrix<RComplex<W>, Nc>, 1>;
template <class W>
using SpinMatrix = PSpinMatrix<PScalar<RComplex<W>>, Ns>;
template <class W>
using SpinVector = PSpinVector<PScalar<RComplex<W>>, Ns>;
template <class W>
using Complex = PScalar<PScalar<RComplex<W>>>;
template <class W>
using Real = PScalar<PScalar<RScalar<W>>>;
using Integer = PScalar<PScalar<RScalar<int>>>;
using Boolean = PScalar<PScalar<RScalar<bool>>>;
using Seed = PScalar<PSeed<RScalar<int>>>;
}  // namespace site

#define ZAM_FIELD_TYPES(NAME)                                \
  typedef OLattice<site::NAME<double>> Lattice##NAME;        \
  typedef OLattice<site::NAME<double>> Lattice##NAME##D;     \
  typedef OLattice<site::NAME<float>> Lattice##NAME##F;      \
  typedef OScalar<site::NAME<double>> NAME;                  \
  typedef OScalar<site::NAME<double>> NAME##D;               \
  typedef OScalar<site::NAME<float>> NAME##F;
ZAM_FIELD_TYPES(Fermion)
ZAM_FIELD_TYPES(Propagator)
ZAM_FIELD_TYPES(ColorMatrix)
ZAM_FIELD_TYPES(ColorVector)
ZAM_FIELD_TYPES(StaggeredFermion)
ZAM_FIELD_TYPES(StaggeredPropagator)
ZAM_FIELD_TYPES(SpinMatrix)
ZAM_FIELD_TYPES(SpinVector)
ZAM_FIELD_TYPES(Complex)
ZAM_FIELD_TYPES(Real)
#undef ZAM_FIELD_TYPES

typedef LatticeColorMatrix LatticeColorMatrixD3;
typedef LatticeColorMatrixF LatticeColorMatrixF3;

typedef OLattice<site::Integer> LatticeInteger;
typedef OScalar<site::Integer> Integer;
typedef OLattice<site::Boolean> LatticeBoolean;
typedef OScalar<site::Boolean> Boolean;
typedef OLattice<site::Seed> LatticeSeed;
typedef OScalar<site::Seed> Seed;

}  // namespace ZAM

#endif
