// Whole-field and one-site transfer of lattice fields (OLattice) between
// the nodes and a binary file of the primary node.
//
// On disk a whole field is Layout::vol() site values in global
// lexicographic order (site s has the coordinates crtesn(s, lattSize()),
// direction 0 fastest), each value its words big-endian, with no header,
// size or separator; the stream's running CRC-32 covers the bytes. The
// bytes do not depend on the number of nodes or on how the lattice is cut.
// A site value is nmemb words of `size` bytes, gap-free in the site array
// of every node (site i at byte i * size * nmemb).
//
// writeOLattice(bin, data, size, nmemb)
//     Every node passes its own site array. The lattice is walked in runs
//     of whole rows (a row: the sub-grid extent in direction 0 of
//     consecutive sites, always on one node) held by one node; the owner
//     packs a run, routes it to the primary node (Internal::route), which
//     writes it with one writeArray. Before the first run of a new owner
//     the primary node gives that owner a clear-to-send token
//     (Internal::clearToSend), so only one node at a time sends.
// readOLattice(bin, data, size, nmemb)
//     The reverse: the primary node reads a run (readArrayPrimaryNode) and
//     routes it to its owner, which stores it in its site array.
// writeOLattice / readOLattice with coordinates `coord` (4 entries)
//     One site value at the stream's current position: written from, or
//     read into, the node that holds the site; other sites are untouched.
//
// read(bin, field), write(bin, field), read(bin, field, coord),
// write(bin, field, coord): the same for an OLattice of any site type,
// the word being the site type's innermost real (double 8 bytes, float 4,
// int 4, bool 1; a stored bool byte other than 0 is true).
//
// All of these are collective: every node calls them together with the
// same sizes and coordinates. Failures are fatal (ZAM_error_exit): a buffer
// that cannot be allocated ("Unable to allocate recv_buf" or "Unable to
// allocate recvbuf"), a site value whose byte count overflows, coordinates
// outside the lattice, and everything the binary streams treat as fatal (a
// short read, a failed write, each naming the file).
#ifndef ZAM_FIELDIO_H
#define ZAM_FIELDIO_H

#include <cstddef>
#include <type_traits>
#include <vector>

#include "zam_binaryio.h"
#include "zam_fileio_scalar.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_outer.h"

namespace ZAM {

void writeOLattice(BinaryWriter& bin, const char* output, size_t size, size_t nmemb);
void writeOLattice(BinaryWriter& bin, const char* output, size_t size, size_t nmemb,
                   const multi1d<int>& coord);
void readOLattice(BinaryReader& bin, char* input, size_t size, size_t nmemb);
void readOLattice(BinaryReader& bin, char* input, size_t size, size_t nmemb,
                  const multi1d<int>& coord);

namespace FieldIO {

// A run of the global lexicographic order: `count` consecutive sites from
// site `first`, whole rows, all held by node `owner`.
struct Run {
  int owner;
  int first;
  int count;
};

// The lattice cut into runs of whole rows of one owner, in lexicographic
// order. A run holds at most max(one row, maxBytes / siteBytes) sites, so
// that a buffer of maxRunSites(siteBytes) sites takes any run. The same on
// every node; no communication.
std::vector<Run> lexicographicRuns(size_t siteBytes);
size_t maxRunSites(size_t siteBytes);
// The byte size of runs that lexicographicRuns aims at.
constexpr size_t kRunBytes = size_t(1) << 20;

// The linear site indices, on its owner, of the sites of a run, in order.
void runSiteIndices(const Run& run, std::vector<int>& index);

}  // namespace FieldIO

namespace fieldio_detail {
// A bool site array read from a file: every byte other than 0 becomes 1,
// so no bool holds another value.
void normaliseBools(char* bytes, size_t n);
}  // namespace fieldio_detail

template <class T>
void write(BinaryWriter& bin, const OLattice<T>& d) {
  typedef fileio_detail::SiteWords<T> S;
  writeOLattice(bin, reinterpret_cast<const char*>(d.getF()), sizeof(typename S::Word), S::count);
}

template <class T>
void write(BinaryWriter& bin, const OLattice<T>& d, const multi1d<int>& coord) {
  typedef fileio_detail::SiteWords<T> S;
  writeOLattice(bin, reinterpret_cast<const char*>(d.getF()), sizeof(typename S::Word), S::count,
                coord);
}

template <class T>
void read(BinaryReader& bin, OLattice<T>& d) {
  typedef fileio_detail::SiteWords<T> S;
  char* bytes = reinterpret_cast<char*>(d.getF());
  readOLattice(bin, bytes, sizeof(typename S::Word), S::count);
  if constexpr (std::is_same<typename S::Word, bool>::value)
    fieldio_detail::normaliseBools(bytes, sizeof(T) * static_cast<size_t>(Layout::sitesOnNode()));
}

template <class T>
void read(BinaryReader& bin, OLattice<T>& d, const multi1d<int>& coord) {
  typedef fileio_detail::SiteWords<T> S;
  char* bytes = reinterpret_cast<char*>(d.getF());
  readOLattice(bin, bytes, sizeof(typename S::Word), S::count, coord);
  if constexpr (std::is_same<typename S::Word, bool>::value)
    fieldio_detail::normaliseBools(bytes, sizeof(T) * static_cast<size_t>(Layout::sitesOnNode()));
}

}  // namespace ZAM

#endif
