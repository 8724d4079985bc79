// Whole-field and one-site transfer of lattice fields between the nodes and
// the primary node's binary files (see zam_fieldio.h).
//
// FieldIO::lexicographicRuns / maxRunSites / runSiteIndices
//     cut the lexicographic site order into runs of whole rows of one owner;
//     the NERSC gauge files move their data with the same runs.
// writeOLattice / readOLattice
//     one buffer of at most one run; per run one message between the owner
//     and the primary node and one write or read of the file.
#include "zam_fieldio.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "zam_binaryio_words.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace ZAM {

namespace FieldIO {

namespace {

// Coordinates of global lexicographic site s.
void lexCoords(int s, int* c) {
  const multi1d<int>& L = Layout::lattSize();
  // Direction 0 runs fastest: each step takes the remainder and divides it out. On a 4x4x4x8
  // lattice, site 21 gives 21 % 4 = 1, then 5 % 4 = 1, then 1 % 4 = 1, then 0: (1,1,1,0).
  for (int i = 0; i < Nd; ++i) {
    c[i] = s % L[i];
    s /= L[i];
  }
}

int ownerOf(int s) {
  int c[Nd];
  lexCoords(s, c);
  return Layout::nodeNumberOf(c);
}

}  // namespace

size_t maxRunSites(size_t siteBytes) {
  const size_t X = static_cast<size_t>(Layout::subgridLattSize()[0]);
  const size_t rowBytes = BinaryWords::byteCount("FieldIO", siteBytes, X);
  // At least one row even when a single row exceeds kRunBytes; the zero test also keeps empty
  // sites from dividing by zero. Rows a third of kRunBytes long give 3 rows per run.
  const size_t rows = rowBytes == 0 || rowBytes >= kRunBytes ? 1 : kRunBytes / rowBytes;
  const size_t vol = static_cast<size_t>(Layout::vol());
  const size_t sites = rows * X;
  return sites < vol ? sites : vol;
}

// Built from layout values and siteBytes, not from the calling node's number. The transfer loops
// rely on this: the nodes must walk the same runs in the same order for their messages to pair up.
std::vector<Run> lexicographicRuns(size_t siteBytes) {
  const int X = Layout::subgridLattSize()[0];
  const int vol = Layout::vol();
  const int maxSites = static_cast<int>(maxRunSites(siteBytes));
  std::vector<Run> runs;
  for (int s = 0; s < vol;) {
    // s stays a multiple of the subgrid width X, so the first row lies within one subgrid. With
    // lattice width 8 and X = 4 split over two nodes, sites 0..3 and 4..7 become separate runs.
    Run r{ownerOf(s), s, X};
    // The volume test comes first, so ownerOf is not asked about a site past the lattice end. The
    // maxSites test keeps a run within the callers' buffers.
    while (r.first + r.count < vol && r.count + X <= maxSites &&
           ownerOf(r.first + r.count) == r.owner)
      r.count += X;
    runs.push_back(r);
    s += r.count;
  }
  return runs;
}

void runSiteIndices(const Run& run, std::vector<int>& index) {
  index.resize(static_cast<size_t>(run.count));
  const int X = Layout::subgridLattSize()[0];
  int c[Nd];
  for (int k = 0; k < run.count; k += X) {
    // A row: coordinates 1..3 fixed, direction 0 running through X sites.
    lexCoords(run.first + k, c);
    // Stepping c[0] spares a full decomposition per site; lexCoords resets it for the next row.
    for (int i = 0; i < X; ++i, ++c[0])
      index[static_cast<size_t>(k + i)] = Layout::linearSiteIndexOf(c);
  }
}

}  // namespace FieldIO

namespace fieldio_detail {
// Works on raw bytes, so a stored 2 becomes 1 before the value is used as a bool.
void normaliseBools(char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != 0) bytes[i] = 1;
}
}  // namespace fieldio_detail

namespace {

// A failed allocation returns null and ends the job with the given message instead of throwing.
// The bytes are uninitialised.
std::unique_ptr<char[]> allocate(size_t n, const char* failure) {
  std::unique_ptr<char[]> p(new (std::nothrow) char[n > 0 ? n : 1]);
  if (!p) ZAM_error_exit("%s", failure);
  return p;
}

}  // namespace

