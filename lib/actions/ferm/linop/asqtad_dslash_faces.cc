// The face exchange of the asqtad hopping term (see asqtad_dslash_faces.h).
//
// A face is listed by the sender and by its receiver alike: the sites of
// the sender's block whose local coordinate in mu lies in the three lower
// layers (the face for the node below, its forward terms) or the three
// upper ones (for the node above, its backward terms), that some output
// site of the board's checkerboard on the receiving node reads, in
// lexicographic order of the sender's local coordinates, direction 0
// fastest. The receiver lists its neighbour's face from the neighbour's
// origin, so both agree on the slots without a message.
//
// Per split direction (in increasing mu) the send area holds [lower |
// upper] faces and the receive area [from above | from below].
#include "actions/ferm/linop/asqtad_dslash_faces.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "staggered_sites.h"
#include "zam.h"

namespace Veltra {
namespace asqtad_detail {

namespace {

using staggered_detail::kSiteDoubles;
using staggered_detail::kTerms;
constexpr int Nd = 4;
constexpr int kDepth = 3;  // the longest hop

// Term k: forward for k < 8, backward after; direction (k % 8) / 2; three
// hops when k is odd (the order of kernels/staggered_sites.h).
int termDir(int k) { return (k % 8) / 2; }
int termHops(int k) { return k % 2 ? 3 : 1; }
int termSign(int k) { return k < 8 ? +1 : -1; }

struct Geometry {
  int sub[Nd], origin[Nd], latt[Nd], nodes[Nd];
};

Geometry readGeometry() {
  Geometry g;
  for (int mu = 0; mu < Nd; ++mu) {
    g.sub[mu] = ZAM::Layout::subgridLattSize()[mu];
    g.nodes[mu] = ZAM::Layout::logicalSize()[mu];
    g.latt[mu] = ZAM::Layout::lattSize()[mu];
    g.origin[mu] = ZAM::Layout::nodeCoord()[mu] * g.sub[mu];
  }
  return g;
}

int wrap(int x, int L) { return ((x % L) + L) % L; }
int parity(const int* c) { return (c[0] + c[1] + c[2] + c[3]) & 1; }

// Calls f(local index, global coordinates) for the face of the block at
// origin in direction mu (upper: the three upper layers, else the three
// lower ones) that output checkerboard cb reads from the neighbouring
// block, in face order. The local index is lexicographic in the block.
template <class F>
void forFace(const Geometry& g, const int* origin, int mu, bool upper, int cb, F f) {
  int lc[Nd], c[Nd], n[Nd];
  int index = 0;
  for (lc[3] = 0; lc[3] < g.sub[3]; ++lc[3])
    for (lc[2] = 0; lc[2] < g.sub[2]; ++lc[2])
      for (lc[1] = 0; lc[1] < g.sub[1]; ++lc[1])
        for (lc[0] = 0; lc[0] < g.sub[0]; ++lc[0], ++index) {
          const int depth = upper ? g.sub[mu] - 1 - lc[mu] : lc[mu];
          if (depth >= kDepth) continue;
          for (int nu = 0; nu < Nd; ++nu) c[nu] = wrap(origin[nu] + lc[nu], g.latt[nu]);
          // Read by the site `hops` below (lower face) or above (upper face)
          // when that site lies on the neighbour and is on checkerboard cb.
          bool read = false;
          for (int hops : {1, 3}) {
            if (hops <= depth) continue;
            for (int nu = 0; nu < Nd; ++nu) n[nu] = c[nu];
            n[mu] = wrap(c[mu] + (upper ? hops : -hops), g.latt[mu]);
            read = read || parity(n) == cb;
          }
          if (read) f(index, c);
        }
}

// The block origin of the neighbour in direction mu (sign +1 above).
void neighbourOrigin(const Geometry& g, int mu, int sign, int* origin) {
  for (int nu = 0; nu < Nd; ++nu) origin[nu] = g.origin[nu];
  origin[mu] = wrap(g.origin[mu] + sign * g.sub[mu], g.latt[mu]);
}

int localIndex(const Geometry& g, const int* origin, const int* c) {
  int index = 0;
  for (int nu = Nd - 1; nu >= 0; --nu)
    index = index * g.sub[nu] + wrap(c[nu] - origin[nu], g.latt[nu]);
  return index;
}

// Declares the persistent send (or receive) of `sites` sites at base to
// (from) the neighbour in direction mu on the side of sign, adding the
// message to handles and its memory to mems.
void declareFace(std::vector<KIV_msghandle_t*>& handles, std::vector<KIV_msgmem_t*>& mems,
                 double* base, size_t sites, int mu, int sign, bool send) {
  const size_t bytes = sites * kSiteDoubles * sizeof(double);
  if (bytes > static_cast<size_t>(INT_MAX))
    ZAM::ZAM_error_exit("ZAMStaggeredDslash: a face of %zu sites is too long", sites);
  KIV_msgmem_t* m = KIV_declare_msgmem(base, static_cast<int>(bytes));
  if (!m) ZAM::ZAM_error_exit("ZAMStaggeredDslash: KIV_declare_msgmem failed");
  mems.push_back(m);
  KIV_msghandle_t* h = send ? KIV_declare_send_relative(m, mu, sign, 0)
                            : KIV_declare_receive_relative(m, mu, sign, 0);
  if (!h)
    ZAM::ZAM_error_exit("ZAMStaggeredDslash: declaring the face %s in direction %d failed",
                        send ? "send" : "receive", mu);
  handles.push_back(h);
}

// Aligned message memory for `sites` sites (one more double keeps an empty
// area valid).
KIV_mem_t* faceArea(size_t sites, double** area) {
  KIV_mem_t* m = KIV_allocate_aligned_memory((sites * kSiteDoubles + 1) * sizeof(double), 64, 0);
  if (!m) ZAM::ZAM_error_exit("ZAMStaggeredDslash: no memory for the face buffers");
  *area = static_cast<double*>(KIV_get_memory_pointer(m));
  return m;
}

// The faces one direction moves for one board, in sites.
struct DirectionFaces {
  int mu;
  size_t lower, upper;           // sent
  size_t fromAbove, fromBelow;  // received
};

}  // namespace

HopFaces::HopFaces() {
  const Geometry g = readGeometry();
  const int V = ZAM::Layout::sitesOnNode();
  const int me = ZAM::Layout::nodeNumber();
  gather_.assign(static_cast<size_t>(V) * kTerms, -1);

  std::vector<DirectionFaces> faces[2];
  size_t sendSites = 0, recvSites = 0;
  for (int cb = 0; cb < 2; ++cb) {
    Board& b = boards_[cb];
    // slot[side][mu][local index of the neighbour's site] in the receive area.
    std::vector<int> slot[2][Nd];
    size_t received = 0;
    for (int mu = 0; mu < Nd; ++mu) {
      if (g.nodes[mu] == 1) continue;
      DirectionFaces d{mu, 0, 0, 0, 0};
      const size_t before = b.send.size();
      forFace(g, g.origin, mu, false, cb,
              [&](int, const int* c) { b.send.push_back(ZAM::Layout::linearSiteIndexOf(c)); });
      d.lower = b.send.size() - before;
      forFace(g, g.origin, mu, true, cb,
              [&](int, const int* c) { b.send.push_back(ZAM::Layout::linearSiteIndexOf(c)); });
      d.upper = b.send.size() - before - d.lower;
      for (int side = 0; side < 2; ++side) {  // 0: from above, 1: from below
        int origin[Nd];
        neighbourOrigin(g, mu, side == 0 ? +1 : -1, origin);
        std::vector<int>& s = slot[side][mu];
        s.assign(static_cast<size_t>(V), -1);
        size_t n = 0;
        forFace(g, origin, mu, side == 1, cb, [&](int index, const int*) {
          s[static_cast<size_t>(index)] = static_cast<int>(received + n++);
        });
        (side == 0 ? d.fromAbove : d.fromBelow) = n;
        received += n;
      }
      faces[cb].push_back(d);
    }
    if (static_cast<size_t>(V) + received > static_cast<size_t>(INT_MAX))
      ZAM::ZAM_error_exit("ZAMStaggeredDslash: too many face sites");
    sendSites = std::max(sendSites, b.send.size());
    recvSites = std::max(recvSites, received);

    const ZAM::multi1d<int>& sites = ZAM::rb[cb].siteTable();
    int c[Nd], y[Nd];
    for (int n = 0; n < sites.size(); ++n) {
      const int j = sites[n];
      ZAM::Layout::siteCoordsOf(me, j, c);
      int* gj = &gather_[static_cast<size_t>(j) * kTerms];
      bool local = true;
      for (int k = 0; k < kTerms; ++k) {
        const int mu = termDir(k), sign = termSign(k);
        for (int nu = 0; nu < Nd; ++nu) y[nu] = c[nu];
        y[mu] = wrap(c[mu] + sign * termHops(k), g.latt[mu]);
        if (ZAM::Layout::nodeNumberOf(y) == me) {
          gj[k] = ZAM::Layout::linearSiteIndexOf(y);
          continue;
        }
        int origin[Nd];
        neighbourOrigin(g, mu, sign, origin);
        const std::vector<int>& s = slot[sign > 0 ? 0 : 1][mu];
        const int at = s.empty() ? -1 : s[static_cast<size_t>(localIndex(g, origin, y))];
        if (at < 0)
          ZAM::ZAM_error_exit("ZAMStaggeredDslash: site %d term %d reads no face slot", j, k);
        gj[k] = V + at;
        local = false;
      }
      (local ? b.inner : b.outer).push_back(j);
    }
  }

  sendMem_ = faceArea(sendSites, &send_);
  recvMem_ = faceArea(recvSites, &recv_);
  for (int cb = 0; cb < 2; ++cb) {
    Board& b = boards_[cb];
    std::vector<KIV_msghandle_t*> handles;
    size_t sent = 0, received = 0;
    for (const DirectionFaces& d : faces[cb]) {
      double* const lower = send_ + kSiteDoubles * sent;
      double* const upper = lower + kSiteDoubles * d.lower;
      double* const above = recv_ + kSiteDoubles * received;
      double* const below = above + kSiteDoubles * d.fromAbove;
      if (g.nodes[d.mu] == 2) {
        // The node above is the node below: one message each way carries
        // both faces.
        declareFace(handles, b.mems, lower, d.lower + d.upper, d.mu, 1, true);
        declareFace(handles, b.mems, above, d.fromAbove + d.fromBelow, d.mu, 1, false);
      } else {
        declareFace(handles, b.mems, lower, d.lower, d.mu, -1, true);
        declareFace(handles, b.mems, upper, d.upper, d.mu, 1, true);
        declareFace(handles, b.mems, above, d.fromAbove, d.mu, 1, false);
        declareFace(handles, b.mems, below, d.fromBelow, d.mu, -1, false);
      }
      sent += d.lower + d.upper;
      received += d.fromAbove + d.fromBelow;
    }
    if (handles.empty()) continue;
    b.exchange = KIV_declare_multiple(handles.data(), static_cast<int>(handles.size()));
    if (!b.exchange) ZAM::ZAM_error_exit("ZAMStaggeredDslash: KIV_declare_multiple failed");
  }
}

HopFaces::~HopFaces() {
  if (KIV_is_initialized()) {
    for (Board& b : boards_) {
      if (b.exchange) KIV_free_msghandle(b.exchange);
      for (KIV_msgmem_t* m : b.mems) KIV_free_msgmem(m);
    }
  }
  KIV_free_memory(sendMem_);
  KIV_free_memory(recvMem_);
}

void HopFaces::start(const double* psi, int cb) const {
  const Board& b = boards_[cb];
  if (!b.exchange) return;
  const size_t n = b.send.size();
  for (size_t i = 0; i < n; ++i)
    std::memcpy(send_ + kSiteDoubles * i, psi + kSiteDoubles * static_cast<size_t>(b.send[i]),
                kSiteDoubles * sizeof(double));
  const int rc = KIV_start(b.exchange);
  if (rc != 0) ZAM::ZAM_error_exit("ZAMStaggeredDslash: %s", KIV_error_string(rc));
}

const double* HopFaces::finish(int cb) const {
  const Board& b = boards_[cb];
  if (!b.exchange) return nullptr;
  const int rc = KIV_wait(b.exchange);
  if (rc != 0) ZAM::ZAM_error_exit("ZAMStaggeredDslash: %s", KIV_error_string(rc));
  return recv_;
}

}  // namespace asqtad_detail
}  // namespace Veltra
