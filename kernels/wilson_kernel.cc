// The Wilson hopping-term kernel: start and stop, the neighbour tables,
// the face exchange, and the order of work in one application (the site
// arithmetic is in the wilson_sites_*.cc files).
//
// One application, source checkerboard cb', output checkerboard cb:
//  1. every node projects the input sites on its faces to half-spinors
//     (those on a lower face as (1 - s gamma_mu) psi for the forward hop of
//     the node below, those on an upper face as V_mu^dag (1 + s gamma_mu)
//     psi for the backward hop of the node above) and starts the persistent
//     messages that carry them;
//  2. it waits for the messages;
//  3. it sums D psi at every output site in on-node order, reading the
//     received half-spinors where a neighbour lies elsewhere.
// Every site is summed in one piece, in the same order of terms, so the
// result does not depend on which neighbours were received.
//
// n fields at once (wfm_dslash_vec): step 1 projects the faces of all n
// fields, the faces of one site side by side, into buffers n times as long
// (made for each n on first use), one exchange carries them, and step 3
// runs in blocks of sites, every field over the block in turn, so that
// the block's links are read from memory once for all fields. Each field
// gets the same terms in the same order as alone.
//
// Why one pass after the wait rather than the interior sites while the
// messages travel and the others after: a site's input neighbours and
// links are shared with the sites around it, and one pass in site order
// reads each of them once, from streams the processor prefetches. Split
// in two, the input and link data near every face is read twice and the
// streams break at each face. With 8^3 x 16 sub-lattices on a 2 2 2 1
// grid, where 58% of the sites have a neighbour on another node, the
// interior and boundary sites interleave along every row, so each pass
// reads nearly all of the input field: the split (interior sites in
// order, the message layer polled every 256 sites, then the wait and the
// boundary sites) took 25-30% longer in the median application of D
// than the one pass with the wait it hid; on 2 and 4 nodes it was no
// faster. Polling every 16-64 sites and, once the faces had arrived,
// summing the remaining sites in site order (only the boundary sites
// passed until then read twice) made up the loss but gained nothing, in
// D alone or in the Wilson solve.
//
// Faces: for a split direction mu the faces are ordered by the local
// coordinates of their sites (direction 0 fastest, mu left out), which a
// sender and its receiver share. The send area of mu holds [lower | upper]
// faces, the receive area [from above | from below]. When the machine
// has two nodes in direction mu the node above is the node below: then
// one message per direction carries both faces (two messages between one
// pair of nodes with one tag could be matched either way round).
#include "wilson_kernel.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kiv.h"
#include "simd_paths.h"
#include "wilson_sites.h"
#include "zam_init.h"
#include "zam_layout.h"

using namespace wfm_detail;

