// The source fillers, the noise and the diluted Z(N) source on a 4^3 x 8
// lattice, on 1 and 4 processes: unit vectors at a site and on a slice,
// Z(2) and Z(N) noise against the rule applied to the generator's numbers,
// and the dilution pieces of one noise field (their partition, the masks,
// the seed of their own, the run's generator left as it was).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/veltra_constants.h"
#include "meas/sources/dilutezN_source_const.h"
#include "meas/sources/source_fillers.h"
#include "quark_test_util.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeColorVector;
using ZAM::LatticeFermion;
using ZAM::LatticeReal;
using ZAM::LatticeStaggeredFermion;

namespace {

// Each test starts with the 4^3 x 8 lattice, the diluted source registered under its SourceType
// and the run's generator at one fixed state. Reseeding here makes the noise independent of the
// tests that ran before; tests that compare noise with draws of their own save and rewind the
// state themselves.
class SourceFillers : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureLayout(4, 4, 4, 8);
    Veltra::DiluteZNQuarkSourceConstEnv::registerAll();
    ZAM::Seed s;
    s = 11;
    ZAM::RNG::setrn(s);
  }
};

ZAM::multi1d<int> coord(int x, int y, int z, int t) {
  ZAM::multi1d<int> c(4);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  c[3] = t;
  return c;
}
std::vector<int> vec(const ZAM::multi1d<int>& c) { return {c[0], c[1], c[2], c[3]}; }

// Site, then spin, then colour: in everyWord the real part of component (s, c) of a fermion is
// word 2 * (3 * s + c), the imaginary part the word after it.
std::complex<double> comp(const LatticeFermion& f, int i, int s, int c) {
  const auto& z = f.elem(i).elem(s).elem(c);
  return {z.real(), z.imag()};
}

// ---- srcfil and walfil ---------------------------------------------------------------------

TEST_F(SourceFillers, SrcfilSetsOneSiteAndLeavesTheRest) {
  const ZAM::multi1d<int> x0 = coord(3, 1, 2, 6);
  LatticeColorVector v = ZAM::zero;
  Veltra::srcfil(v, x0, 1);
  Veltra::srcfil(v, x0, 2);  // the second colour replaces the first
  EXPECT_DOUBLE_EQ(norm2Of(v), 1.0);
  // Word 4 is the real part of colour 2 (2 * 2 + 0). Word 2, the real part of colour 1 set by the
  // first call, has to be back at zero.
  EXPECT_TRUE(everyWord(v, [&](const std::vector<int>& x, int k, double w) {
    return w == (x == vec(x0) && k == 4 ? 1.0 : 0.0);
  }));

  // Starting from random values shows what the call clears: at x0 the other eleven components must
  // become zero, while the other sites must keep their old bits.
  LatticeFermion f = randomField<LatticeFermion>(1);
  const LatticeFermion before(f);
  Veltra::srcfil(f, x0, 0, 3);
  EXPECT_TRUE(maxOverSites([&](int i) {
                if (atSite(i, vec(x0))) {
                  for (int s = 0; s < 4; ++s)
                    for (int c = 0; c < 3; ++c)
                      if (comp(f, i, s, c) != std::complex<double>(s == 3 && c == 0 ? 1 : 0, 0))
                        return 1.0;
                  return 0.0;
                }
                return std::memcmp(&f.elem(i), &before.elem(i), sizeof(f.elem(i))) == 0 ? 0.0 : 1.0;
              }) == 0.0);

  LatticeStaggeredFermion st = ZAM::zero;
  Veltra::srcfil(st, x0, 2);
  EXPECT_DOUBLE_EQ(norm2Of(st), 1.0);
}

TEST_F(SourceFillers, WalfilFillsOneSliceAndClearsTheRest) {
  // Slice 2 exists in each direction, since the extents are 4, 4, 4 and 8. The norm counts one
  // unit entry per site of the slice: 512 / 4 = 128 for a spatial direction, 512 / 8 = 64 for
  // direction 3. The entry, colour 1 of spin 2, has its real part in word 14.
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    LatticeFermion f = randomField<LatticeFermion>(2);  // overwritten everywhere
    Veltra::walfil(f, 2, mu, 1, 2);
    EXPECT_DOUBLE_EQ(norm2Of(f), ZAM::Layout::vol() / ZAM::Layout::lattSize()[mu]) << mu;
    EXPECT_TRUE(everyWord(f, [&](const std::vector<int>& x, int k, double w) {
      return w == (x[mu] == 2 && k == 2 * (3 * 2 + 1) ? 1.0 : 0.0);
    })) << mu;
  }
  LatticeFermion f = randomField<LatticeFermion>(3);
  // Coordinates in direction 3 end at 7, so slice 8 matches no site and the random field must be
  // cleared altogether.
  Veltra::walfil(f, 8, 3, 0, 0);
  EXPECT_EQ(norm2Of(f), 0.0);
}

