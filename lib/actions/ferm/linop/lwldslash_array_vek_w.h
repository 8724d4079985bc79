// The Wilson hopping term on arrays of N5 slices over the Wilson kernel
// (wilson_kernel.h): the hopping term of the even-odd five-dimensional
// operators. It packs the state's links once, in the kernel's transposed
// form, and hands every application on all slices to the kernel in one
// call, on the checkerboard halves of the slices' own site arrays. It
// shares the kernel's use count with the four-dimensional VEKWilsonDslash
// (VEKDslashEnv): the first hopping term of either kind starts the kernel,
// the last one stops it.
//
// VEKWilsonDslashArray()  default anisotropy record, no links, no BC, size
//     0; create must follow before use.
// VEKWilsonDslashArray(state, N5[, aniso])  the same followed by create.
// create(state, N5, aniso)  keeps aniso, N5 and the state's BC (an empty BC
//     ends the job with "VEKWilsonDslashArray: error: fbc is null"; an N5
//     below 1 with "VEKWilsonDslashArray: N5 = N must be at least 1"),
//     packs the state's links scaled by nu / xi_0 off t_dir when
//     aniso.anisoP (as VEKWilsonDslash does) and takes one share of the
//     kernel's use count (collective when it starts the kernel). A packed
//     array that cannot be allocated ends the job on the node that meets it
//     with "Could not allocate packed gauge in lwldslash_array_vek_w line
//     67". A second create replaces links, N5 and BC and keeps the share.
// create(state, N5)  the default (isotropic) record.
// apply(chi, psi, isign, cb) on arrays  D psi[s] (isign PLUS) or D^dag psi[s]
//     (any other isign) on checkerboard cb of every chi[s] from checkerboard
//     1 - cb of psi[s], for s = 0 .. N5-1; chi is resized to N5 slices when
//     its length differs, and the other checkerboard of every slice keeps
//     its contents. Nothing follows the kernel (no boundary-condition
//     step): the links carry the boundary condition. A psi of another
//     length than N5 ends the job. One kernel call for all slices (one
//     face exchange); nothing is allocated. Collective.
// apply(chi, psi, isign, cb) on one field  the same for one slice.
// getFermBC(), getAnisoParam()  what create took.
// The destructor frees the packed links and gives back the share.
// Not copyable.
#ifndef VELTRA_LWLDSLASH_ARRAY_VEK_W_H
#define VELTRA_LWLDSLASH_ARRAY_VEK_W_H

#include <vector>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/lwldslash_array_base_w.h"
#include "actions/ferm/linop/vek_dslash_env.h"
#include "core/handle.h"

namespace Veltra {

class VEKWilsonDslashArray : public WilsonDslashBaseArray {
 public:
  VEKWilsonDslashArray() {}
  VEKWilsonDslashArray(Handle<WilsonTypeFermState> state, int N5) { create(state, N5); }
  VEKWilsonDslashArray(Handle<WilsonTypeFermState> state, int N5, const AnisoParam_t& aniso) {
    create(state, N5, aniso);
  }
  ~VEKWilsonDslashArray() override {}
  VEKWilsonDslashArray(const VEKWilsonDslashArray&) = delete;
  VEKWilsonDslashArray& operator=(const VEKWilsonDslashArray&) = delete;

  void create(Handle<WilsonTypeFermState> state, int N5, const AnisoParam_t& aniso);
  void create(Handle<WilsonTypeFermState> state, int N5) { create(state, N5, AnisoParam_t()); }

  int size() const override { return N5; }

  using WilsonDslashBaseArray::apply;
  void apply(A& chi, const A& psi, PlusMinus isign, int cb) const override;
  void apply(T& chi, const T& psi, PlusMinus isign, int cb) const override;

  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  const AnisoParam_t& getAnisoParam() const override { return anisoParam; }

 private:
  AnisoParam_t anisoParam;
  VEKDslashEnv::PackedLinks links;
  int N5 = 0;
  Handle<WilsonTypeFermBC> fbc;
  // The kernel's arguments of one application, kept so that an
  // application allocates nothing (one caller at a time).
  mutable std::vector<double*> outs;
  mutable std::vector<const double*> ins;
  std::vector<int> sourceBoards[2];
};

}  // namespace Veltra

#endif
