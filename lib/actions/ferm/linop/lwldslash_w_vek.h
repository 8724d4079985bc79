// The Wilson hopping term on the Wilson kernel (wilson_kernel.h): the only
// concrete hopping term of the four-dimensional operators, which hold it by
// value. It packs the state's links once, in the kernel's transposed form,
// and hands each checkerboard application to wfm_dslash on the half-fields
// of the fields themselves, allocating nothing.
//
// VEKWilsonDslash()  default anisotropy record, no links, no BC; create must
//     follow before use.
// VEKWilsonDslash(state[, aniso])  the same followed by create.
// create(state, aniso)  keeps aniso and the state's BC (an empty BC ends the
//     job with "VEKWilsonDslash: error: fbc is null"), packs the state's
//     links scaled by ff = nu / xi_0 off t_dir when aniso.anisoP (all four
//     directions when t_dir lies outside 0..3; anisotropic links with
//     xi_0 = 0 end the job), fills the kernel record from the layout and
//     takes one share of the kernel's use count (VEKDslashEnv): the first
//     share starts the kernel (collective). A packed array that cannot be
//     allocated, asked with pool hint 1 and then 0, ends the job on the node
//     that meets it with "Unable to allocate memory for packed array in
//     lwldslash_w_vek line 65". A second create on the same object replaces
//     its links and BC and keeps its one share.
// create(state)  create(state, default record): unscaled links.
// apply(chi, psi, isign, cb)  D psi (isign PLUS) or D^dag psi (any other
//     isign) on checkerboard cb of chi from checkerboard 1 - cb of psi, then
//     the BC's modifyF on rb[cb]; the other checkerboard of chi keeps its
//     contents. Collective.
// The destructor frees the packed links and gives back the share the
//     object holds: the last share stops the kernel. An object that was
//     never created holds none and leaves the count alone.
// Not copyable (it owns its packed links and its share).
#ifndef VELTRA_LWLDSLASH_W_VEK_H
#define VELTRA_LWLDSLASH_W_VEK_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/lwldslash_base_w.h"
#include "actions/ferm/linop/vek_dslash_env.h"
#include "core/handle.h"

namespace Veltra {

class VEKWilsonDslash : public WilsonDslashBase {
 public:
  VEKWilsonDslash() {}
  explicit VEKWilsonDslash(Handle<WilsonTypeFermState> state) { create(state); }
  VEKWilsonDslash(Handle<WilsonTypeFermState> state, const AnisoParam_t& aniso) {
    create(state, aniso);
  }
  ~VEKWilsonDslash() override {}
  VEKWilsonDslash(const VEKWilsonDslash&) = delete;
  VEKWilsonDslash& operator=(const VEKWilsonDslash&) = delete;

  void create(Handle<WilsonTypeFermState> state, const AnisoParam_t& aniso);
  void create(Handle<WilsonTypeFermState> state) { create(state, AnisoParam_t()); }

  void apply(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi, PlusMinus isign,
             int cb) const override;

  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  const AnisoParam_t& getAnisoParam() const override { return anisoParam; }

 private:
  AnisoParam_t anisoParam;
  VEKDslashEnv::PackedLinks links;
  Handle<WilsonTypeFermBC> fbc;
};

}  // namespace Veltra

#endif