// ---- noise ---------------------------------------------------------------------------------

// The generator's next whole-lattice draw.
LatticeReal draw() {
  LatticeReal r;
  ZAM::random(r);
  return r;
}
double at(const LatticeReal& r, int i) { return r.elem(i).elem().elem().elem(); }

// Each component (+-1 +- i) by the rule, the real part from the first and
// the imaginary part from the second of two draws, spin by spin and colour
// within spin; site norm^2 24.
TEST_F(SourceFillers, Z2NoiseFollowsTheRuleFromTwoDrawsPerComponent) {
  ZAM::Seed start;
  ZAM::RNG::savern(start);
  LatticeFermion f;
  Veltra::z2_src(f);
  ZAM::Seed after;
  ZAM::RNG::savern(after);
  ZAM::RNG::setrn(start);
  double worst = 0.0;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) {
      // The initialisers of one declaration run from left to right, so re is the earlier draw.
      // Swapping them, or the spin and colour loops, would pair the numbers with other components.
      const LatticeReal re = draw(), im = draw();
      worst = std::max(worst, maxOverSites([&](int i) {
                         // For example, draws of 0.7 and 0.2 give 1 - i; a draw of exactly 0.5
                         // counts as -1.
                         const std::complex<double> want(at(re, i) > 0.5 ? 1 : -1,
                                                         at(im, i) > 0.5 ? 1 : -1);
                         return comp(f, i, s, c) == want ? 0.0 : 1.0;
                       }));
    }
  EXPECT_EQ(worst, 0.0);
  ZAM::Seed now;
  ZAM::RNG::savern(now);
  EXPECT_TRUE(ZAM::toBool(now == after));  // 24 draws
  EXPECT_LE(maxOverSites([&](int i) { return std::fabs(siteNorm2(f, i) - 24.0); }), 0.0);

  LatticeStaggeredFermion st;
  Veltra::z2_src(st);
  EXPECT_DOUBLE_EQ(norm2Of(st), 6.0 * ZAM::Layout::vol());
}

TEST_F(SourceFillers, Z2SliceIsTheWholeNoiseOnItsSlice) {
  ZAM::Seed start;
  ZAM::RNG::savern(start);
  LatticeFermion whole, slice;
  Veltra::z2_src(whole);
  ZAM::RNG::setrn(start);
  // Both calls start from the same state. Bit equality on the slice requires the number at a site
  // to be the one the whole-lattice fill puts there, not one drawn for the slice alone.
  Veltra::z2_src(slice, 5, 3);
  EXPECT_TRUE(maxOverSites([&](int i) {
                if (coordsOf(i)[3] == 5)
                  return std::memcmp(&slice.elem(i), &whole.elem(i), sizeof(slice.elem(i))) == 0
                             ? 0.0
                             : 1.0;
                return siteNorm2(slice, i) == 0.0 ? 0.0 : 1.0;
              }) == 0.0);
}

