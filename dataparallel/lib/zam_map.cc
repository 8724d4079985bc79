// Map tables, the face exchange between neighbouring nodes, and `shift`.
#include "zam_map.h"

#include <limits>

#include "kiv.h"
#include "zam_init.h"
#include "zam_layout.h"

namespace ZAM {

// Has no maps until initDefaultMaps() fills it; before that getMap() refuses any direction.
ArrayBiDirectionalMap shift;

namespace MapDetail {
// Send and receive buffers for one site size and the grouped persistent
// messages over them: a receive from the source node and a send to the
// destination node, in flight together.
struct Exchange {
  // The key exchangeFor() searches by: both buffers are sized for this many bytes a site.
  size_t siteBytes = 0;
  KIV_mem_t* sendMem = nullptr;
  KIV_mem_t* recvMem = nullptr;
  char* sendBuf = nullptr;
  char* recvBuf = nullptr;
  // In msg and parts, entry 0 is the receive and entry 1 the send.
  KIV_msgmem_t* msg[2] = {nullptr, nullptr};
  KIV_msghandle_t* parts[2] = {nullptr, nullptr};
  // Groups both parts, so one start and one wait serve the two directions. releaseExchanges()
  // frees this handle and not the parts.
  KIV_msghandle_t* handle = nullptr;
};
}  // namespace MapDetail

using MapDetail::Exchange;

namespace {

// Tries a second set of flags when the first is refused, and ends the job if both fail, so the
// result is never null.
KIV_mem_t* allocateBuffer(size_t nbytes, const char* failure) {
  KIV_mem_t* m = KIV_allocate_aligned_memory(nbytes, 16, 6);
  if (m == nullptr) m = KIV_allocate_aligned_memory(nbytes, 16, 2);
  if (m == nullptr) ZAM_error_exit("%s", failure);
  return m;
}

int checkedBytes(size_t sites, size_t siteBytes) {
  // Dividing the limit avoids overflow in the product, and a zero siteBytes skips the division. At
  // 192 bytes a site, 11184810 sites pass and 11184811 do not.
  if (siteBytes != 0 && sites > static_cast<size_t>(std::numeric_limits<int>::max()) / siteBytes)
    ZAM_error_exit("Map: message of %zu sites of %zu bytes is too large", sites, siteBytes);
  return static_cast<int>(sites * siteBytes);
}

}  // namespace

multi1d<int> NearestNeighborMapFunc::operator()(const multi1d<int>& coord, int sign,
                                                int dir) const {
  const multi1d<int>& L = Layout::lattSize();
  multi1d<int> lc = coord;
  const int d = sign > 0 ? 1 : -1;
  // Adding 4 * L[dir] keeps the operand of % from going negative at the lower edge: with extent 8,
  // coordinate 0 and a backward step, 31 % 8 gives 7.
  lc[dir] = (coord[dir] + d + 4 * L[dir]) % L[dir];
  return lc;
}

int NearestNeighborMapFunc::numArray() const { return Nd; }

// Keeps the order of first appearance: 3 3 1 3 becomes 3 1. Comparing with the previous entry
// first makes long runs of one node cheap.
multi1d<int> uniquify_list(const multi1d<int>& list) {
  std::vector<int> out;
  if (list.size() > 0) out.push_back(list[0]);
  for (int i = 1; i < list.size(); ++i) {
    if (list[i] == list[i - 1]) continue;
    bool seen = false;
    for (int v : out) seen = seen || v == list[i];
    if (!seen) out.push_back(list[i]);
  }
  multi1d<int> r(static_cast<int>(out.size()));
  for (size_t i = 0; i < out.size(); ++i) r[static_cast<int>(i)] = out[i];
  return r;
}

namespace {
// The registry of live maps: a list threaded through the maps themselves,
// so that it needs no storage of its own and outlives every static map.
Map* live_maps = nullptr;
}  // namespace

void Map::enlist() {
  next_ = live_maps;
  if (live_maps) live_maps->prev_ = this;
  live_maps = this;
}

// Drops buffers and handles but leaves the tables, so the maps themselves stay listed.
void releaseAllMapMessages() {
  for (Map* m = live_maps; m != nullptr; m = m->next_) m->releaseExchanges();
}

Map::Map() { enlist(); }

// Takes the tables alone; the copy declares messages of its own when it first needs them.
Map::Map(const Map& o) : MapDetail::Tables(o) { enlist(); }

Map& Map::operator=(const Map& o) {
  if (this == &o) return *this;
  // The old buffers and node numbers belong to the tables about to be replaced.
  releaseExchanges();
  MapDetail::Tables::operator=(o);
  return *this;
}

Map::~Map() {
  releaseExchanges();
  // A map without a predecessor is the head of the list, so the head moves on instead.
  if (prev_ != nullptr)
    prev_->next_ = next_;
  else
    live_maps = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
}

void Map::releaseExchanges() const {
  // Freeing requests and memory is local. ZAM_finalize has released every
  // map before message passing shut down; a map applied after that (there
  // is none in this program) could not free its handles any more.
  if (KIV_is_initialized()) {
    for (auto& e : exchanges_) {
      // Undoes exchangeFor() backwards: the handle uses the message memories, and these lie over
      // the buffers.
      if (e->handle) KIV_free_msghandle(e->handle);
      KIV_free_msgmem(e->msg[1]);
      KIV_free_msgmem(e->msg[0]);
      KIV_free_memory(e->recvMem);
      KIV_free_memory(e->sendMem);
    }
  }
  exchanges_.clear();
}

// Builds the tables by asking func, for each site here, where its value comes from (+1) and which
// site takes its own value (-1). The two answers must be inverse to each other. Layout::create
// must have set up the site tables first.
void Map::make(const MapFunc& func) {
  releaseExchanges();
  const int V = Layout::sitesOnNode();
  const int me = Layout::nodeNumber();
  soffsets_.resize(V);
  srcnode_.resize(V);
  dstnode_.resize(V);

  multi1d<int> c(Nd);
  for (int j = 0; j < V; ++j) {
    Layout::siteCoordsOf(me, j, &c[0]);
    const multi1d<int> fwd = func(c, +1);
    const multi1d<int> bwd = func(c, -1);
    // An index on the source node srcnode_[j], which need not be this node.
    soffsets_[j] = Layout::linearSiteIndexOf(&fwd[0]);
    srcnode_[j] = Layout::nodeNumberOf(&fwd[0]);
    dstnode_[j] = Layout::nodeNumberOf(&bwd[0]);
  }

  const multi1d<int> srcl = uniquify_list(srcnode_);
  const multi1d<int> dstl = uniquify_list(dstnode_);
  int ns = 0, nd = 0;
  for (int i = 0; i < srcl.size(); ++i) ns += srcl[i] != me;
  for (int i = 0; i < dstl.size(); ++i) nd += dstl[i] != me;
  if (ns > 0 && nd == 0) ZAM_error_exit("Map: some bizarre error - no dest nodes but have srce nodes");
  if (ns == 0 && nd > 0) ZAM_error_exit("Map: some bizarre error - no srce nodes but have dest nodes");

  offnodeP_ = ns > 0;
  local_dest_.clear();
  local_src_.clear();
  remote_dest_.clear();
  srcenodes_.resize(0);
  destnodes_.resize(0);
  srcenodes_num_.resize(0);
  destnodes_num_.resize(0);
  send_offsets_.resize(0);
  // One lookup for both kinds of site: an entry below V is a local site, and V + r is slot r of
  // the receive buffer. With V = 8, the second remote site gets 9.
  gather_.assign(static_cast<size_t>(V), 0);
  if (!offnodeP_) {
    for (int j = 0; j < V; ++j) {
      local_dest_.push_back(j);
      local_src_.push_back(soffsets_[j]);
      gather_[static_cast<size_t>(j)] = soffsets_[j];
    }
    return;
  }

  srcenodes_.resize(ns);
  destnodes_.resize(nd);
  for (int i = 0, k = 0; i < srcl.size(); ++i)
    if (srcl[i] != me) srcenodes_[k++] = srcl[i];
  for (int i = 0, k = 0; i < dstl.size(); ++i)
    if (dstl[i] != me) destnodes_[k++] = dstl[i];
  srcenodes_num_.resize(ns);
  destnodes_num_.resize(nd);
  for (int i = 0; i < ns; ++i) {
    srcenodes_num_[i] = 0;
    for (int j = 0; j < V; ++j) srcenodes_num_[i] += srcnode_[j] == srcenodes_[i];
  }
  for (int i = 0; i < nd; ++i) {
    destnodes_num_[i] = 0;
    for (int j = 0; j < V; ++j) destnodes_num_[i] += dstnode_[j] == destnodes_[i];
  }
  // With one source and one destination node, the code below and exchangeFor() can use entry 0
  // alone.
  if (ns != 1) ZAM_error_exit("Map: for now only allow 1 destination node");
  if (nd != 1) ZAM_error_exit("Map: for now only allow receives from 1 node");

  // The sites the destination node needs from here, in the order in which
  // it stores them.
  const int dest = destnodes_[0];
  send_offsets_.resize(destnodes_num_[0]);
  int k = 0;
  // Repeats the destination's own walk over its sites, in the same rising order in which it fills
  // remote_dest_. Value k of the message therefore belongs to its remote_dest_[k], and no index
  // list has to be sent.
  for (int e = 0; e < V; ++e) {
    Layout::siteCoordsOf(dest, e, &c[0]);
    const multi1d<int> fwd = func(c, +1);
    if (Layout::nodeNumberOf(&fwd[0]) == me) {
      // The size came from the backward answers and the entries come from the forward ones. Too
      // many or too few means the two are not inverse, and this test also stops a write past the
      // end.
      if (k >= send_offsets_.size()) ZAM_error_exit("Map: map function is not a permutation");
      send_offsets_[k++] = Layout::linearSiteIndexOf(&fwd[0]);
    }
  }
  if (k != send_offsets_.size()) ZAM_error_exit("Map: map function is not a permutation");

  for (int j = 0; j < V; ++j) {
    if (srcnode_[j] == me) {
      local_dest_.push_back(j);
      local_src_.push_back(soffsets_[j]);
      gather_[static_cast<size_t>(j)] = soffsets_[j];
    } else {
      gather_[static_cast<size_t>(j)] = V + static_cast<int>(remote_dest_.size());
      remote_dest_.push_back(j);
    }
  }
}

// Valid only when offnodeP_ is set, since the node lists are empty otherwise. An exchange is built
// on the first use of a size and then kept. The list holds pointers, so a returned reference
// survives later additions.
Exchange& Map::exchangeFor(size_t S) const {
  for (auto& e : exchanges_)
    if (e->siteBytes == S) return *e;

  auto e = std::make_unique<Exchange>();
  e->siteBytes = S;
  const int sendBytes = checkedBytes(static_cast<size_t>(destnodes_num_[0]), S);
  const int recvBytes = checkedBytes(static_cast<size_t>(srcenodes_num_[0]), S);
  e->sendMem = allocateBuffer(static_cast<size_t>(sendBytes), "Unable to allocate send_buf_mem\n");
  e->recvMem = allocateBuffer(static_cast<size_t>(recvBytes), "Unable to allocate recv_buf_mem\n");
  e->sendBuf = static_cast<char*>(KIV_get_memory_pointer(e->sendMem));
  if (e->sendBuf == nullptr)
    ZAM_error_exit("KIV_get_memory_pointer returned NULL pointer from non NULL KIV_mem_t (send_buf)\n");
  e->recvBuf = static_cast<char*>(KIV_get_memory_pointer(e->recvMem));
  if (e->recvBuf == nullptr)
    ZAM_error_exit("KIV_get_memory_pointer returned NULL pointer from non NULL KIV_mem_t (recv_buf)\n");

  e->msg[0] = KIV_declare_msgmem(e->recvBuf, recvBytes);
  if (e->msg[0] == nullptr) ZAM_error_exit("KIV_declare_msgmem for msg[0] failed in Map::operator()\n");
  e->msg[1] = KIV_declare_msgmem(e->sendBuf, sendBytes);
  if (e->msg[1] == nullptr) ZAM_error_exit("KIV_declare_msgmem for msg[1] failed in Map::operator()\n");
  e->parts[0] = KIV_declare_receive_from(e->msg[0], srcenodes_[0], 0);
  if (e->parts[0] == nullptr)
    ZAM_error_exit("KIV_declare_receive_from for mh_a[0] failed in Map::operator()\n");
  e->parts[1] = KIV_declare_send_to(e->msg[1], destnodes_[0], 0);
  if (e->parts[1] == nullptr)
    ZAM_error_exit("KIV_declare_send_to for mh_a[1] failed in Map::operator()\n");
  e->handle = KIV_declare_multiple(e->parts, 2);
  if (e->handle == nullptr) ZAM_error_exit("KIV_declare_multiple for mh failed in Map::operator()\n");

  exchanges_.push_back(std::move(e));
  return *exchanges_.back();
}

// First of three steps with one S: fill this buffer in send_offsets_ order, call startFace(), then
// finishFace(). A null result means that the map has no remote sites.
char* Map::faceSendBuffer(size_t S) const {
  if (!offnodeP_) return nullptr;
  return exchangeFor(S).sendBuf;
}

void Map::startFace(size_t S) const {
  if (!offnodeP_) return;
  const int rc = KIV_start(exchangeFor(S).handle);
  if (rc != 0) ZAM_error_exit("%s", KIV_error_string(rc));
}

// The values come back in remote_dest_ order, in a buffer the map owns; the next exchange of the
// same size overwrites them.
const char* Map::finishFace(size_t S) const {
  if (!offnodeP_) return nullptr;
  Exchange& e = exchangeFor(S);
  const int rc = KIV_wait(e.handle);
  if (rc != 0) ZAM_error_exit("%s", KIV_error_string(rc));
  return e.recvBuf;
}

// Gives site j of result the value x has at its source site. The two fields must not overlap:
// local copies are written before the face is packed from x.
void Map::apply(const char* x, char* result, size_t S) const {
  // Values that stay on this node are copied without a message.
  const size_t nl = local_dest_.size();
  for (size_t i = 0; i < nl; ++i)
    std::memcpy(result + static_cast<size_t>(local_dest_[i]) * S,
                x + static_cast<size_t>(local_src_[i]) * S, S);
  if (!offnodeP_) return;

  char* send = faceSendBuffer(S);
  const int ns = send_offsets_.size();
  for (int k = 0; k < ns; ++k)
    std::memcpy(send + static_cast<size_t>(k) * S, x + static_cast<size_t>(send_offsets_[k]) * S,
                S);
  startFace(S);
  const char* recv = finishFace(S);
  const size_t nr = remote_dest_.size();
  for (size_t r = 0; r < nr; ++r)
    std::memcpy(result + static_cast<size_t>(remote_dest_[r]) * S, recv + r * S, S);
}

void BiDirectionalMap::make(const MapFunc& func) {
  // Row 0 is the backward map and row 1 the forward one, the order that getMap() below also relies
  // on.
  maps_[0].make(PackageBiDirectionalMapFunc(func, -1));
  maps_[1].make(PackageBiDirectionalMapFunc(func, +1));
}

void ArrayMap::make(const ArrayMapFunc& func) {
  // The vector gets its full size before any map is made, so the maps do not move while they are
  // filled.
  maps_.assign(static_cast<size_t>(func.numArray()), Map());
  for (int dir = 0; dir < func.numArray(); ++dir)
    maps_[static_cast<size_t>(dir)].make(PackageArrayMapFunc(func, dir));
}

void ArrayBiDirectionalMap::make(const ArrayMapFunc& func) {
  const size_t n = static_cast<size_t>(func.numArray());
  maps_[0].assign(n, Map());
  maps_[1].assign(n, Map());
  for (size_t dir = 0; dir < n; ++dir) {
    maps_[0][dir].make(PackageArrayBiDirectionalMapFunc(func, -1, static_cast<int>(dir)));
    maps_[1][dir].make(PackageArrayBiDirectionalMapFunc(func, +1, static_cast<int>(dir)));
  }
}

const Map& ArrayBiDirectionalMap::getMap(int sign, int dir) const {
  // Without this test a sign of 0 would pass as backward, because (0 + 1) / 2 is 0. The valid
  // signs -1 and +1 select rows 0 and 1.
  if (sign != 1 && sign != -1) ZAM_error_exit("shift: sign %d is neither +1 nor -1", sign);
  const auto& row = maps_[(sign + 1) / 2];
  if (dir < 0 || static_cast<size_t>(dir) >= row.size())
    ZAM_error_exit("shift: direction %d out of range 0..%d", dir, static_cast<int>(row.size()) - 1);
  return row[static_cast<size_t>(dir)];
}

// Runs from Layout::initDefaults(), after the site tables that make() reads are complete.
void initDefaultMaps() { shift.make(NearestNeighborMapFunc()); }

}  // namespace ZAM
