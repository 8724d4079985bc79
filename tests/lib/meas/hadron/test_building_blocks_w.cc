// The building blocks on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - the path enumeration: 1 + 8 (7^L - 1) / 6 paths for L = 0..5, depth
//    first with the codes in the order 0..7, never straight back;
//  - the files read back independently (building_blocks_test_util.h): the
//    path blocks in the enumeration's order, one file per momentum or per
//    class of momenta, the footer fields, the CRC-32 of the bytes before it
//    (computed here) and the name cut or padded to 64 bytes;
//  - physics: with B = F and no insertion, the empty path's zero-momentum
//    trace of gamma 0 is the time-slice norm of F; every value is gauge
//    invariant (U, F and B transformed together);
//  - time reversal and translation move, relabel and negate exactly what
//    they should, against the file with both flags off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "building_blocks_test_util.h"
#include "hadron_test_util.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "smear_test_util.h"
#include "zam_stdio.h"

namespace {

using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;
using ZAM::multi1d;
using ZAM::multi2d;

struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

void allPaths(bool&, bool&, multi1d<unsigned short>&) {}

// f run with the timing lines it prints kept out of the test's output.
template <class F>
void quietly(F&& f) {
  smeartest::printed(f);
}

// Writes and extends only the paths that begin with code 0 or 5.
void pathsFrom0Or5(bool& write_path, bool& extend_path, multi1d<unsigned short>& path) {
  write_path = extend_path = path[0] == 0 || path[0] == 5;
}

class PathList : public Veltra::LinkPathWalker {
 public:
  void step(int, unsigned short) override { ++steps; }
  void write(const multi1d<unsigned short>& path) override {
    paths.emplace_back(&path[0], &path[0] + path.size());
  }
  std::vector<std::vector<int>> paths{{}};  // the empty path, written by the caller
  int steps = 0;
};

PathList enumerate(int L, Veltra::LinkPatternFunc pattern = allPaths) {
  PathList list;
  quietly([&] { Veltra::addLinks(static_cast<unsigned short>(L), pattern, list); });
  return list;
}

TEST(LinkPaths, CountsForOneToFiveLinks) {
  const int counts[] = {1, 9, 65, 457, 3201, 22409};
  for (int L = 0; L <= 5; ++L) {
    const PathList list = enumerate(L);
    EXPECT_EQ(static_cast<int>(list.paths.size()), counts[L]) << L;
    EXPECT_EQ(list.steps, counts[L] - 1);
  }
}

TEST(LinkPaths, DepthFirstInCodeOrderNeverStraightBack) {
  const PathList list = enumerate(2);
  const std::vector<std::vector<int>> head = {{},     {0},    {0, 0}, {0, 1}, {0, 2}, {0, 3},
                                              {0, 5}, {0, 6}, {0, 7}, {1},    {1, 0}, {1, 1},
                                              {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 7}, {2}};
  ASSERT_GE(list.paths.size(), head.size());
  for (size_t k = 0; k < head.size(); ++k) EXPECT_EQ(list.paths[k], head[k]) << k;
  for (const auto& p : list.paths)
    if (p.size() == 2) {
      EXPECT_NE((p[0] + 4) % 8, p[1]);
    }
}

TEST(LinkPaths, ThePatternPrunesPathsAndTheirExtensions) {
  const PathList list = enumerate(2, pathsFrom0Or5);
  EXPECT_EQ(list.paths.size(), 1u + 2 * 8);
  for (size_t k = 1; k < list.paths.size(); ++k)
    EXPECT_TRUE(list.paths[k][0] == 0 || list.paths[k][0] == 5);
}

// One call of BuildingBlocks on backward propagator B, its files named
// after the test, the process count and the canonical momentum.
struct BBCall {
  int L = 1;
  int mom2_max = 0;
  bool canonical = false;
  bool time_reverse = false, translate = false;
  int gamma = 0, flavor = 2, t_src = 3;
  std::string name = "NUCL_U_UNPOL";
  std::string tag;