// exp(2 pi i floor(N r) / N) from one draw per component; N = 1 gives 1
// exactly, N = 2 real +-1, N = 4 the values 1, i, -1, -i.
TEST_F(SourceFillers, ZNNoiseTakesTheNthRootsOfUnity) {
  for (int N : {1, 2, 3, 4}) {
    ZAM::Seed start;
    ZAM::RNG::savern(start);
    LatticeFermion f;
    Veltra::zN_src(f, N);
    ZAM::RNG::setrn(start);
    double worst = 0.0;
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) {
        const LatticeReal r = draw();
        worst = std::max(worst, maxOverSites([&](int i) {
                           // k is the number of the part of the unit interval, cut into N equal
                           // parts, in which the draw lies. With N = 4 a draw of 0.6 gives
                           // floor(2.4) = 2 and so the root exp(i pi) = -1.
                           const double k = std::floor(N * at(r, i));
                           const std::complex<double> z = comp(f, i, s, c);
                           const std::complex<double> want = std::polar(1.0, Veltra::twopi * k / N);
                           double d = std::abs(z - want);
                           // A distance of 1 is far above the final bound, so it serves as a
                           // failure mark: N = 1 allows no rounding at all, N = 2 none in the real
                           // part.
                           if (N == 1 && z != std::complex<double>(1, 0)) d = 1;
                           if (N == 2 && std::fabs(z.real()) != 1.0) d = 1;
                           // want carries the rounding of std::polar, so the result is also
                           // measured against the nearest of the four exact roots; the larger
                           // distance counts.
                           if (N == 4) {
                             double best = 1;
                             for (std::complex<double> w :
                                  {std::complex<double>(1, 0), {0, 1}, {-1, 0}, {0, -1}})
                               best = std::min(best, std::abs(z - w));
                             d = std::max(d, best);
                           }
                           return d;
                         }));
      }
    EXPECT_LE(worst, 1e-15) << N;
  }
}

// ---- diluted Z(N) --------------------------------------------------------------------------

std::string dilute(const std::string& masks, int N = 4, int j_decay = 3, int t = 5) {
  return "<Source><version>1</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType>"
         "<ran_seed><Seed><elem>17</elem><elem>3</elem><elem>5</elem><elem>1</elem></Seed>"
         "</ran_seed><N>" +
         std::to_string(N) + "</N><j_decay>" + std::to_string(j_decay) + "</j_decay><t_source>" +
         std::to_string(t) + "</t_source>" + masks + "</Source>";
}
std::string masks(const std::string& size, const std::vector<std::string>& entries,
                  const std::string& colors = "0 1 2", const std::string& spins = "0 1 2 3") {
  // An entry holds one offset per direction other than j_decay: with size 2 2 2 the entry 1 0 1
  // keeps the sites whose coordinates leave 1, 0 and 1 modulo 2.
  std::string e;
  for (const std::string& x : entries) e += "<elem>" + x + "</elem>";
  return "<spatial_mask_size>" + size + "</spatial_mask_size><spatial_mask>" + e +
         "</spatial_mask><color_mask>" + colors + "</color_mask><spin_mask>" + spins +
         "</spin_mask>";
}
LatticeFermion diluted(const std::string& text) {
  return (*Veltra::createFromGroup<Veltra::TheFermSourceConstructionFactory>(
      groupOf(text, "Source", "SourceType"), "/Source"))(unitGauge());
}
// The undiluted noise of the seed of dilute().
LatticeFermion noiseOfTheSeed(int N) {
  ZAM::Seed saved, s;
  ZAM::RNG::savern(saved);
  std::istringstream is(dilute(masks("1 1 1", {"0 0 0"})));
  ZAM::XMLReader xml(is);
  ZAM::read(xml, "/Source/ran_seed", s);
  ZAM::RNG::setrn(s);
  LatticeFermion eta;
  Veltra::zN_src(eta, N);
  // Gives the caller its generator state back, so that calling this does not shift later draws.
  ZAM::RNG::setrn(saved);
  return eta;
}

TEST_F(SourceFillers, UndilutedSliceIsTheNoiseOfTheSeedOnTheSlice) {
  const LatticeFermion eta = noiseOfTheSeed(4);
  const LatticeFermion src = diluted(dilute(masks("1 1 1", {"0 0 0"})));
  EXPECT_TRUE(maxOverSites([&](int i) {
                if (coordsOf(i)[3] == 5)
                  return std::memcmp(&src.elem(i), &eta.elem(i), sizeof(src.elem(i))) == 0 ? 0.0
                                                                                           : 1.0;
                return siteNorm2(src, i) == 0.0 ? 0.0 : 1.0;
              }) == 0.0);
}

