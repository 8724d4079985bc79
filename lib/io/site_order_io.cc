// Site data of foreign file formats in their own site order (see
// site_order_io.h).
//
// A chunk is a run of whole site blocks of the file. For each chunk every
// node counts, from the order alone, how many blocks each node holds, so
// all nodes make the same routing calls; the nodes take turns in node
// order, and a node fills or empties its message buffer only in its own
// turn, so a buffer that relays another node's message on a grid machine
// never holds data still wanted.
#include "io/site_order_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "zam_binaryio_words.h"
#include "zam_byteorder.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

using ZAM::Nd;

FileSiteOrder::FileSiteOrder(int count, const std::function<void(int, int*)>& coords) {
  if (count < 0) ZAM::fatal("FileSiteOrder: negative site count ", count);
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  const int me = ZAM::Layout::nodeNumber();
  owner_.resize(static_cast<size_t>(count));
  int c[Nd];
  for (int n = 0; n < count; ++n) {
    coords(n, c);
    for (int d = 0; d < Nd; ++d)
      if (c[d] < 0 || c[d] >= L[d])
        ZAM::fatal("FileSiteOrder: file site ", n, " has coordinate ", c[d], " in direction ", d,
                   " outside the lattice");
    const int o = ZAM::Layout::nodeNumberOf(c);
    owner_[static_cast<size_t>(n)] = o;
    if (o == me) local_.push_back(ZAM::Layout::linearSiteIndexOf(c));
  }
}

FileSiteOrder lexicographicSites() {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  return FileSiteOrder(ZAM::Layout::vol(), [&L](int n, int* c) {
    for (int d = 0; d < Nd; ++d) {
      c[d] = n % L[d];
      n /= L[d];
    }
  });
}

FileSiteOrder checkerboardSites(const ZAM::multi1d<int>& extents,
                                const std::function<void(int*)>& fold) {
  if (extents.size() != Nd || extents[0] % 2 != 0)
    ZAM::fatal("checkerboardSites: a checkerboarded file needs 4 extents, extent 0 even");
  int64_t volume = 1;
  for (int d = 0; d < Nd; ++d) volume *= extents[d];
  if (volume > INT32_MAX) ZAM::fatal("checkerboardSites: ", volume, " sites are too many");
  const int half = static_cast<int>(volume / 2);
  const int h[Nd] = {extents[0] / 2, extents[1], extents[2], extents[3]};
  return FileSiteOrder(static_cast<int>(volume), [&](int n, int* c) {
    const int cb = n / half;
    int k = n % half;
    for (int d = 0; d < Nd; ++d) {
      c[d] = k % h[d];
      k /= h[d];
    }
    c[0] = 2 * c[0] + ((c[1] + c[2] + c[3] + cb) & 1);
    if (fold) fold(c);
  });
}

namespace {

std::unique_ptr<char[]> allocate(size_t n) {
  std::unique_ptr<char[]> p(new (std::nothrow) char[n > 0 ? n : 1]);
  if (!p) ZAM::ZAM_error_exit("site_order_io: unable to allocate %zu bytes", n);
  return p;
}

// The chunks of an order and, per chunk, how many of its blocks each node
// holds and where each node's blocks start in the primary node's message
// buffer (ordered by node).
class Chunks {
 public:
  Chunks(const FileSiteOrder& order, size_t siteBytes)
      : order_(order),
        nodes_(ZAM::Layout::numNodes()),
        perChunk_(siteBytes >= kChunkBytes ? 1 : static_cast<int>(kChunkBytes / siteBytes)),
        counts_(static_cast<size_t>(nodes_)),
        starts_(static_cast<size_t>(nodes_)),
        cursors_(static_cast<size_t>(nodes_)) {}

  int sitesPerChunk() const { return perChunk_; }
  int nodes() const { return nodes_; }

  // Counts the blocks of the chunk [a, b).
  void count(int a, int b) {
    std::fill(counts_.begin(), counts_.end(), 0);
    for (int s = a; s < b; ++s) ++counts_[static_cast<size_t>(order_.owner(s))];
    int at = 0;
    for (int o = 0; o < nodes_; ++o) {
      starts_[static_cast<size_t>(o)] = o == 0 ? 0 : at;
      if (o > 0) at += counts_[static_cast<size_t>(o)];
    }
  }
  int count(int node) const { return counts_[static_cast<size_t>(node)]; }
  int start(int node) const { return starts_[static_cast<size_t>(node)]; }

  // Primary node: walks the blocks of the chunk [a, b) in file order,
  // calling own(file block) for the primary node's sites and
  // other(file block, message block) for the others, whose blocks stand in
  // msg grouped by node, in file order within each node.
  template <class Own, class Other>
  void walk(int a, int b, char* file, char* msg, size_t m, Own own, Other other) {
    for (int o = 0; o < nodes_; ++o) cursors_[static_cast<size_t>(o)] = start(o);
    for (int s = a; s < b; ++s) {
      char* block = file + static_cast<size_t>(s - a) * m;
      const int o = order_.owner(s);
      if (o == 0)
        own(block);
      else
        other(block, msg + static_cast<size_t>(cursors_[static_cast<size_t>(o)]++) * m);
    }
  }

