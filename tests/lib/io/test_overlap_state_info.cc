// The overlap state description, on 1, 2 and 4 processes: its modes read,
// written with only the mode's fields and read back as the same record, and
// written into the open element under the name ".".
#include <gtest/gtest.h>

#include "eigen_record_test_util.h"
#include "io/overlap_state_info.h"

namespace {

using namespace eigenrecordtest;

typedef Lattice4 StateInfoRecord;

TEST_F(StateInfoRecord, Modes) {
  const std::string eig =
      "<Eig><eigen_file_stem>ev</eigen_file_stem><eigen_volfmt>SINGLEFILE</eigen_volfmt></Eig>";
  const std::string ritz =
      "<Ritz><RsdR>1e-6</RsdR><RsdA>1e-4</RsdA><RsdZero>1e-8</RsdZero>"
      "<ProjApsiP>false</ProjApsiP><Ndummy>1</Ndummy><GammaFactor>0.1</GammaFactor>"
      "<MaxKS>100</MaxKS><MaxCG>500</MaxCG><MinKSIter>2</MinKSIter><MaxKSIter>50</MaxKSIter>"
      "<Nrenorm>4</Nrenorm></Ritz>";
  struct Case {
    std::string inner;
    int n;
    bool load, compute;
    double lo, hi;
  };
  const Case cases[] = {
      {"", 0, false, false, 0, 8},
      {"<NWilsVec>0</NWilsVec><ApproxMin>0.5</ApproxMin>", 0, false, false, 0.5, 8},
      {"<ApproxMin>0.1</ApproxMin><ApproxMax>2.5</ApproxMax>" + eig + ritz, 0, false, false, 0.1,
       2.5},
      {"<NWilsVec>10</NWilsVec><ApproxMin>0.1</ApproxMin><ApproxMax>2</ApproxMax>" + eig, 10,
       true, false, 0, 0},
      {"<NWilsVec>10</NWilsVec>" + ritz, 10, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string text = "<StateInfo>" + c.inner + "</StateInfo>";
    const OverlapStateInfo info = readFrom<OverlapStateInfo>(text, "/StateInfo");
    EXPECT_EQ(info.getNWilsVec(), c.n) << text;
    EXPECT_EQ(info.loadEigVec(), c.load) << text;
    EXPECT_EQ(info.computeEigVec(), c.compute) << text;
    EXPECT_EQ(d(info.getApproxMin()), c.lo) << text;
    EXPECT_EQ(d(info.getApproxMax()), c.hi) << text;
    if (c.load) {
      EXPECT_EQ(info.getEigIO().eigen_file_stem, "ev");
    }
    if (c.compute) {
      EXPECT_EQ(info.getRitzParams().Neig, 10);
      EXPECT_EQ(info.getRitzParams().MaxCG, 500);
      EXPECT_EQ(info.getRitzParams().Nrenorm, 4);
    }
    // Written back: only the mode's fields, and it reads as the same record.
    const std::string back = xmlText("StateInfo", info);
    EXPECT_EQ(count(back, "/StateInfo/ApproxMin"), c.n == 0 ? 1 : 0) << back;
    EXPECT_EQ(count(back, "/StateInfo/Eig"), c.load ? 1 : 0) << back;
    EXPECT_EQ(count(back, "/StateInfo/Ritz"), c.compute ? 1 : 0) << back;
    EXPECT_EQ(count(back, "/StateInfo/Ritz/Neig"), 0) << back;
    EXPECT_EQ(xmlText("StateInfo", readFrom<OverlapStateInfo>(back, "/StateInfo")), back);
  }
}

// With path "." the fields go into the open element.
TEST_F(StateInfoRecord, WrittenIntoTheOpenElement) {
  const OverlapStateInfo info =
      readFrom<OverlapStateInfo>("<S><ApproxMin>0.2</ApproxMin></S>", "/S");
  ZAM::XMLBufferWriter w;
  ZAM::push(w, "Outer");
  write(w, ".", info);
  ZAM::pop(w);
  EXPECT_EQ(count(w.printCurrentContext(), "/Outer/NWilsVec"), 1);
  EXPECT_EQ(count(w.printCurrentContext(), "/Outer/ApproxMax"), 1);
}

}  // namespace