namespace {

constexpr int Nd = 4;
// One split direction, for one source checkerboard.
struct Direction {
  int mu = 0;
  std::vector<int32_t> lower;  // input sites with local coordinate 0
  std::vector<int32_t> upper;  // input sites with local coordinate L - 1
  int64_t sendLower = 0;       // offsets in doubles into the send area
  int64_t sendUpper = 0;
};

// Everything one source checkerboard needs.
struct Board {
  std::vector<int32_t> nbr;  // kHops per output site
  std::vector<Direction> dirs;
  std::vector<KIV_msgmem_t*> mems;
  KIV_msghandle_t* exchange = nullptr;  // all messages of one application
};

// The face buffers and messages of one number of fields applied at once:
// every face holds the half-spinors of all fields together, so one
// exchange carries the faces of all of them.
struct FieldsExchange {
  int fields = 0;
  KIV_mem_t* sendMem = nullptr;
  KIV_mem_t* recvMem = nullptr;
  double* send = nullptr;
  double* recv = nullptr;
  std::vector<KIV_msgmem_t*> mems[2];  // by source checkerboard
  KIV_msghandle_t* exchange[2] = {nullptr, nullptr};
};

struct Kernel {
  bool started = false;
  int half = 0;
  Board boards[2];  // by source checkerboard
  KIV_mem_t* sendMem = nullptr;
  KIV_mem_t* recvMem = nullptr;
  double* send = nullptr;
  double* recv = nullptr;
  int64_t sendDoubles = 0;  // of one field, over both boards
  int64_t recvDoubles = 0;
  // Made on the first application to as many fields, kept until the stop.
  std::vector<FieldsExchange*> fieldsExchanges;
  int path = WFM_PATH_PORTABLE;
  const SiteLoops* loops = nullptr;
  // Outputs of at least this many bytes are written by streaming stores.
  int64_t streamBytes = 0;
};

Kernel kernel;

simd_paths::LoopSet<SiteLoops> loopSet() { return {&portableLoops(), avx2Loops(), avx512Loops()}; }

const SiteLoops* loopsOf(int path) { return loopSet().of(path); }

// ---- Tables ---------------------------------------------------------------------

struct Geometry {
  int sub[Nd];     // sub-grid extents
  int origin[Nd];  // global coordinates of local (0, 0, 0, 0)
  int latt[Nd];    // global extents
  bool split[Nd];  // more than one node in the direction
  int nodes[Nd];   // nodes in the direction
};

Geometry readGeometry() {
  Geometry g;
  const ZAM::multi1d<int>& sub = ZAM::Layout::subgridLattSize();
  const ZAM::multi1d<int>& nodes = ZAM::Layout::logicalSize();
  const ZAM::multi1d<int>& coord = ZAM::Layout::nodeCoord();
  const ZAM::multi1d<int>& latt = ZAM::Layout::lattSize();
  for (int mu = 0; mu < Nd; ++mu) {
    g.sub[mu] = sub[mu];
    g.origin[mu] = coord[mu] * sub[mu];
    g.latt[mu] = latt[mu];
    g.nodes[mu] = nodes[mu];
    g.split[mu] = nodes[mu] > 1;
  }
  return g;
}

// Calls f(local coordinates, on-node index) for every site of the node in
// lexicographic order of the local coordinates, direction 0 fastest.
template <class F>
void forLocalSites(const Geometry& g, F f) {
  int lc[Nd], c[Nd];
  for (lc[3] = 0; lc[3] < g.sub[3]; ++lc[3])
    for (lc[2] = 0; lc[2] < g.sub[2]; ++lc[2])
      for (lc[1] = 0; lc[1] < g.sub[1]; ++lc[1])
        for (lc[0] = 0; lc[0] < g.sub[0]; ++lc[0]) {
          for (int mu = 0; mu < Nd; ++mu) c[mu] = g.origin[mu] + lc[mu];
          f(lc, c, ZAM::Layout::linearSiteIndexOf(c));
        }
}

void buildBoard(const Geometry& g, int srcCb, Board& b, int64_t* sendDoubles,
                int64_t* recvDoubles) {
  const int half = kernel.half;
  const int cb = 1 - srcCb;
  const int me = ZAM::Layout::nodeNumber();
  b.nbr.assign(static_cast<size_t>(half) * kHops, -1);

  // Per split direction: the output sites whose forward (from above) or
  // backward (from below) neighbour lies on another node, in face order.
  std::vector<std::vector<int32_t>> fromAbove(Nd), fromBelow(Nd);
  b.dirs.clear();
  for (int mu = 0; mu < Nd; ++mu)
    if (g.split[mu]) {
      Direction d;
      d.mu = mu;
      b.dirs.push_back(d);
    }

  forLocalSites(g, [&](const int* lc, const int* c, int k) {
    const int parity = (c[0] + c[1] + c[2] + c[3]) & 1;
    if ((k >= half ? 1 : 0) != parity || k < 0 || k >= 2 * half)
      ZAM::ZAM_error_exit("wfm_vec_init: the site order does not put the even sites first");
    if (parity == srcCb) {
      const int32_t j = k - srcCb * half;
      for (Direction& d : b.dirs) {
        if (lc[d.mu] == 0) d.lower.push_back(j);
        if (lc[d.mu] == g.sub[d.mu] - 1) d.upper.push_back(j);
      }
      return;
    }
    const int32_t i = k - cb * half;
    int32_t* nb = &b.nbr[static_cast<size_t>(i) * kHops];
    for (int mu = 0; mu < Nd; ++mu) {
      for (int dir = 0; dir < 2; ++dir) {
        const int step = dir == 0 ? 1 : -1;
        if (g.split[mu] && lc[mu] == (dir == 0 ? g.sub[mu] - 1 : 0)) {
          (dir == 0 ? fromAbove : fromBelow)[mu].push_back(i);
          continue;  // a slot, numbered below
        }
        int n[Nd] = {c[0], c[1], c[2], c[3]};
        n[mu] = (n[mu] + step + g.latt[mu]) % g.latt[mu];
        const int kn = ZAM::Layout::linearSiteIndexOf(n);
        if (ZAM::Layout::nodeNumberOf(n) != me || kn < srcCb * half || kn >= (srcCb + 1) * half)
          ZAM::ZAM_error_exit(
              "wfm_vec_init: neighbour of site %d in direction %d is not an "
              "on-node site of the other checkerboard",
              k, mu);
        nb[2 * mu + dir] = kn - srcCb * half;
      }
    }
  });

  // Offsets: send [lower | upper] and receive [from above | from below]
  // per direction, directions in increasing mu.
  int64_t send = 0, slot = 0;
  for (Direction& d : b.dirs) {
    d.sendLower = send;
    send += static_cast<int64_t>(d.lower.size()) * kHalfDoubles;
    d.sendUpper = send;
    send += static_cast<int64_t>(d.upper.size()) * kHalfDoubles;
    const std::vector<int32_t>& above = fromAbove[d.mu];
    const std::vector<int32_t>& below = fromBelow[d.mu];
    for (size_t f = 0; f < above.size(); ++f)
      b.nbr[static_cast<size_t>(above[f]) * kHops + 2 * d.mu] =
          static_cast<int32_t>(half + slot + static_cast<int64_t>(f));
    slot += static_cast<int64_t>(above.size());
    for (size_t f = 0; f < below.size(); ++f)
      b.nbr[static_cast<size_t>(below[f]) * kHops + 2 * d.mu + 1] =
          static_cast<int32_t>(half + slot + static_cast<int64_t>(f));
    slot += static_cast<int64_t>(below.size());
  }
  if (static_cast<int64_t>(half) + slot > INT32_MAX)
    ZAM::ZAM_error_exit("wfm_vec_init: too many face sites");
  *sendDoubles = send;
  *recvDoubles = slot * kHalfDoubles;

  for (int32_t i = 0; i < half; ++i) {
    const int32_t* nb = &b.nbr[static_cast<size_t>(i) * kHops];
    for (int h = 0; h < kHops; ++h)
      if (nb[h] < 0) ZAM::ZAM_error_exit("wfm_vec_init: site %d has no neighbour %d", i, h);
  }
}

KIV_msgmem_t* messageMemory(std::vector<KIV_msgmem_t*>& mems, double* base, int64_t doubles) {
  const int64_t bytes = doubles * static_cast<int64_t>(sizeof(double));
  if (bytes > INT_MAX)
    ZAM::ZAM_error_exit("wfm_vec_init: a face message of %lld bytes is too long",
                        static_cast<long long>(bytes));
  KIV_msgmem_t* m = KIV_declare_msgmem(base, static_cast<int>(bytes));
  if (!m) ZAM::ZAM_error_exit("wfm_vec_init: KIV_declare_msgmem failed");
  mems.push_back(m);
  return m;
}

KIV_msghandle_t* message(KIV_msgmem_t* m, int mu, int sign, bool send) {
  KIV_msghandle_t* h = send ? KIV_declare_send_relative(m, mu, sign, 0)
                            : KIV_declare_receive_relative(m, mu, sign, 0);
  if (!h)
    ZAM::ZAM_error_exit("wfm_vec_init: KIV_declare_%s_relative failed in direction %d",
                        send ? "send" : "receive", mu);
  return h;
}

// The messages of one application of board b to `fields` fields at once,
// on the send and receive areas at send and recv (every face `fields`
// half-spinors long); their memory declarations go to mems. Null when no
// direction is split.
KIV_msghandle_t* declareMessages(const Geometry& g, const Board& b, double* send, double* recv,
                                 int64_t fields, std::vector<KIV_msgmem_t*>& mems) {
  std::vector<KIV_msghandle_t*> handles;
  int64_t at = 0;
  for (const Direction& d : b.dirs) {
    const int64_t lower = fields * static_cast<int64_t>(d.lower.size()) * kHalfDoubles;
    const int64_t upper = fields * static_cast<int64_t>(d.upper.size()) * kHalfDoubles;
    double* const sendLower = send + fields * d.sendLower;
    double* const sendUpper = send + fields * d.sendUpper;
    // The node above sends its lower face, the node below its upper one.
    const int64_t above = lower, below = upper;
    if (g.nodes[d.mu] == 2) {
      handles.push_back(message(messageMemory(mems, sendLower, lower + upper), d.mu, 1, true));
      handles.push_back(message(messageMemory(mems, recv + at, above + below), d.mu, 1, false));
    } else {
      handles.push_back(message(messageMemory(mems, sendLower, lower), d.mu, -1, true));
      handles.push_back(message(messageMemory(mems, sendUpper, upper), d.mu, 1, true));
      handles.push_back(message(messageMemory(mems, recv + at, above), d.mu, 1, false));
      handles.push_back(message(messageMemory(mems, recv + at + above, below), d.mu, -1, false));
    }
    at += above + below;
  }
  if (handles.empty()) return nullptr;
  KIV_msghandle_t* h = KIV_declare_multiple(handles.data(), static_cast<int>(handles.size()));
  if (!h) ZAM::ZAM_error_exit("wfm_vec_init: KIV_declare_multiple failed");
  return h;
}

// doubles + 1 doubles of aligned message memory (the one keeps an empty
// area valid); *area is its address. who names the caller in the failure.
KIV_mem_t* faceArea(const char* who, int64_t doubles, double** area) {
  KIV_mem_t* m =
      KIV_allocate_aligned_memory(static_cast<size_t>(doubles + 1) * sizeof(double), 64, 0);
  if (!m) ZAM::ZAM_error_exit("%s: no memory for the face buffers", who);
  *area = static_cast<double*>(KIV_get_memory_pointer(m));
  return m;
}

// The exchange of `fields` fields at once, made on first use.
FieldsExchange& fieldsExchange(int fields) {
  for (FieldsExchange* x : kernel.fieldsExchanges)
    if (x->fields == fields) return *x;
  FieldsExchange* x = new FieldsExchange;
  x->fields = fields;
  x->sendMem = faceArea("wfm_dslash_vec", fields * kernel.sendDoubles, &x->send);
  x->recvMem = faceArea("wfm_dslash_vec", fields * kernel.recvDoubles, &x->recv);
  const Geometry g = readGeometry();
  for (int srcCb = 0; srcCb < 2; ++srcCb)
    x->exchange[srcCb] =
        declareMessages(g, kernel.boards[srcCb], x->send, x->recv, fields, x->mems[srcCb]);
  kernel.fieldsExchanges.push_back(x);
  return *x;
}

void freeMessages(bool messaging, KIV_msghandle_t* exchange, std::vector<KIV_msgmem_t*>& mems) {
  if (messaging) {
    if (exchange) KIV_free_msghandle(exchange);
    for (KIV_msgmem_t* m : mems) KIV_free_msgmem(m);
  }
  mems.clear();
}

void releaseAll() {
  const bool messaging = KIV_is_initialized() != 0;
  for (Board& b : kernel.boards) {
    freeMessages(messaging, b.exchange, b.mems);
    b = Board();
  }
  for (FieldsExchange* x : kernel.fieldsExchanges) {
    for (int srcCb = 0; srcCb < 2; ++srcCb)
      freeMessages(messaging, x->exchange[srcCb], x->mems[srcCb]);
    KIV_free_memory(x->sendMem);
    KIV_free_memory(x->recvMem);
    delete x;
  }
  kernel.fieldsExchanges.clear();
  KIV_free_memory(kernel.sendMem);
  KIV_free_memory(kernel.recvMem);
  kernel.sendMem = kernel.recvMem = nullptr;
  kernel.send = kernel.recv = nullptr;
}

// ---- One application ------------------------------------------------------------

Sweep sweepOf(double* out, const double* links, const double* in, int srcCb, int dag) {
  const int cb = 1 - srcCb;
  const int64_t half = kernel.half;
  Sweep w;
  w.out = out;
  w.in = in;
  w.linksOut = links + kSiteLinkDoubles * half * cb;
  w.linksIn = links + kSiteLinkDoubles * half * srcCb;
  w.recv = kernel.recv;
  w.nbr = kernel.boards[srcCb].nbr.data();
  w.half = kernel.half;
  w.dag = dag != 0 ? 1 : 0;
  return w;
}

void startAndWait(KIV_msghandle_t* exchange) {
  const int rc = KIV_start(exchange);
  if (rc != 0)
    ZAM::ZAM_error_exit("wfm_dslash: starting the face exchange failed: %s", KIV_error_string(rc));
  KIV_wait(exchange);
}

// The output size from which the loop over several fields streams its
// stores: one core's share of the last-level cache (its size over the
// processors that share it, as the operating system lists them), 2 MB
// where that cannot be read. A solve holds about a dozen fields of the
// operator's output size, so past that share, with every core busy, the
// output is evicted before the next step reads it, and reading each line
// before writing it is wasted. Below it the output is read back from the
// caches: on a processor with 32 MB shared by 15 cores (2.2 MB each),
// streaming made the domain-wall CG iteration 6-8% slower at 8^4 x 4
// slices (1.6 MB of output) and 7% faster at 8^4 x 8 (3.1 MB).
// (sysconf's figure is no use here: in a virtual machine it can give the
// whole host's cache.)
int64_t streamThresholdBytes() {
  const int64_t fallback = int64_t{2} << 20;
  int64_t best = 0, bestLevel = 0;
  for (int index = 0; index < 8; ++index) {
    const std::string dir =
        "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
    std::ifstream levelFile(dir + "level"), sizeFile(dir + "size"),
        sharedFile(dir + "shared_cpu_list");
    int level = 0;
    std::string size, shared;
    if (!(levelFile >> level) || !(sizeFile >> size) || !(sharedFile >> shared)) break;
    // size: a count of KiB ("32768K"); shared: ranges like "0-14" or "0,2-3".
    int64_t bytes = 0;
    try {
      bytes = std::stoll(size) * (size.back() == 'M' ? 1 << 20 : 1 << 10);
    } catch (...) {
      continue;
    }
    int64_t cpus = 0;
    std::stringstream ranges(shared);
    for (std::string range; std::getline(ranges, range, ',');) {
      const size_t dash = range.find('-');
      try {
        cpus += dash == std::string::npos
                    ? 1
                    : std::stoll(range.substr(dash + 1)) - std::stoll(range.substr(0, dash)) + 1;
      } catch (...) {
        cpus = 0;
        break;
      }
    }
    if (level > bestLevel && bytes > 0 && cpus > 0) {
      bestLevel = level;
      best = bytes / cpus;
    }
  }
  return best > 0 ? best : fallback;
}

// Whether n fields of output at out, one half-field each, are written by
// streaming stores: large enough, and every field on a 64-byte line.
bool streamsOutput(int n, double* const* out) {
  if (static_cast<int64_t>(n) * kernel.half * kSiteDoubles * static_cast<int64_t>(sizeof(double)) <
      kernel.streamBytes)
    return false;
  for (int i = 0; i < n; ++i)
    if (reinterpret_cast<uintptr_t>(out[i]) % 64 != 0) return false;
  return true;
}

// n fields of one source checkerboard: one projection of the faces of all
// fields, one exchange, one pass over the sites.
void sweepFields(int n, double* const* out, const double* links, const double* const* in,
                 int srcCb, int dag) {
  const Board& b = kernel.boards[srcCb];
  Sweep w = sweepOf(out[0], links, in[0], srcCb, dag);
  w.outs = out;
  w.ins = in;
  w.n = n;
  w.stream = streamsOutput(n, out);
  const SiteLoops& loops = *kernel.loops;
  if (!b.exchange) {
    loops.sitesFields(w, kernel.half, false);
    return;
  }
  FieldsExchange& x = fieldsExchange(n);
  w.recv = x.recv;
  for (const Direction& d : b.dirs) {
    loops.forwardFacesFields(w, x.send + n * d.sendLower, d.lower.data(),
                             static_cast<int>(d.lower.size()), d.mu);
    loops.backwardFacesFields(w, x.send + n * d.sendUpper, d.upper.data(),
                              static_cast<int>(d.upper.size()), d.mu);
  }
  startAndWait(x.exchange[srcCb]);
  loops.sitesFields(w, kernel.half, true);
}

void sweep(double* out, const double* links, const double* in, int srcCb, int dag) {
  const Board& b = kernel.boards[srcCb];
  const Sweep w = sweepOf(out, links, in, srcCb, dag);
  const SiteLoops& loops = *kernel.loops;

  if (!b.exchange) {
    loops.sites(w, kernel.half, false);
    return;
  }
  for (const Direction& d : b.dirs) {
    loops.forwardFaces(w, kernel.send + d.sendLower, d.lower.data(),
                       static_cast<int>(d.lower.size()), d.mu);
    loops.backwardFaces(w, kernel.send + d.sendUpper, d.upper.data(),
                        static_cast<int>(d.upper.size()), d.mu);
  }
  startAndWait(b.exchange);
  loops.sites(w, kernel.half, true);
}

void requireStarted(const char* who) {
  if (!kernel.started) ZAM::fatal(who, ": the Wilson kernel is not started");
}

void requireBoard(const char* who, int srcCb) {
  if (srcCb != 0 && srcCb != 1)
    ZAM::fatal(who, ": source checkerboard ", srcCb, " is neither 0 nor 1");
}

}  // namespace