 private:
  const FileSiteOrder& order_;
  int nodes_;
  int perChunk_;
  std::vector<int> counts_;
  std::vector<int> starts_;
  std::vector<int> cursors_;
};

}  // namespace

void readSites(ZAM::BinaryReader& bin, const FileSiteOrder& order, size_t wordSize,
               size_t siteWords, const std::function<void(const char*, int)>& store) {
  const size_t m = ZAM::BinaryWords::byteCount("readSites", wordSize, siteWords);
  Chunks chunks(order, m);
  const size_t bufBytes = ZAM::BinaryWords::byteCount("readSites", m, chunks.sitesPerChunk());
  const bool primary = ZAM::Layout::primaryNode();
  const int me = ZAM::Layout::nodeNumber();
  std::unique_ptr<char[]> file = allocate(primary ? bufBytes : 0);
  std::unique_ptr<char[]> msg = allocate(chunks.nodes() > 1 ? bufBytes : 0);
  const std::vector<int>& local = order.localSites();
  size_t next = 0;  // this node's next site, in file order
  for (int a = 0; a < order.count(); a += chunks.sitesPerChunk()) {
    const int b = std::min(order.count(), a + chunks.sitesPerChunk());
    chunks.count(a, b);
    bin.readArrayPrimaryNode(file.get(), wordSize, static_cast<size_t>(b - a) * siteWords);
    if (primary)
      chunks.walk(
          a, b, file.get(), msg.get(), m, [&](char* block) { store(block, local[next++]); },
          [m](char* block, char* out) { std::memcpy(out, block, m); });
    for (int o = 1; o < chunks.nodes(); ++o) {
      const size_t n = static_cast<size_t>(chunks.count(o));
      if (n == 0) continue;
      char* buf = primary ? msg.get() + static_cast<size_t>(chunks.start(o)) * m : msg.get();
      ZAM::Internal::route(buf, 0, o, n * m);
      if (me == o)
        for (size_t i = 0; i < n; ++i) store(msg.get() + i * m, local[next++]);
    }
  }
}

void writeSites(ZAM::BinaryWriter& bin, const FileSiteOrder& order, size_t wordSize,
                size_t siteWords, const std::function<void(char*, int)>& load) {
  const size_t m = ZAM::BinaryWords::byteCount("writeSites", wordSize, siteWords);
  Chunks chunks(order, m);
  const size_t bufBytes = ZAM::BinaryWords::byteCount("writeSites", m, chunks.sitesPerChunk());
  const bool primary = ZAM::Layout::primaryNode();
  const int me = ZAM::Layout::nodeNumber();
  std::unique_ptr<char[]> file = allocate(primary ? bufBytes : 0);
  std::unique_ptr<char[]> msg = allocate(chunks.nodes() > 1 ? bufBytes : 0);
  const std::vector<int>& local = order.localSites();
  size_t next = 0;
  int token = 0;  // the clear-to-send message; its value does not matter
  for (int a = 0; a < order.count(); a += chunks.sitesPerChunk()) {
    const int b = std::min(order.count(), a + chunks.sitesPerChunk());
    chunks.count(a, b);
    for (int o = 1; o < chunks.nodes(); ++o) {
      const size_t n = static_cast<size_t>(chunks.count(o));
      if (n == 0) continue;
      if (me == o)
        for (size_t i = 0; i < n; ++i) load(msg.get() + i * m, local[next++]);
      ZAM::Internal::clearToSend(&token, sizeof token, o);
      char* buf = primary ? msg.get() + static_cast<size_t>(chunks.start(o)) * m : msg.get();
      ZAM::Internal::route(buf, o, 0, n * m);
    }
    if (primary)
      chunks.walk(
          a, b, file.get(), msg.get(), m, [&](char* block) { load(block, local[next++]); },
          [m](char* block, const char* in) { std::memcpy(block, in, m); });
    bin.writeArray(file.get(), wordSize, static_cast<size_t>(b - a) * siteWords);
  }
}

void readLexicographicLinks(ZAM::BinaryReader& bin, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                            bool reversed) {
  if (u.size() != Nd) u.resize(Nd);
  const size_t link = 18 * sizeof(double);
  readSites(bin, lexicographicSites(), sizeof(double), 4 * 18, [&](const char* block, int site) {
    for (int mu = 0; mu < Nd; ++mu) {
      double* m = reinterpret_cast<double*>(&u[mu].elem(site));
      std::memcpy(m, block + mu * link, link);
      if (reversed) ZAMUtil::byte_swap(m, sizeof(double), 18);
    }
  });
}

int64_t fileBytes(const std::string& file) {
  int64_t size = -1;
  if (ZAM::Layout::primaryNode()) {
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) size = st.st_size;
  }
  ZAM::Internal::broadcast(size);
  return size;
}

void requireFileBytes(const std::string& who, const std::string& file, int64_t needed,
                      const std::string& what) {
  const int64_t size = fileBytes(file);
  if (size >= 0 && size < needed)
    ZAM::fatal(who, ": file ", file, " holds ", size, " bytes, fewer than the ", needed, " of ",
               what);
}

}  // namespace Veltra
