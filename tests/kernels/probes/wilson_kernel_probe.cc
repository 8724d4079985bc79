// Probe of the Wilson hopping-term kernel, one case per run:
//   --checksum write FILE | compare FILE
//       D of layout-independent random fields (both signs, both
//       checkerboards) on 4^3 x 8, reduced to one hash per site loop that
//       depends on every word of every site and on its global position but
//       not on the process grid; `write` stores the hashes, `compare`
//       prints "match" when they equal the stored ones. Run on one process
//       and then on others, it shows that the result is the same to the
//       last bit on every grid.
//   --init-twice, --bad-extent, --bad-wrap, --odd-lattice, --not-started,
//   --bad-board: the kernel's fatal conditions.
// Prints "probe done" at a normal end.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wilson_kernel_test_util.h"
#include "kiv.h"

using namespace ZAM;

namespace {

uint64_t mix(uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}

// Exclusive-or over all sites of a hash of the site's global index and words.
unsigned long hashField(const LatticeFermion& f, unsigned long salt) {
  const multi1d<int>& L = Layout::lattSize();
  unsigned long acc = 0;
  for (int k = 0; k < Layout::sitesOnNode(); ++k) {
    int c[Nd];
    Layout::siteCoordsOf(Layout::nodeNumber(), k, c);
    const uint64_t g = c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * static_cast<uint64_t>(c[3])));
    uint64_t h = mix(g + 0x9e3779b97f4a7c15ULL * (salt + 1));
    const double* w = reinterpret_cast<const double*>(&f.elem(k));
    for (int i = 0; i < 24; ++i) {
      uint64_t bits;
      std::memcpy(&bits, w + i, sizeof bits);
      h = mix(h ^ bits);
    }
    acc ^= h;
  }
  if (KIV_xor_ulong(&acc) != 0) fatal("probe: the exclusive-or over the nodes failed");
  return acc;
}

std::string checksums() {
  multi1d<LatticeColorMatrix> u(Nd);
  for (int mu = 0; mu < Nd; ++mu) gaussian(u[mu]);
  LatticeFermion psi;
  gaussian(psi);
  const std::vector<double> links = kerneltest::packTransposed(u);
  WilsonArg arg = kerneltest::layoutArg();
  wfm_vec_init(&arg);
  const int64_t half = Layout::sitesOnNode() / 2;
  std::ostringstream out;
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512}) {
    if (!wfm_path_available(path)) continue;
    wfm_set_path(path);
    unsigned long h = 0;
    for (int dag = 0; dag < 2; ++dag) {
      LatticeFermion chi = zero;
      double* c = reinterpret_cast<double*>(chi.getF());
      const double* p = reinterpret_cast<const double*>(psi.getF());
      wfm_dslash(c, links.data(), p + 24 * half, 1, dag);
      wfm_dslash(c + 24 * half, links.data(), p, 0, dag);
      h ^= hashField(chi, static_cast<unsigned long>(dag));
    }
    out << wfm_path_name(path) << " " << std::hex << h << "\n";
  }
  wfm_vec_end(&arg);
  return out.str();
}

void checksumCase(const std::string& mode, const std::string& file) {
  kerneltest::makeLattice(4);
  const std::string sums = checksums();
  int ok = 1;
  if (Layout::primaryNode()) {
    if (mode == "write") {
      std::ofstream f(file);
      f << sums;
      f.close();
      if (!f) ok = 0;
    } else {
      std::ifstream f(file);
      std::stringstream stored;
      stored << f.rdbuf();
      ok = f && stored.str() == sums ? 1 : 0;
      if (!ok) std::printf("stored:\n%scomputed:\n%s", stored.str().c_str(), sums.c_str());
    }
  }
  if (KIV_broadcast(&ok, sizeof ok) != 0) fatal("probe: broadcast failed");
  if (!ok) fatal("probe: checksums ", mode == "write" ? "not written" : "differ");
  if (mode == "compare") ZARIR::cout << "match" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "--checksum" && argc > 3) {
    checksumCase(argv[2], argv[3]);
  } else if (what == "--odd-lattice") {
    kerneltest::makeLattice(3);
    WilsonArg a = kerneltest::layoutArg();
    wfm_vec_init(&a);
  } else {
    kerneltest::makeLattice(4);
    WilsonArg a = kerneltest::layoutArg();
    std::vector<double> field(static_cast<size_t>(Layout::sitesOnNode()) * 144, 0.0);
    if (what == "--init-twice") {
      wfm_vec_init(&a);
      wfm_vec_init(&a);
    } else if (what == "--bad-extent") {
      a.nodeExtent[1] += 2;
      wfm_vec_init(&a);
    } else if (what == "--bad-wrap") {
      a.wrapOnNode[2] = 1 - a.wrapOnNode[2];
      wfm_vec_init(&a);
    } else if (what == "--not-started") {
      wfm_dslash(field.data(), field.data(), field.data(), 0, 0);
    } else if (what == "--bad-board") {
      wfm_vec_init(&a);
      wfm_dslash(field.data(), field.data(), field.data(), 2, 0);
    } else {
      fatal("probe: unknown case ", what);
    }
  }
  ZARIR::cout << "probe done" << std::endl;
  ZAM_finalize();
  return 0;
}
