// The vertex functions on a 4^4 lattice, on 1, 2 and 4 processes, read back
// from their record file by the test's own reader (npr_vertex_test_util.h):
//  - 16, 144 and 1040 records of 2304 bytes for 0, 1 and 2 links, sixteen
//    gammas per path in order, the paths depth first in step order, never
//    straight back;
//  - the empty path holds the same quantity as the others: on a pure-gauge
//    field the closed loop (0, 1, 4, 5) gives back the empty path's
//    records; and tr[Gamma(15) V_15] of the empty path is |F|^2;
//  - every record equals the literal sum of the field form;
//  - covariance: a gauge transformation at the sink leaves every record as
//    it was, a rotation h of the source colour turns V into h V h^dagger.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hadron_test_util.h"
#include "io/vorn_record_file.h"
#include "meas/hadron/npr_vertex_w.h"
#include "npr_vertex_test_util.h"
#include "smear_test_util.h"
#include "zam_stdio.h"

namespace {

using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;
using ZAM::multi1d;

struct Lattice44 {
  Lattice44() { gaugetest::ensureLayout(4, 4, 4, 4); }
};

bool primary() { return ZAM::Layout::nodeNumber() == 0; }

std::string fileName(const std::string& tag) {
  return "npr_vertex_" + tag + "_np" + std::to_string(ZAM::Layout::numNodes()) + ".lime";
}

// The vertex file of F on U with the link limit and pattern, read back on
// the primary node (empty elsewhere).
nprtest::VertexFile vertexFile(const std::string& tag, const LatticePropagator& F,
                               const multi1d<LatticeColorMatrix>& U, int links_max,
                               Veltra::NprLinkPatternFunc pattern = Veltra::AllLinkPatterns) {
  const std::string name = fileName(tag);
  smeartest::printed([&] {
    ZAM::XMLBufferWriter file_xml;
    ZAM::push(file_xml, "NprVertex");
    ZAM::pop(file_xml);
    Veltra::RecordFileWriter file(file_xml, name, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
    Veltra::NprVertex(F, U, static_cast<unsigned short>(links_max), pattern, file);
    file.close();
  });
  return primary() ? nprtest::readVertexFile(name) : nprtest::VertexFile();
}

// Keeps only the beginnings of the closed loop (0, 1, 4, 5).
void loopPrefixes(bool& write_path, bool& extend_path, multi1d<int>& dirs) {
  static const int loop[] = {0, 1, 4, 5};
  bool prefix = dirs.size() <= 4;
  for (int k = 0; prefix && k < dirs.size(); ++k) prefix = dirs[k] == loop[k];
  write_path = extend_path = prefix;
}

double largest(const std::vector<nprtest::Vertex>& vs) {
  double m = 0;
  for (const nprtest::Vertex& v : vs)
    for (const std::complex<double>& z : v.values) m = std::max(m, std::abs(z));
  return m;
}

class NprVertexFiles : public ::testing::Test, public Lattice44 {
 protected:
  multi1d<LatticeColorMatrix> U = gaugetest::gaugeFrom(31, gaugetest::randomSU3);
  LatticePropagator F = hadrontest::randomProp(9);
};

TEST_F(NprVertexFiles, RecordCountsSizesAndPathOrder) {
  struct Case {
    int links_max;
    size_t records;
  };
  for (const Case& c : {Case{0, 16}, Case{1, 144}, Case{2, 1040}}) {
    const nprtest::VertexFile f = vertexFile("count" + std::to_string(c.links_max), F, U,
                                             c.links_max);
    if (!primary()) continue;
    ASSERT_EQ(f.vertices.size(), c.records) << "links_max " << c.links_max;
    std::vector<std::vector<int>> paths;
    for (size_t r = 0; r < f.vertices.size(); ++r) {
      const nprtest::Vertex& v = f.vertices[r];
      EXPECT_EQ(v.data.size(), 2304u);
      EXPECT_EQ(v.gamma, static_cast<int>(r % 16));
      if (r % 16 == 0)
        paths.push_back(v.link_dirs);
      else
        EXPECT_EQ(v.link_dirs, paths.back()) << "record " << r;
    }
    EXPECT_TRUE(paths[0].empty());
    EXPECT_NE(f.vertices[0].xml.find("<linkDirs"), std::string::npos);
    EXPECT_EQ(std::set<std::vector<int>>(paths.begin(), paths.end()).size(), paths.size());
    for (const std::vector<int>& p : paths) {
      EXPECT_LE(static_cast<int>(p.size()), c.links_max);
      for (size_t k = 1; k < p.size(); ++k) EXPECT_NE(std::abs(p[k] - p[k - 1]), 4);
    }
    if (c.links_max == 1) {
      EXPECT_EQ(paths[1], std::vector<int>{0});
      EXPECT_EQ(paths.back(), std::vector<int>{7});
    }
    if (c.links_max == 2) {
      EXPECT_EQ(paths[1], std::vector<int>{0});
      EXPECT_EQ(paths[2], (std::vector<int>{0, 0}));
      EXPECT_EQ(paths[3], (std::vector<int>{0, 1}));
      EXPECT_EQ(paths.back(), (std::vector<int>{7, 7}));
    }
  }
}

// On a pure-gauge field the loop carries F back to itself: its records are
// the empty path's, which therefore hold Gamma(15) F^dagger Gamma(15)
// Gamma(i) F as every other path does.
TEST_F(NprVertexFiles, ClosedLoopOnPureGaugeGivesTheEmptyPath) {
  const multi1d<LatticeColorMatrix> unit =
      gaugetest::gaugeFrom(1, [](std::mt19937_64&) { return gaugetest::unitM(); });
  const multi1d<LatticeColorMatrix> pure =
      gaugetest::gaugeTransformed(unit, gaugetest::randomGaugeTransformation(5));
  const nprtest::VertexFile f = vertexFile("loop", F, pure, 4, loopPrefixes);
  if (!primary()) return;
  ASSERT_EQ(f.vertices.size(), 5u * 16);
  EXPECT_EQ(f.vertices[64].link_dirs, (std::vector<int>{0, 1, 4, 5}));
  const double scale = largest(f.vertices);
  for (int g = 0; g < 16; ++g)
    for (int k = 0; k < 144; ++k)
      EXPECT_LE(std::abs(f.vertices[64 + g].values[k] - f.vertices[g].values[k]), 1e-12 * scale)
          << "gamma " << g << " entry " << k;
  // The open path (0) is another quantity.
  EXPECT_GT(std::abs(f.vertices[16].values[0] - f.vertices[0].values[0]), 1e-6 * scale);
}

// The records against the literal field form sum over x of Gamma(15)
// F^dagger Gamma(15) Gamma(i) F_P for the paths (), (0) and (4), read
// back in the order spin row, spin column, colour row, colour column.
TEST_F(NprVertexFiles, RecordsAreTheLiteralSums) {
  const nprtest::VertexFile f = vertexFile("literal", F, U, 1);
  const ZAM::Gamma g5(15);
  const LatticePropagator Fbar = g5 * adj(F) * g5;
  const LatticePropagator step0 = ZAM::shift(adj(U[0]) * F, ZAM::BACKWARD, 0);
  const LatticePropagator step4 = U[0] * ZAM::shift(F, ZAM::FORWARD, 0);
  const LatticePropagator* paths[] = {&F, &step0, &step4};
  const int first_record[] = {0, 16, 5 * 16};
  std::vector<std::vector<std::complex<double>>> literal;
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 16; ++i) {
      const ZAM::Propagator V = ZAM::sum(Fbar * (ZAM::Gamma(i) * *paths[p]));
      const double* v = reinterpret_cast<const double*>(&V);
      literal.emplace_back();
      for (int k = 0; k < 144; ++k) literal.back().emplace_back(v[2 * k], v[2 * k + 1]);
    }
  if (!primary()) return;
  const double scale = largest(f.vertices);
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 16; ++i) {
      const nprtest::Vertex& rec = f.vertices[first_record[p] + i];
      EXPECT_EQ(rec.gamma, i);
      for (int s1 = 0; s1 < 4; ++s1)
        for (int s2 = 0; s2 < 4; ++s2)
          for (int c1 = 0; c1 < 3; ++c1)
            for (int c2 = 0; c2 < 3; ++c2)
              EXPECT_LE(std::abs(nprtest::spinColour(rec.values, s1, s2, c1, c2) -
                                 literal[16 * p + i][((s1 * 4 + s2) * 3 + c1) * 3 + c2]),
                        1e-13 * scale)
                  << "path " << p << " gamma " << i;
    }
  EXPECT_EQ(f.vertices[16].link_dirs, std::vector<int>{0});
  EXPECT_EQ(f.vertices[80].link_dirs, std::vector<int>{4});
}

