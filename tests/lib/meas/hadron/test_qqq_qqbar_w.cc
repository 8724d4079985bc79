// The blocks with open source colours on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: the three-quark blocks contracted with the source epsilon
// against the open-spin arrays, the quark-antiquark blocks traced over
// colour against them, both at several momenta, gauge invariance at the
// sink, the time order and boundary signs, and the record files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "hadron_contraction_test_util.h"
#include "meas/hadron/barcomp_w.h"
#include "meas/hadron/mescomp_w.h"
#include "meas/hadron/qqbar_w.h"
#include "meas/hadron/qqq_w.h"

namespace {

using namespace hadroncontractiontest;
using Veltra::ThreeQuarks;
using ZAM::multi2d;
using ZAM::multiNd;
typedef multiNd<ZAM::Complex> Blocks;

Cd at(const Blocks& b, std::initializer_list<int> idx) {
  multi1d<int> i(static_cast<int>(idx.size()));
  int k = 0;
  for (int v : idx) i[k++] = v;
  return value(b[i]);
}

// sum over source colours of eps_{c1 c2 c3} times the block entry.
Cd epsContracted(const ThreeQuarks& q, int s1, int s2, int s3, int i) {
  Cd v;
  for (int c1 = 0; c1 < 3; ++c1) {
    const int c2 = (c1 + 1) % 3, c3 = (c1 + 2) % 3;
    v += value(q[ThreeQuarks::index(c1, s1, c2, s2, c3, s3, i)]) -
         value(q[ThreeQuarks::index(c1, s1, c3, s2, c2, s3, i)]);
  }
  return v;
}

Cd colourTrace(const ZAM::Propagator& p, int i, int j) {
  Cd v;
  for (int k = 0; k < 3; ++k) {
    const auto& z = p.elem().elem(i, j).elem(k, k);
    v += Cd(z.real(), z.imag());
  }
  return v;
}

// At zero momentum, eps-contracting the source colours of the block gives
// sum_{j,k} Gamma(5)[j][k] B(s3, s2, s1, i, j, k) of the open-spin array;
// the zero momentum is picked out of a set with more.
TEST_F(Hadrons, SourceContractedThreeQuarkBlocksAreTheOpenSpinArray) {
  const SftMom phases(1, false, 3);
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  const LatticePropagator q1 = hadrontest::randomProp(131), q2 = hadrontest::randomProp(132),
                          q3 = hadrontest::randomProp(133);
  multi2d<ThreeQuarks> qqq(phases.numMomenta(), Lt);
  EXPECT_EQ(hadrontest::globalSums([&] { Veltra::compute_qqq(qqq, q1, q2, q3, phases, 0, 1); }), 1);
  Blocks b;
  Veltra::barcomp(b, q1, q2, q3, phases, 0, 1);
  const Dense G = hadrontest::gammaDense(5);
  double scale = 0, worst = 0;
  for (int t = 0; t < Lt; ++t)
    for (int s1 = 0; s1 < 4; ++s1)
      for (int s2 = 0; s2 < 4; ++s2)
        for (int s3 = 0; s3 < 4; ++s3)
          for (int i = 0; i < 4; ++i) {
            Cd want;
            for (int j = 0; j < 4; ++j)
              for (int k = 0; k < 4; ++k)
                if (G[j][k] != Cd(0, 0)) want += G[j][k] * at(b, {s3, s2, s1, i, j, k, t});
            scale = std::max(scale, std::abs(want));
            worst = std::max(worst, std::abs(epsContracted(qqq(zero, t), s1, s2, s3, i) - want));
          }
  EXPECT_LE(worst, 1e-12 * scale);
}

// A gauge transformation at the sink leaves every entry of every momentum
// as it was (the source colours stay open, so no rotation there).
TEST_F(Hadrons, OpenColourBlocksAreGaugeInvariantAtTheSink) {
  const SftMom phases(1, false, 3);
  const LatticePropagator q1 = hadrontest::randomProp(141), q2 = hadrontest::randomProp(142);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(13);
  ZAM::LatticeColorMatrix one = ZAM::zero;
  one = 1.0;
  const LatticePropagator g1 = hadrontest::transformed(q1, g, one),
                          g2 = hadrontest::transformed(q2, g, one);
  multi2d<ThreeQuarks> a(phases.numMomenta(), Lt), b(phases.numMomenta(), Lt);
  Veltra::compute_qqq(a, q1, q2, q1, phases, 0, 1);
  Veltra::compute_qqq(b, g1, g2, g1, phases, 0, 1);
  multi2d<ZAM::Propagator> ma(phases.numMomenta(), Lt), mb(phases.numMomenta(), Lt);
  Veltra::compute_qqbar(ma, q1, q2, phases, 0);
  Veltra::compute_qqbar(mb, g1, g2, phases, 0);
  double d = 0, m = 0, dm = 0, mm = 0;
  for (int p = 0; p < phases.numMomenta(); ++p)
    for (int t = 0; t < Lt; ++t) {
      for (int L = 0; L < ThreeQuarks::kSize; ++L) {
        d = std::max(d, std::abs(value(a(p, t)[L]) - value(b(p, t)[L])));
        m = std::max(m, std::abs(value(a(p, t)[L])));
      }
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          dm = std::max(dm, std::abs(colourTrace(ma(p, t), i, j) - colourTrace(mb(p, t), i, j)));
          mm = std::max(mm, std::abs(colourTrace(ma(p, t), i, j)));
        }
    }
  EXPECT_LE(d, 1e-12 * m);
  EXPECT_LE(dm, 1e-12 * mm);
}

