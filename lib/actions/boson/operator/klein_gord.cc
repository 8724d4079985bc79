// The Klein-Gordon operator (see klein_gord.h) as one stencil pass over the
// sites, reading the neighbours through the shift maps' gather tables.
#include "actions/boson/operator/klein_gord.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

namespace {

using ZAM::LatticeColorMatrix;
using ZAM::Map;
using ZAM::multi1d;
using ZAM::OLattice;

template <class T>
void kleinGordon(const multi1d<LatticeColorMatrix>& u, const OLattice<T>& psi_in, OLattice<T>& chi,
                 const ZAM::Real& mass_sq, int j_decay) {
  checks::require(checks::atLeast(0), "klein_gord", "j_decay", j_decay);

  // The stencil reads psi while it writes chi: a chi that is psi gets a copy
  // to read from.
  std::unique_ptr<OLattice<T>> copy;
  if (&psi_in == &chi) copy.reset(new OLattice<T>(psi_in));
  const OLattice<T>& psi = copy ? *copy : psi_in;

  // The diagonal, 2 (Nd - 1) or 2 Nd, plus the mass term, as one factor.
  typename ZAM::Real::Subtype_t diag;
  diag.elem().elem().elem() = (j_decay > 3 ? 8.0 : 6.0) + mass_sq.elem().elem().elem().elem();

  int dirs[ZAM::Nd];
  int nd = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    if (mu != j_decay) dirs[nd++] = mu;

  const size_t S = sizeof(T);
  const int V = ZAM::Layout::sitesOnNode();
  const T* p = &psi.elem(0);
  T* q = &chi.elem(0);
  const typename LatticeColorMatrix::Subtype_t* U[ZAM::Nd];
  for (int mu = 0; mu < ZAM::Nd; ++mu) U[mu] = &u[mu].elem(0);

  // The faces: psi itself forward, u^+ psi backward, all in flight at once.
  const Map* fwd[ZAM::Nd];
  const Map* bwd[ZAM::Nd];
  for (int d = 0; d < nd; ++d) {
    const int mu = dirs[d];
    fwd[d] = &ZAM::shift.getMap(ZAM::FORWARD, mu);
    bwd[d] = &ZAM::shift.getMap(ZAM::BACKWARD, mu);
    if (char* buf = fwd[d]->faceSendBuffer(S)) {
      const multi1d<int>& send = fwd[d]->sendOffsets();
      for (int k = 0; k < send.size(); ++k) std::memcpy(buf + k * S, &p[send[k]], S);
      fwd[d]->startFace(S);
    }
    if (char* buf = bwd[d]->faceSendBuffer(S)) {
      const multi1d<int>& send = bwd[d]->sendOffsets();
      for (int k = 0; k < send.size(); ++k) {
        const T v = adjMultiply(U[mu][send[k]], p[send[k]]);
        std::memcpy(buf + k * S, &v, S);
      }
      bwd[d]->startFace(S);
    }
  }

  const T* faceF[ZAM::Nd] = {};
  const T* faceB[ZAM::Nd] = {};
  auto site = [&](int j) {
    T r = diag * p[j];
    for (int d = 0; d < nd; ++d) {
      const int mu = dirs[d];
      const int f = fwd[d]->gatherIndex()[static_cast<size_t>(j)];
      const int b = bwd[d]->gatherIndex()[static_cast<size_t>(j)];
      const T& ahead = f < V ? p[f] : faceF[d][f - V];
      T behind;
      if (b < V)
        behind = adjMultiply(U[mu][b], p[b]);
      else
        behind = faceB[d][b - V];
      r = r - (U[mu][j] * ahead + behind);
    }
    q[j] = r;
  };

  // One pass in site order once the faces are in: each site's neighbours
  // and links are read while still in the cache (splitting off the sites
  // that need no face, to overlap them with the faces, reads the data near
  // every face twice).
  for (int d = 0; d < nd; ++d) {
    faceF[d] = reinterpret_cast<const T*>(fwd[d]->finishFace(S));
    faceB[d] = reinterpret_cast<const T*>(bwd[d]->finishFace(S));
  }
  for (int j = 0; j < V; ++j) site(j);
}

}  // namespace

void klein_gord(const multi1d<LatticeColorMatrix>& u, const ZAM::LatticeFermion& psi,
                ZAM::LatticeFermion& chi, const ZAM::Real& mass_sq, int j_decay) {
  kleinGordon(u, psi, chi, mass_sq, j_decay);
}

void klein_gord(const multi1d<LatticeColorMatrix>& u, const ZAM::LatticeColorVector& psi,
                ZAM::LatticeColorVector& chi, const ZAM::Real& mass_sq, int j_decay) {
  kleinGordon(u, psi, chi, mass_sq, j_decay);
}

void klein_gord(const multi1d<LatticeColorMatrix>& u, const ZAM::LatticePropagator& psi,
                ZAM::LatticePropagator& chi, const ZAM::Real& mass_sq, int j_decay) {
  kleinGordon(u, psi, chi, mass_sq, j_decay);
}

}  // namespace Veltra