// tr[Gamma(15) V_15] of the empty path = tr sum F^dagger F = |F|^2.
TEST_F(NprVertexFiles, EmptyPathGamma5TraceIsTheNorm) {
  const double norm = gaugetest::toDouble(ZAM::norm2(F));
  const nprtest::VertexFile f = vertexFile("norm", F, U, 0);
  if (!primary()) return;
  const double g5[4] = {1, 1, -1, -1};
  std::complex<double> t = 0;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) t += g5[s] * nprtest::spinColour(f.vertices[15].values, s, s, c, c);
  EXPECT_NEAR(t.real(), norm, 1e-12 * norm);
  EXPECT_NEAR(t.imag(), 0, 1e-12 * norm);
}

// F -> g F h^dagger, U -> g U g(x + mu)^dagger: V -> h V h^dagger.
TEST_F(NprVertexFiles, GaugeCovariant) {
  const nprtest::VertexFile plain = vertexFile("cov", F, U, 1);
  std::mt19937_64 gen(71);
  const gaugetest::M3 h = gaugetest::randomSU3(gen);
  LatticeColorMatrix hfield;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(hfield, i, h);
  const LatticeColorMatrix g = gaugetest::randomGaugeTransformation(72);
  const nprtest::VertexFile moved = vertexFile(
      "cov_transformed", hadrontest::transformed(F, g, hfield), gaugetest::gaugeTransformed(U, g), 1);
  if (!primary()) return;
  ASSERT_EQ(plain.vertices.size(), moved.vertices.size());
  const double scale = largest(plain.vertices);
  for (size_t r = 0; r < plain.vertices.size(); ++r)
    for (int s1 = 0; s1 < 4; ++s1)
      for (int s2 = 0; s2 < 4; ++s2) {
        gaugetest::M3 v, w;
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) {
            v(a, b) = nprtest::spinColour(plain.vertices[r].values, s1, s2, a, b);
            w(a, b) = nprtest::spinColour(moved.vertices[r].values, s1, s2, a, b);
          }
        EXPECT_LE(static_cast<double>(gaugetest::dist(h * v * gaugetest::dag(h), w)),
                  1e-12 * scale)
            << "record " << r << " spins " << s1 << " " << s2;
      }
}

}  // namespace