// Traced over colour, qqbar(i, j) at the entry of slice (t + t0) is
// sum_s g_s M(s, i, j, s, t) of the open-spin array of (q2, q1): the two
// keep one time order. qqbar takes no sign, qqq negates the wrapped slices.
TEST_F(Hadrons, OpenColourBlocksStartAtTheSourceSlice) {
  const SftMom phases(0, true, 3);
  const LatticePropagator q1 = hadrontest::randomProp(151), q2 = hadrontest::randomProp(152);
  const double g5[4] = {1, 1, -1, -1};
  multi2d<ThreeQuarks> ref(1, Lt);
  Veltra::compute_qqq(ref, q1, q2, q1, phases, 0, 1);
  const struct { int t0, bc; } cases[] = {{0, -1}, {2, -1}, {2, 1}, {5, -1}};
  for (const auto& cs : cases) {
    multi2d<ZAM::Propagator> qqbar(1, Lt);
    Veltra::compute_qqbar(qqbar, q1, q2, phases, cs.t0);
    Blocks mes;
    Veltra::mescomp(mes, q2, q1, phases, cs.t0);
    multi2d<ThreeQuarks> qqq(1, Lt);
    Veltra::compute_qqq(qqq, q1, q2, q1, phases, cs.t0, cs.bc);
    for (int k = 0; k < Lt; ++k) {
      const int t = (k + cs.t0) % Lt;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          Cd want;
          for (int s = 0; s < 4; ++s) want += g5[s] * at(mes, {s, i, j, s, k});
          EXPECT_LE(std::abs(colourTrace(qqbar(0, k), i, j) - want), 1e-12 * (std::abs(want) + 1))
              << cs.t0 << " " << k;
        }
      const double sign = (cs.bc < 0 && t < cs.t0) ? -1 : 1;
      for (int L = 0; L < ThreeQuarks::kSize; L += 37)
        ASSERT_EQ(value(qqq(0, k)[L]), sign * value(ref(0, t)[L])) << cs.t0 << " " << k;
    }
  }
}

// The data lengths of the records of a file, in order: the 8 bytes before
// each record type "trelvo-binary-data" of the record headers.
std::vector<unsigned long> dataLengths(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<unsigned long> out;
  const std::string type = "trelvo-binary-data";
  for (size_t p = s.find(type); p != std::string::npos; p = s.find(type, p + 1)) {
    unsigned long len = 0;
    for (size_t k = p - 8; k < p; ++k) len = (len << 8) | static_cast<unsigned char>(s[k]);
    out.push_back(len);
  }
  return out;
}

// One record per momentum, each with its momentum, type and sink, and
// Lt x 6912 complex numbers (qqq) or Lt spin-colour matrices (qqbar).
TEST_F(Hadrons, BlockRecordFilesHoldOneRecordPerMomentum) {
  const SftMom phases(1, false, 3);
  const int nmom = phases.numMomenta();
  ASSERT_EQ(nmom, 7);
  const LatticePropagator q = hadrontest::randomProp(161);
  multi2d<ThreeQuarks> qqq(nmom, Lt);
  Veltra::compute_qqq(qqq, q, q, q, phases, 0, 1);
  multi2d<ZAM::Propagator> qqbar(nmom, Lt);
  Veltra::compute_qqbar(qqbar, q, q, phases, 0);
  const std::string base = "qqq_records_" + std::to_string(ZAM::Layout::numNodes());
  const struct {
    std::string file;
    unsigned long bytes;
    const char* group;
    bool baryon;
  } kinds[] = {{base + ".qqq", Lt * 6912ul * 16, "<qqq_desc>", true},
               {base + ".qqbar", Lt * 2304ul, "<qqbar_desc>", false}};
  for (const auto& k : kinds) {
    ZAM::XMLBufferWriter file_xml;
    ZAM::push(file_xml, "blocks");
    ZAM::pop(file_xml);
    Veltra::RecordFileWriter to(file_xml, k.file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
    if (k.baryon)
      Veltra::write_qqq(to, qqq, phases, "nucleon", "POINT");
    else
      Veltra::write_qqbar(to, qqbar, phases, "pion", "SHELL");
    to.close();
    if (!ZAM::Layout::primaryNode()) continue;
    EXPECT_EQ(dataLengths(k.file), std::vector<unsigned long>(nmom, k.bytes)) << k.file;
    std::ifstream in(k.file, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t p = s.find(k.group); p != std::string::npos; p = s.find(k.group, p + 1)) ++n;
    EXPECT_EQ(n, static_cast<size_t>(nmom)) << k.file;
    EXPECT_NE(s.find("<mom>0 0 1</mom>"), std::string::npos);
    EXPECT_NE(s.find(k.baryon ? "<type>nucleon</type>" : "<sink>SHELL</sink>"), std::string::npos);
    std::remove(k.file.c_str());
  }
}

}  // namespace