// The nodes must call this together: the owner packs a run in file order, routes it to node 0, and
// the primary node writes it before the next run reuses the buffer.
void writeOLattice(BinaryWriter& bin, const char* output, size_t size, size_t nmemb) {
  const size_t m = BinaryWords::byteCount("writeOLattice", size, nmemb);
  const size_t maxSites = FieldIO::maxRunSites(m);
  std::unique_ptr<char[]> buf = allocate(BinaryWords::byteCount("writeOLattice", m, maxSites),
                                         "Unable to allocate recv_buf\n");
  const int me = Layout::nodeNumber();
  std::vector<int> index;
  int token = 0;  // the clear-to-send message; its value does not matter
  // Starts at node 0, whose leading runs need no signal. Owners 0, 1, 1, 0 cause a signal before
  // the second run and the fourth.
  int previous = 0;
  for (const FieldIO::Run& run : FieldIO::lexicographicRuns(m)) {
    if (run.owner != previous) {
      Internal::clearToSend(&token, sizeof token, run.owner);
      previous = run.owner;
    }
    const size_t n = static_cast<size_t>(run.count);
    if (me == run.owner) {
      FieldIO::runSiteIndices(run, index);
      for (size_t i = 0; i < n; ++i)
        std::memcpy(buf.get() + i * m, output + static_cast<size_t>(index[i]) * m, m);
    }
    if (run.owner != 0) Internal::route(buf.get(), run.owner, 0, n * m);
    // Counts words, not bytes, because writeArray reverses bytes within each word of the given
    // size. On other nodes it returns at once.
    bin.writeArray(buf.get(), size, nmemb * n);
  }
}

void readOLattice(BinaryReader& bin, char* input, size_t size, size_t nmemb) {
  const size_t m = BinaryWords::byteCount("readOLattice", size, nmemb);
  const size_t maxSites = FieldIO::maxRunSites(m);
  std::unique_ptr<char[]> buf = allocate(BinaryWords::byteCount("readOLattice", m, maxSites),
                                         "Unable to allocate recvbuf\n");
  const int me = Layout::nodeNumber();
  std::vector<int> index;
  for (const FieldIO::Run& run : FieldIO::lexicographicRuns(m)) {
    const size_t n = static_cast<size_t>(run.count);
    // Must precede the route, which sends what this read left in the buffer. A short read ends the
    // job here, before any of that run is passed on.
    bin.readArrayPrimaryNode(buf.get(), size, nmemb * n);
    if (run.owner != 0) Internal::route(buf.get(), 0, run.owner, n * m);
    if (me == run.owner) {
      FieldIO::runSiteIndices(run, index);
      // Scatters from file order into the owner's local site order, the inverse of the packing in
      // writeOLattice.
      for (size_t i = 0; i < n; ++i)
        std::memcpy(input + static_cast<size_t>(index[i]) * m, buf.get() + i * m, m);
    }
  }
}

void writeOLattice(BinaryWriter& bin, const char* output, size_t size, size_t nmemb,
                   const multi1d<int>& coord) {
  const size_t m = BinaryWords::byteCount("writeOLattice", size, nmemb);
  std::unique_ptr<char[]> buf = allocate(m, "Unable to allocate recvbuf\n");
  const int owner = Layout::nodeNumber(coord);
  int token = 0;
  // Sent for whichever node owns the site, node 0 included, since there is no earlier run to
  // compare with.
  Internal::clearToSend(&token, sizeof token, owner);
  if (Layout::nodeNumber() == owner)
    std::memcpy(buf.get(), output + static_cast<size_t>(Layout::linearSiteIndex(coord)) * m, m);
  if (owner != 0) Internal::route(buf.get(), owner, 0, m);
  bin.writeArray(buf.get(), size, nmemb);
}

void readOLattice(BinaryReader& bin, char* input, size_t size, size_t nmemb,
                  const multi1d<int>& coord) {
  const size_t m = BinaryWords::byteCount("readOLattice", size, nmemb);
  std::unique_ptr<char[]> buf = allocate(m, "Unable to allocate recv_buf\n");
  const int owner = Layout::nodeNumber(coord);
  bin.readArrayPrimaryNode(buf.get(), size, nmemb);
  if (owner != 0) Internal::route(buf.get(), 0, owner, m);
  // Only the owner's field changes; elsewhere input is left untouched.
  if (Layout::nodeNumber() == owner)
    std::memcpy(input + static_cast<size_t>(Layout::linearSiteIndex(coord)) * m, buf.get(), m);
}

}  // namespace ZAM
