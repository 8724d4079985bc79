// The asqtad hopping term's face exchange on an 8^3 x 16 lattice, run on one
// process and on machine grids that split directions into blocks four
// sites thick (the three-deep faces of a block's two sides overlap): three
// directions with two nodes each (one message each way), four nodes in a
// row (separate messages up and down) and two directions at once.
//
// The reference feeds every site loop the sixteen sources of each site
// taken from whole-field shifts, so no face is involved; the site pass with
// its exchanged faces must give each loop's bits exactly. The shifts do not
// depend on the grid, so neither does any loop's result.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../fermacts/asqtad_test_util.h"
#include "simd_paths.h"
#include "staggered_sites.h"

namespace {

using namespace asqtadtest;
namespace sd = staggered_detail;

struct AsqtadFaces : ::testing::Test {
  AsqtadFaces() { gaugetest::ensureLayout(8, 8, 8, 16); }
};

// The sixteen sources of every site from shifts of psi, in the term order
// of the site loops: entry 16 j + k is psi at site j + (term k's hop).
std::vector<double> shiftedSources(const SF& psi) {
  const int V = ZAM::Layout::sitesOnNode();
  std::vector<double> all(static_cast<size_t>(V) * sd::kTerms * sd::kSiteDoubles);
  for (int k = 0; k < sd::kTerms; ++k) {
    const int mu = (k % 8) / 2, hops = k % 2 ? 3 : 1, sign = k < 8 ? ZAM::FORWARD : ZAM::BACKWARD;
    SF t = psi;
    for (int h = 0; h < hops; ++h) t = ZAM::shift(t, sign, mu);
    for (int j = 0; j < V; ++j)
      std::memcpy(&all[(static_cast<size_t>(j) * sd::kTerms + k) * sd::kSiteDoubles],
                  gaugetest::wordsAt(t, j), sd::kSiteDoubles * sizeof(double));
  }
  return all;
}

TEST_F(AsqtadFaces, SitePassReadsTheSourcesOfTheShifts) {
  auto S = action(0.2, 0.85, -1);
  State state(S->createState(statestest::randomGauge(51)));
  const Veltra::Handle<Veltra::AsqtadConnectStateBase> asq = asqtadState(state);
  Veltra::ZAMStaggeredDslash D(asq);
  ASSERT_TRUE(D.usesStencil());

  const SF psi = randomFermion(52);
  const std::vector<double> sources = shiftedSources(psi);
  const int V = ZAM::Layout::sitesOnNode();
  std::vector<int> gather(static_cast<size_t>(V) * sd::kTerms);
  for (size_t e = 0; e < gather.size(); ++e) gather[e] = static_cast<int>(e);

  const sd::SiteLoops* loops[] = {&sd::portableLoops(), sd::avx2Loops(), sd::avx512Loops()};
  const int chosen = Veltra::staggeredGetPath();
  int checked = 0;
  for (int path : {simd_paths::kPortable, simd_paths::kAvx2, simd_paths::kAvx512}) {
    if (!Veltra::staggeredPathAvailable(path)) continue;
    ASSERT_EQ(Veltra::staggeredSetPath(path), 0);
    for (int cb = 0; cb < 2; ++cb)
      for (Veltra::PlusMinus isign : {Veltra::PLUS, Veltra::MINUS}) {
        const SF before = randomFermion(53);
        SF got = before, want = before;
        D.apply(got, psi, isign, cb);
        sd::Sweep w;
        w.out = gaugetest::wordsAt(want, 0);
        w.in = sources.data();
        w.links = asq->hoppingLinks();
        w.gather = gather.data();
        w.face = nullptr;
        w.sitesOnNode = V * sd::kTerms;
        w.negate = isign == Veltra::MINUS;
        const ZAM::multi1d<int>& sites = ZAM::rb[cb].siteTable();
        loops[path]->apply(w, &sites[0], sites.size());
        EXPECT_TRUE(gaugetest::sameBitsField(got, want))
            << simd_paths::name(path) << " cb " << cb << " isign " << isign;
        ++checked;
      }
  }
  EXPECT_GE(checked, 4);
  EXPECT_EQ(Veltra::staggeredSetPath(chosen), 0);
}

}  // namespace
