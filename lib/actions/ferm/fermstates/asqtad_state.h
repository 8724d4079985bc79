// The state of the asqtad action: the fermion boundary condition, the thin
// links (boundary-modified and multiplied by the staggered phases), the fat
// and Naik links built from them, and the backward adjoints of both that
// the hopping term reads at every application.
//
// AsqtadConnectStateBase  a staggered FermState that adds getFatLinks()
//     and getTripleLinks() (four fields each), and the cached
//     getFatLinksBack()[mu](x) = F_mu^dag(x - mu) and
//     getTripleLinksBack()[mu](x) = N_mu^dag(x - 3mu), and all sixteen
//     links of the hopping term once more as hoppingLinks(): site major,
//     in the term order and transposed layout of kernels/staggered_sites.h
//     (forward fat and Naik links of mu = 0..3, then the backward ones), so
//     that the term's site pass reads one stream.
// AsqtadConnectState(fbc, u, fat, tri)  holds its own copies of the three
//     arrays and shares fbc; builds the two backward arrays and the packed
//     links once (collective: shifts). getLinks() is u; deriv is the ConnectState
//     default. The state is immutable.
#ifndef VELTRA_ASQTAD_STATE_H
#define VELTRA_ASQTAD_STATE_H

#include <vector>

#include "actions/ferm/fermstates/fermstate.h"
#include "core/handle.h"
#include "zam.h"
#include "zam_allocator.h"

namespace Veltra {

typedef FermState<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields> StaggeredFermState;
typedef FermBC<ZAM::LatticeStaggeredFermion, LinkFields, LinkFields> StaggeredFermBC;

class AsqtadConnectStateBase : public StaggeredFermState {
 public:
  ~AsqtadConnectStateBase() override {}
  virtual const LinkFields& getFatLinks() const = 0;
  virtual const LinkFields& getTripleLinks() const = 0;
  virtual const LinkFields& getFatLinksBack() const = 0;
  virtual const LinkFields& getTripleLinksBack() const = 0;
  virtual const double* hoppingLinks() const = 0;
};

class AsqtadConnectState : public AsqtadConnectStateBase {
 public:
  AsqtadConnectState(const Handle<StaggeredFermBC>& fbc, const LinkFields& u,
                     const LinkFields& fat, const LinkFields& tri);
  ~AsqtadConnectState() override {}

  const LinkFields& getLinks() const override { return u_; }
  const StaggeredFermBC& getBC() const override { return *fbc_; }
  Handle<StaggeredFermBC> getFermBC() const override { return fbc_; }
  const LinkFields& getFatLinks() const override { return fat_; }
  const LinkFields& getTripleLinks() const override { return tri_; }
  const LinkFields& getFatLinksBack() const override { return fatBack_; }
  const LinkFields& getTripleLinksBack() const override { return triBack_; }
  const double* hoppingLinks() const override { return packed_.data(); }

 private:
  Handle<StaggeredFermBC> fbc_;
  LinkFields u_, fat_, tri_, fatBack_, triBack_;
  // Lattice-sized and swept by the hopping term: from the lattice allocator.
  std::vector<double, ZAM::Allocator::LatticeArrayAllocator<double>> packed_;
};

}  // namespace Veltra

#endif
