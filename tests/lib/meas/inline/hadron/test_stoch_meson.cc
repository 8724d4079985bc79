// STOCH_MESON and its operator record on a random SU(3) field, 4^3 x 8:
//  - the flat form of a 16 x (2 x 3) x (1 x 8) record: 771 values, the
//    header (16,0),(2,3),(1,8), entry (g5, row 1, col 0, p0, t4) at 271;
//    the record XML with its four-word seeds;
//  - the whole chain in the program's order: diluted Z(N) sources (one per
//    time slice, two seeds), their solutions by PROPAGATOR_FERM written to
//    files, STOCH_MESON reading them back: the saturation check passes, the
//    run leaves the generator as it found it, and the operators built from
//    the files obey gamma_5 hermiticity, A_g5(j, k) = conj(B_g5(k, j)) at
//    zero momentum to the solver tolerance, and vanish off the source
//    slices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/hadron/meson_operator.h"
#include "meas/inline/hadron/stoch_quark_solutions.h"
#include "prop_meas_test_util.h"
#include "stoch_meson_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace propmeastest;
using namespace stochmesontest;

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

double re(const ZAM::Complex& c) { return c.elem().elem().elem().real(); }
double im(const ZAM::Complex& c) { return c.elem().elem().elem().imag(); }

TEST(MesonOperatorRecord, FlatFormHeaderAndOrder) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  MesonOperator_t op;
  op.insertions.resize(16);
  for (int g = 0; g < 16; ++g) {
    op.insertions[g].op.resize(2, 3);
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 3; ++k) {
        auto& e = op.insertions[g].op(j, k).elem;
        e.resize(1, 8);
        for (int t = 0; t < 8; ++t)
          e(0, t) = ZAM::cmplx(ZAM::Real(1000 * g + 100 * j + 10 * k + t), ZAM::Real(-g));
      }
  }
  const ZAM::multi1d<ZAM::Complex> flat = op.serialize();
  ASSERT_EQ(flat.size(), 771);
  const double header[3][2] = {{16, 0}, {2, 3}, {1, 8}};
  for (int h = 0; h < 3; ++h) {
    EXPECT_EQ(re(flat[h]), header[h][0]);
    EXPECT_EQ(im(flat[h]), header[h][1]);
  }
  EXPECT_EQ(re(flat[271]), 5104);
  EXPECT_EQ(im(flat[271]), -5);
  EXPECT_EQ(re(flat[770]), 15127);

  // No insertions: the header alone.
  EXPECT_EQ(MesonOperator_t().serialize().size(), 3);

  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "top");
  write(xml, "SourceMesonOperator", op);
  write(xml, ".", op);
  ZAM::pop(xml);
  ZAM::XMLReader r(xml);
  EXPECT_EQ(r.count("/top/SourceMesonOperator/*"), 7);
  EXPECT_EQ(r.count("/top/SourceMesonOperator/seed_l/Seed/elem"), 4);
  EXPECT_EQ(r.count("/top/SourceMesonOperator/seed_r/Seed/elem"), 4);
  EXPECT_EQ(r.count("/top/version"), 1);
  EXPECT_EQ(r.count("/top/smearing_r"), 1);
}

TEST(StochMeson, SolutionsFromFilesSaturateAndObeyGamma5Hermiticity) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  const Gauge u = gaugetest::gaugeFrom(57, gaugetest::randomSU3);
  storeWith<Gauge>("gauge", u, "<gauge/>", "<hand_gauge><seed>57</seed></hand_gauge>");
  const int Lt = 8;
  std::string entries;
  std::vector<std::vector<std::string>> files(2);
  for (int q = 0; q < 2; ++q)
    for (int t = 0; t < Lt; ++t) {
      entries += solveAndWrite(q, 11 + 6 * q, t);
      files[q].push_back(solutionFile(q, t));
    }
  const std::string op_file =
      "stoch_meson_ops_np" + std::to_string(ZAM::Layout::numNodes()) + ".lime";
  entries += stochMeson(files, op_file);

  ZAM::Seed before, after;
  ZAM::RNG::savern(before);
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  runEntries(entries, out);
  ZAM::pop(out);
  ZAM::RNG::savern(after);
  EXPECT_TRUE(sameSeed(before, after));
  ZAM::XMLReader r(out);
  EXPECT_EQ(r.count("/run/elem/stoch_meson/Norms"), 1);
  EXPECT_EQ(r.count("/run/elem/stoch_meson/OperatorB"), 1);

  // The operators of the solutions as the files hold them.
  std::vector<QuarkSourceSolutions_t> quarks = readQuarkSolutions(files);
  checkSaturation("test", quarks, u);
  const SftMom phases(0, false, 3);
  auto fields = [&](int q, bool solutions) {
    std::vector<ZAM::LatticeFermion> f;
    for (int j = 0; j < quarks[q].dilutions.size(); ++j)
      f.push_back(solutions ? quarks[q].dilutions[j].soln : quarks[q].dilutions[j].source);
    return f;
  };
  std::vector<int> slices;
  for (int t = 0; t < Lt; ++t) slices.push_back(t);
  const auto A = mesonInsertions(fields(1, false), fields(0, true), slices, phases);
  const auto B = mesonInsertions(fields(0, false), fields(1, true), slices, phases);
  double scale = 0, worst = 0, off_slice = 0;
  for (int j = 0; j < Lt; ++j)
    for (int k = 0; k < Lt; ++k) {
      const auto& a = A[15].op(j, k).elem;
      const auto& b = B[15].op(k, j).elem;
      scale = std::max(scale, std::hypot(re(a(0, j)), im(a(0, j))));
      worst = std::max(worst, std::hypot(re(a(0, j)) - re(b(0, k)), im(a(0, j)) + im(b(0, k))));
      for (int t = 0; t < Lt; ++t)
        if (t != j) off_slice = std::max(off_slice, std::hypot(re(a(0, t)), im(a(0, t))));
    }
  EXPECT_GT(scale, 1e-3);
  EXPECT_LE(worst, 1e-7 * scale);
  EXPECT_EQ(off_slice, 0.0);

  TheNamedObjMap::Instance().erase("gauge");
  if (ZAM::Layout::primaryNode()) {
    for (const auto& q : files)
      for (const std::string& f : q) std::remove(f.c_str());
  }
}

}  // namespace