int wfm_vec_init(WilsonArg* arg) {
  if (kernel.started) ZAM::fatal("wfm_vec_init: the Wilson kernel is already started");
  if (!arg) ZAM::fatal("wfm_vec_init: no argument record");
  if (!ZAM::ZAM_isInitialized() || ZAM::Layout::sitesOnNode() <= 0)
    ZAM::fatal("wfm_vec_init: the lattice layout is not created");
  const Geometry g = readGeometry();
  for (int mu = 0; mu < Nd; ++mu) {
    if (arg->nodeExtent[mu] != g.sub[mu])
      ZAM::fatal("wfm_vec_init: sub-lattice extent ", arg->nodeExtent[mu], " in direction ", mu,
                 " differs from the layout's ", g.sub[mu]);
    if (arg->wrapOnNode[mu] != (g.split[mu] ? 0 : 1))
      ZAM::fatal("wfm_vec_init: wrapOnNode ", arg->wrapOnNode[mu], " in direction ", mu,
                 " differs from the layout, which has ", g.nodes[mu], " nodes there");
    if (g.latt[mu] % 2 != 0)
      ZAM::fatal("wfm_vec_init: lattice extent ", g.latt[mu], " in direction ", mu,
                 " is odd, but the hopping term needs even extents");
  }
  kernel.half = ZAM::Layout::sitesOnNode() / 2;

  int64_t sendDoubles[2], recvDoubles[2];
  for (int srcCb = 0; srcCb < 2; ++srcCb)
    buildBoard(g, srcCb, kernel.boards[srcCb], &sendDoubles[srcCb], &recvDoubles[srcCb]);
  kernel.sendDoubles = sendDoubles[0] > sendDoubles[1] ? sendDoubles[0] : sendDoubles[1];
  kernel.recvDoubles = recvDoubles[0] > recvDoubles[1] ? recvDoubles[0] : recvDoubles[1];
  kernel.sendMem = faceArea("wfm_vec_init", kernel.sendDoubles, &kernel.send);
  kernel.recvMem = faceArea("wfm_vec_init", kernel.recvDoubles, &kernel.recv);
  for (Board& b : kernel.boards)
    b.exchange = declareMessages(g, b, kernel.send, kernel.recv, 1, b.mems);

  kernel.path = wfm_best_path();
  kernel.loops = loopsOf(kernel.path);
  kernel.streamBytes = streamThresholdBytes();
  arg->kitWord = kernel.half;
  kernel.started = true;
  return 0;
}