  std::vector<std::string> call(const LatticePropagator& B, const LatticePropagator& F,
                                const multi1d<LatticeColorMatrix>& U) const {
    multi1d<int> origin(4);
    origin = 0;
    multi1d<int> offset(3);
    offset = 0;
    const Veltra::SftMom phases(mom2_max, origin, offset, false, 3);
    const Veltra::SftMom canon(mom2_max, origin, offset, canonical, 3);
    multi2d<std::string> names(1, canon.numMomenta());
    std::vector<std::string> files;
    for (int q = 0; q < canon.numMomenta(); ++q) {
      names(0, q) = "bbtest_" + tag + "_np" + std::to_string(ZAM::Layout::numNodes()) + "_" +
                    std::to_string(q) + ".bb";
      files.push_back(names(0, q));
    }
    multi1d<LatticePropagator> Bs(1);
    Bs[0] = B;
    multi1d<int> gammas(1), flavors(1), sink_mom(3);
    gammas[0] = gamma;
    flavors[0] = flavor;
    sink_mom[0] = 1;
    sink_mom[1] = -2;
    sink_mom[2] = 0;
    quietly([&] {
      Veltra::BuildingBlocks(Bs, F, U, gammas, flavors, static_cast<unsigned short>(L), allPaths,
                             phases, canon, names, 0, 7, static_cast<short>(t_src), name,
                             sink_mom, 3, time_reverse, translate);
    });
    return files;
  }
};

class BuildingBlocksFiles : public ::testing::Test, public Lattice48 {
 protected:
  bool primary() const { return ZAM::Layout::nodeNumber() == 0; }
  multi1d<LatticeColorMatrix> U = gaugetest::gaugeFrom(41, gaugetest::randomSU3);
  LatticePropagator F = hadrontest::randomProp(7);
  LatticePropagator B = hadrontest::randomProp(8);
};

TEST_F(BuildingBlocksFiles, LayoutFooterAndChecksum) {
  BBCall r;
  r.tag = "layout";
  r.mom2_max = 1;
  r.gamma = 8;
  const std::vector<std::string> files = r.call(B, F, U);
  ASSERT_EQ(files.size(), 7u);  // one file per momentum without averaging
  if (!primary()) return;
  const std::vector<std::vector<int>> order = {{}, {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}};
  for (const std::string& f : files) {
    const bbtest::BBFile b = bbtest::readBBFile(f, 8, 1);
    EXPECT_EQ(b.size, 9 * (2 + 16 * (6 + 8 * 8)) + 8 * 2 + 104u);
    EXPECT_EQ(b.paths, order);
    EXPECT_EQ(b.crc_stored, b.crc_computed);
    EXPECT_EQ(b.flavor, 2);
    EXPECT_EQ(b.zero0, 0);
    EXPECT_EQ(b.name, std::string("NUCL_U_UNPOL") + std::string(64 - 12, '\0'));
    EXPECT_EQ(b.gamma, 8);
    EXPECT_EQ(std::vector<int>(b.extents, b.extents + 4), (std::vector<int>{4, 4, 4, 8}));
    EXPECT_EQ(b.decay_dir, 3);
    EXPECT_EQ(b.t1, 0);
    EXPECT_EQ(b.t2, 7);
    EXPECT_EQ(b.links, 1);
    EXPECT_EQ(b.npaths, 9);
    EXPECT_EQ(b.nmom, 1);
    EXPECT_EQ(std::vector<int>(b.sink_mom, b.sink_mom + 3), (std::vector<int>{1, -2, 0}));
    EXPECT_EQ(b.zero1, 0);
    EXPECT_EQ(b.three, 3);
  }
  // Each file holds one of the seven momenta, in every record.
  std::set<std::vector<int>> moms;
  for (const std::string& f : files) {
    const bbtest::BBFile b = bbtest::readBBFile(f, 8, 1);
    const std::vector<int> m(b.records[0][0][0].mom, b.records[0][0][0].mom + 3);
    EXPECT_EQ(std::abs(m[0]) + std::abs(m[1]) + std::abs(m[2]) <= 1, true);
    for (const auto& path : b.records)
      for (const auto& gamma : path) EXPECT_EQ(std::vector<int>(gamma[0].mom, gamma[0].mom + 3), m);
    moms.insert(m);
  }
  EXPECT_EQ(moms.size(), 7u);
}

TEST_F(BuildingBlocksFiles, AveragingGathersAClassInOneFileAndLongNamesAreCut) {
  BBCall r;
  r.tag = "canon";
  r.L = 0;
  r.mom2_max = 1;
  r.canonical = true;
  r.name = std::string(70, 'x');
  const std::vector<std::string> files = r.call(B, F, U);
  ASSERT_EQ(files.size(), 2u);  // (0,0,0) and the class of (1,0,0)
  if (!primary()) return;
  const bbtest::BBFile zero = bbtest::readBBFile(files[0], 8, 1);
  const bbtest::BBFile one = bbtest::readBBFile(files[1], 8, 6);
  EXPECT_EQ(zero.npaths, 1);
  EXPECT_EQ(one.nmom, 6);
  EXPECT_EQ(one.crc_stored, one.crc_computed);
  EXPECT_EQ(one.name, std::string(64, 'x'));
  for (const bbtest::MomRecord& m : one.records[0][0])
    EXPECT_EQ(std::abs(m.mom[0]) + std::abs(m.mom[1]) + std::abs(m.mom[2]), 1);
}

// With B = F and gamma 0 inserted, the empty path's gamma-0 record at zero
// momentum is sum over the slice of tr F^dagger F, the time-slice norm.
TEST_F(BuildingBlocksFiles, EmptyPathOfFWithItselfIsTheTimeSliceNorm) {
  BBCall r;
  r.tag = "norm";
  r.L = 0;
  const std::vector<std::string> files = r.call(F, F, U);
  const multi1d<ZAM::Real> norms = Veltra::timeSliceNorms(F, 3);
  if (!primary()) return;
  const bbtest::BBFile b = bbtest::readBBFile(files[0], 8, 1);
  for (int t = 0; t < 8; ++t) {
    const double n = gaugetest::toDouble(norms[t]);
    EXPECT_NEAR(b.records[0][0][0].values[t].real(), n, 1e-6 * n);
    EXPECT_NEAR(b.records[0][0][0].values[t].imag(), 0, 1e-6 * n);
  }
}

double largest(const bbtest::BBFile& b) {
  double m = 0;
  for (const auto& path : b.records)
    for (const auto& gamma : path)
      for (const auto& rec : gamma)
        for (const auto& v : rec.values) m = std::max(m, double(std::abs(v)));
  return m;
}

// The same value of every record, path, gamma and slice, mapped by f.
void expectMapped(const bbtest::BBFile& plain, const bbtest::BBFile& other, double tol,
                  const std::function<int(int)>& position,
                  const std::function<double(int)>& sign) {
  ASSERT_EQ(plain.records.size(), other.records.size());
  const double scale = largest(plain);
  for (size_t p = 0; p < plain.records.size(); ++p)
    for (int g = 0; g < 16; ++g)
      for (int t = 0; t < 8; ++t) {
        const std::complex<float> a = plain.records[p][g][0].values[t];
        const std::complex<float> b = other.records[p][g][0].values[position(t)];
        EXPECT_LE(std::abs(std::complex<double>(a) * sign(g) - std::complex<double>(b)),
                  tol * scale)
            << "path " << p << " gamma " << g << " slice " << t;
      }
}

TEST_F(BuildingBlocksFiles, GaugeInvariant) {
  BBCall r;
  r.tag = "gauge";
  r.gamma = 5;
  const std::vector<std::string> files = r.call(B, F, U);
  const LatticeColorMatrix g = gaugetest::randomGaugeTransformation(77);
  const LatticePropagator gF = g * F, gB = g * B;
  r.tag = "gauge_transformed";
  const std::vector<std::string> transformed = r.call(gB, gF, gaugetest::gaugeTransformed(U, g));
  if (!primary()) return;
  expectMapped(bbtest::readBBFile(files[0], 8, 1), bbtest::readBBFile(transformed[0], 8, 1),
               1e-5, [](int t) { return t; }, [](int) { return 1.0; });
}

// Translation puts the source slice at 0; time reversal reflects about it,
// negates gammas 0..7 and writes codes 3 and 7 swapped.
TEST_F(BuildingBlocksFiles, TimeFlagsMoveRelabelAndNegate) {
  BBCall r;
  r.tag = "plain";
  const std::vector<std::string> plain = r.call(B, F, U);
  bbtest::BBFile plain_file;
  if (primary()) plain_file = bbtest::readBBFile(plain[0], 8, 1);
  const bbtest::BBFile* none = &plain_file;
  struct Case {
    bool tr, tl;
    std::function<int(int)> position;
  };
  const int ts = r.t_src;
  const std::vector<Case> cases = {
      {false, true, [ts](int t) { return (t - ts + 8) % 8; }},
      {true, false, [ts](int t) { return (2 * ts - t + 16) % 8; }},
      {true, true, [ts](int t) { return (ts - t + 8) % 8; }}};
  for (const Case& c : cases) {
    r.time_reverse = c.tr;
    r.translate = c.tl;
    r.tag = std::string("flags") + (c.tr ? "R" : "") + (c.tl ? "T" : "");
    const std::vector<std::string> files = r.call(B, F, U);
    if (!primary()) continue;
    const bbtest::BBFile b = bbtest::readBBFile(files[0], 8, 1);
    ASSERT_EQ(b.paths.size(), none->paths.size());
    for (size_t p = 0; p < b.paths.size(); ++p)
      for (size_t k = 0; k < b.paths[p].size(); ++k) {
        int code = none->paths[p][k];
        if (c.tr && (code == 3 || code == 7)) code = 10 - code;
        EXPECT_EQ(b.paths[p][k], code);
      }
    const bool tr = c.tr;
    expectMapped(*none, b, 0, c.position, [tr](int g) { return tr && g <= 7 ? -1.0 : 1.0; });
  }
}

}  // namespace
