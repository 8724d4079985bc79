// Site data of foreign file formats moved between a binary file of the
// primary node and the nodes that hold the sites, in the site order the
// format gives, a chunk of the file at a time.
//
// FileSiteOrder
//     the sites of a file in file order: file site n (0 <= n < count) lies
//     at the lattice coordinates coords(n, c). Built on every node (the
//     same order on every node; no communication); it keeps the node that
//     holds each file site and, for the calling node, the linear indices
//     of its own sites in file order. Coordinates outside the lattice end
//     the job (Layout).
//   lexicographicSites()   the lattice in lexicographic order, coordinate 0
//                          fastest: n = x0 + L0 (x1 + L1 (x2 + L2 x3)).
//   checkerboardSites(extents, fold)
//                          the even-odd order of the YONT formats over a
//                          lattice of the given extents (extent 0 even): n
//                          = cb V/2 + k, cb = 0 for the sites whose
//                          coordinate sum is even; k split lexicographically
//                          over (L0/2, L1, L2, L3) into (h, x1, x2, x3) and
//                          x0 = 2h + ((x1 + x2 + x3 + cb) mod 2). fold, when
//                          given, then maps those coordinates into the
//                          layout's lattice (a time slab, a replica).
//
// readSites(bin, order, wordSize, siteWords, store)
//     collective: the file holds order.count() site blocks of siteWords
//     words of wordSize bytes, big-endian, at the stream's position. The
//     primary node reads a chunk of whole blocks (about kChunkBytes) at a
//     time and sends each other node that holds sites of the chunk one
//     message with its blocks; every node then calls store(block, linear)
//     for each of its sites in file order, block in host order. No node
//     holds more than two chunks besides its fields.
// writeSites(bin, order, wordSize, siteWords, load)
//     the reverse: each node fills its blocks with load(block, linear) and
//     sends them to the primary node, one message per chunk, after a
//     clear-to-send token; the primary node writes each chunk with one
//     write, big-endian.
// Failures are those of the binary streams and of the routing (fatal, with
// messages naming the file or the nodes); a buffer that cannot be
// allocated ends the job.
//
// readLexicographicLinks(bin, u, reversed)
//     collective: the links of MILC and CP-PACS files: at each site in
//     lexicographic order the four directions, each 18 eight-byte reals (the
//     3x3 matrix row by row, real part first), into u (resized to Nd). When
//     `reversed`, the file's numbers are little-endian and each is reversed
//     back on the node that holds it.
//
// fileBytes(file)
//     collective: the size in bytes of the primary node's file, on every
//     node; -1 when it cannot be told (not a regular file).
// requireFileBytes(who, file, needed, what)
//     collective: a file known to hold fewer than `needed` bytes ends the
//     job with "<who>: file <file> holds <n> bytes, fewer than the <needed>
//     of <what>".
#ifndef VELTRA_SITE_ORDER_IO_H
#define VELTRA_SITE_ORDER_IO_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zam_binaryio.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

class FileSiteOrder {
 public:
  FileSiteOrder(int count, const std::function<void(int, int*)>& coords);

  int count() const { return static_cast<int>(owner_.size()); }
  int owner(int n) const { return owner_[static_cast<size_t>(n)]; }
  const std::vector<int>& localSites() const { return local_; }

 private:
  std::vector<int> owner_;
  std::vector<int> local_;
};

FileSiteOrder lexicographicSites();
FileSiteOrder checkerboardSites(const ZAM::multi1d<int>& extents,
                                const std::function<void(int*)>& fold = nullptr);

constexpr size_t kChunkBytes = size_t(1) << 22;

void readSites(ZAM::BinaryReader& bin, const FileSiteOrder& order, size_t wordSize,
               size_t siteWords, const std::function<void(const char*, int)>& store);
void writeSites(ZAM::BinaryWriter& bin, const FileSiteOrder& order, size_t wordSize,
                size_t siteWords, const std::function<void(char*, int)>& load);

void readLexicographicLinks(ZAM::BinaryReader& bin, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                            bool reversed);

int64_t fileBytes(const std::string& file);
void requireFileBytes(const std::string& who, const std::string& file, int64_t needed,
                      const std::string& what);

}  // namespace Veltra

#endif
