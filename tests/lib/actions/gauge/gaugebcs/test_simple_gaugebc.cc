// The simple gauge boundary condition and its parameter record (with the
// Schroedinger record beside it), on 8^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugebc_test_util.h"

namespace {

using namespace gaugebctest;

// The factor of direction mu multiplies exactly the links of the slice
// x_mu = L_mu - 1; every other link keeps its bits.
TEST_F(GaugeBCs, SimpleMultipliesTheLastSliceOnly) {
  struct Case {
    const char* boundary;
    Cx factor[4];
  } cases[] = {
      {"1 0,1 0,1 0,1 0", {1, 1, 1, 1}},
      {"1 0,1 0,1 0,-1 0", {1, 1, 1, -1}},
      {"0 1,1 0,0.6 0.8,1 0", {Cx(0, 1), 1, Cx(0.6L, 0.8L), 1}},
  };
  for (const Case& c : cases) {
    std::string elems;
    std::istringstream list(c.boundary);
    std::string entry;
    while (std::getline(list, entry, ',')) {
      std::istringstream e(entry);
      std::string re, im;
      e >> re >> im;
      elems += "<elem><re>" + re + "</re><im>" + im + "</im></elem>";
    }
    const BC bc = fromXML("<Name>SIMPLE_GAUGEBC</Name><boundary>" + elems + "</boundary>");
    EXPECT_FALSE(bc->nontrivialP());
    Gauge v = u;
    bc->modify(v);
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_TRUE(everySite([&](int i) {
        if (coords(i)[mu] != extent(mu) - 1)
          return std::memcmp(&v[mu].elem(i), &u[mu].elem(i), sizeof(v[mu].elem(i))) == 0;
        return matrixIs(v[mu], i, c.factor[mu] * at(u[mu], i));
      })) << c.boundary
          << " direction " << mu;
    }
    Gauge w = v;
    bc->zero(w);
    EXPECT_TRUE(sameBits(w, v));
  }
}

// The parameter records read back from what they write.
TEST_F(GaugeBCs, ParametersReadBack) {
  auto xml = xmlOf(
      "<G><boundary><elem><re>1</re><im>0</im></elem><elem><re>0.6</re><im>0.8</im></elem>"
      "<elem><re>1</re><im>0</im></elem><elem><re>-1</re><im>0</im></elem></boundary></G>");
  Veltra::SimpleGaugeBCParams simple;
  coutOf([&] { simple = Veltra::SimpleGaugeBCParams(*xml, "/G"); });
  const Veltra::SimpleGaugeBCParams s = writtenAndReadBack(simple);
  ASSERT_EQ(s.boundary.size(), 4);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_EQ(std::memcmp(&s.boundary[mu], &simple.boundary[mu], sizeof(s.boundary[mu])), 0) << mu;
  const SchrGaugeBCParams q = writtenAndReadBack(schrParams(0.75, 1, 2));
  EXPECT_EQ(gaugetest::toDouble(q.SchrPhiMult), 0.75);
  EXPECT_EQ(q.decay_dir, 1);
  EXPECT_EQ(q.loop_extent, 2);
}

}  // namespace