int wfm_dslash(double* out, const double* links, const double* in, int srcCb, int dag) {
  requireStarted("wfm_dslash");
  requireBoard("wfm_dslash", srcCb);
  sweep(out, links, in, srcCb, dag);
  return 0;
}

int wfm_dslash_vec(int n, double* const* out, const double* links, const double* const* in,
                   const int* srcCb, int dag) {
  requireStarted("wfm_dslash_vec");
  if (n < 0) ZAM::fatal("wfm_dslash_vec: ", n, " fields");
  bool oneBoard = true;
  for (int i = 0; i < n; ++i) {
    requireBoard("wfm_dslash_vec", srcCb[i]);
    if (srcCb[i] != srcCb[0]) oneBoard = false;
  }
  if (n > 1 && oneBoard) {
    sweepFields(n, out, links, in, srcCb[0], dag);
    return 0;
  }
  for (int i = 0; i < n; ++i) sweep(out[i], links, in[i], srcCb[i], dag);
  return 0;
}

void wfm_vec_end(WilsonArg*) {
  if (!kernel.started) return;
  releaseAll();
  kernel.loops = nullptr;
  kernel.started = false;
}

int wfm_vec_started() { return kernel.started ? 1 : 0; }

int wfm_cpu_runs(int path) { return simd_paths::cpuRuns(path) ? 1 : 0; }

int wfm_path_available(int path) { return loopSet().available(path) ? 1 : 0; }

int wfm_best_path() { return loopSet().best(); }

int wfm_get_path() { return kernel.path; }

int wfm_set_path(int path) {
  if (!wfm_path_available(path)) return -1;
  kernel.path = path;
  if (kernel.started) kernel.loops = loopsOf(path);
  return 0;
}

const char* wfm_path_name(int path) { return simd_paths::name(path); }

int64_t wfm_get_stream_bytes() { return kernel.streamBytes; }

void wfm_set_stream_bytes(int64_t bytes) {
  kernel.streamBytes = bytes < 0 ? streamThresholdBytes() : bytes;
}