// The eight pieces of periods 2 2 2 are disjoint and add up to the slice;
// each holds only the sites of its offsets.
TEST_F(SourceFillers, SpatialPiecesPartitionTheSlice) {
  const LatticeFermion whole = diluted(dilute(masks("1 1 1", {"0 0 0"})));
  LatticeFermion sum = ZAM::zero;
  double overlap = 0.0;
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c) {
        const std::string e = std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
        const LatticeFermion piece = diluted(dilute(masks("2 2 2", {e})));
        // |S|^2 + |P|^2 - |S + P|^2 equals -2 Re(S, P), which vanishes when the piece shares no
        // site with the sum so far. It has to be taken before the piece is added to sum.
        overlap += toDouble(ZAM::norm2(sum)) + toDouble(ZAM::norm2(piece)) -
                   toDouble(ZAM::norm2(LatticeFermion(sum + piece)));
        EXPECT_TRUE(everyWord(piece, [&](const std::vector<int>& x, int, double w) {
          return w == 0.0 || (x[0] % 2 == a && x[1] % 2 == b && x[2] % 2 == c && x[3] == 5);
        })) << e;
        sum += piece;
      }
  EXPECT_LE(std::fabs(overlap), 1e-9);
  // Each component on the slice is one nonzero number plus zeros, which adds without rounding, so
  // the bits can be compared.
  EXPECT_TRUE(sameBitsField(sum, whole));
}

// Spins and colours: only the listed ones stay; an empty list gives zero.
// With j_decay 1 the spatial directions are 0, 2 and 3.
TEST_F(SourceFillers, SpinColourMasksAndTheDirectionsOtherThanJDecay) {
  const LatticeFermion eta = noiseOfTheSeed(3);
  const LatticeFermion src = diluted(dilute(masks("2 1 4", {"1 0 3"}, "2 0", "1"), 3, 1, 2));
  EXPECT_TRUE(maxOverSites([&](int i) {
                const std::vector<int> x = coordsOf(i);
                // Offsets 1 0 3 go with periods 2 1 4 in directions 0, 2 and 3: x[0] is 1 or 3,
                // x[2] is free, x[3] is 3 or 7. With x[1] = 2 this leaves 2 * 4 * 2 = 16 sites.
                const bool site = x[1] == 2 && x[0] % 2 == 1 && x[3] % 4 == 3;
                for (int s = 0; s < 4; ++s)
                  for (int c = 0; c < 3; ++c) {
                    const bool kept = site && s == 1 && c != 1;
                    if (comp(src, i, s, c) != (kept ? comp(eta, i, s, c) : 0.0)) return 1.0;
                  }
                return 0.0;
              }) == 0.0);
  EXPECT_GT(norm2Of(src), 0.0);
  EXPECT_EQ(norm2Of(diluted(dilute(masks("1 1 1", {"0 0 0"}, "", "0 1")))), 0.0);
}

// The run's generator is left as it was, and two sources of one record
// are the same.
TEST_F(SourceFillers, DilutedSourceLeavesTheRunsGeneratorAlone) {
  ZAM::Seed start;
  ZAM::RNG::savern(start);
  const LatticeReal plain = draw();
  ZAM::RNG::setrn(start);
  const std::string text = dilute(masks("2 2 1", {"0 1 0", "1 1 0"}));
  const LatticeFermion a = diluted(text);
  // This draw equals plain only if making a left the generator's state unchanged. It also moves
  // the state on by one draw, so b is made from another state than a, and their equality shows
  // that the seed in the record alone decides the noise.
  const LatticeReal after = draw();
  const LatticeFermion b = diluted(text);
  EXPECT_TRUE(sameBitsField(after, plain));
  EXPECT_TRUE(sameBitsField(a, b));
}

TEST_F(SourceFillers, DilutedParamsReadEveryElement) {
  // N, j_decay, t_source and the lists differ from the defaults of dilute() and masks(), so the
  // values checked below have to come from this record.
  std::istringstream is(dilute(masks("2 2 1", {"0 1 0", "1 1 0"}, "1", "0 3"), 5, 2, 7));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::DiluteZNQuarkSourceConstEnv::Params>(xml, "/Source");
  EXPECT_EQ(p.N, 5);
  EXPECT_EQ(p.j_decay, 2);
  EXPECT_EQ(p.t_source, 7);
  EXPECT_EQ(p.spatial_mask_size[0], 2);
  EXPECT_EQ(p.spatial_mask_size[2], 1);
  EXPECT_EQ(p.spatial_mask.size(), 2);
  EXPECT_EQ(p.spatial_mask[1][0], 1);
  EXPECT_EQ(p.spatial_mask[1][1], 1);
  EXPECT_EQ(p.color_mask.size(), 1);
  EXPECT_EQ(p.spin_mask[1], 3);
  EXPECT_EQ(p.ran_seed.elem().elem().elem(0).elem(), 17);
  EXPECT_EQ(p.ran_seed.elem().elem().elem(3).elem(), 1);
}

}  // namespace
