// The form factors on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - a record of one momentum written and read back: 3656 bytes, the same
//    arrays, magic 20301 in every momentum record, split values only for
//    the gammas with a direction;
//  - the time axis starts at the source slice;
//  - the local values equal the building blocks of the empty path with
//    the backward propagator gamma_5 S gamma_5 (another route to the same
//    traces), translated to the source slice;
//  - local and point-split values are gauge invariant.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <iterator>
#include <string>

#include "building_blocks_test_util.h"
#include "hadron_test_util.h"
#include "meas/hadron/building_blocks_w.h"
#include "meas/hadron/formfac_w.h"
#include "smear_test_util.h"

namespace {

using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;
using ZAM::multi1d;
using Veltra::FormFac_insertions_t;

struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// L = 0: the pattern is never asked.
void noPaths(bool&, bool&, multi1d<unsigned short>&) {}

std::string np() { return "_np" + std::to_string(ZAM::Layout::numNodes()); }

class FormFacs : public ::testing::Test, public Lattice48 {
 protected:
  FormFac_insertions_t formFac(const multi1d<LatticeColorMatrix>& links, const LatticePropagator& Q,
                               const LatticePropagator& S, int t0, int mom2_max = 0) const {
    FormFac_insertions_t f;
    Veltra::FormFac(f, links, Q, S, 8, Veltra::SftMom(mom2_max, false, 3), t0);
    return f;
  }
  multi1d<LatticeColorMatrix> u = gaugetest::gaugeFrom(11, gaugetest::randomSU3);
  LatticePropagator Q = hadrontest::randomProp(3), S = hadrontest::randomProp(4);
};

// The largest |a - b| over every value of the two records, relative to the
// largest |a|; the layouts must agree.
double relDiff(const FormFac_insertions_t& a, const FormFac_insertions_t& b) {
  double d = 0, m = 0;
  auto over = [&](const ZAM::multi1d<ZAM::Complex>& x, const ZAM::multi1d<ZAM::Complex>& y) {
    EXPECT_EQ(x.size(), y.size());
    for (int t = 0; t < x.size() && t < y.size(); ++t) {
      d = std::max(d, std::abs(hadrontest::value(x[t]) - hadrontest::value(y[t])));
      m = std::max(m, std::abs(hadrontest::value(x[t])));
    }
  };
  EXPECT_EQ(a.insertions.size(), b.insertions.size());
  for (int g = 0; g < a.insertions.size(); ++g) {
    EXPECT_EQ(a.insertions[g].gamma_index, b.insertions[g].gamma_index);
    for (int k = 0; k < a.insertions[g].momentum_records.size(); ++k) {
      const auto &ra = a.insertions[g].momentum_records[k], &rb = b.insertions[g].momentum_records[k];
      for (int c = 0; c < 3; ++c) EXPECT_EQ(ra.momentum[c], rb.momentum[c]);
      over(ra.local_values, rb.local_values);
      over(ra.split_values, rb.split_values);
    }
  }
  return d / m;
}

TEST_F(FormFacs, RecordWrittenAndReadBack) {
  const FormFac_insertions_t f = formFac(u, Q, S, 2);
  const std::string name = "formfac_record" + np() + ".bin";
  {
    ZAM::BinaryWriter bin(name);
    Veltra::write(bin, f);
  }
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(bbtest::bytesOf(name).size(), 3656u);
  }
  FormFac_insertions_t back;
  Veltra::readFormFacFile(name, back);
  EXPECT_EQ(back.version_word, Veltra::kFormFacVersionWord);
  EXPECT_EQ(relDiff(f, back), 0.0);
  const int with_direction[] = {1, 2, 4, 7, 8, 11, 13, 14};
  for (int g = 0; g < 16; ++g) {
    const auto& rec = back.insertions[g].momentum_records[0];
    EXPECT_EQ(rec.magic, 20301);
    const bool dir = std::find(std::begin(with_direction), std::end(with_direction), g) !=
                     std::end(with_direction);
    EXPECT_EQ(rec.split_values.size(), dir ? 8 : 0) << g;
    EXPECT_EQ(rec.local_values.size(), 8);
  }
}

TEST_F(FormFacs, TimeStartsAtTheSourceSlice) {
  const FormFac_insertions_t plain = formFac(u, Q, S, 0), last = formFac(u, Q, S, 7);
  for (int g : {0, 8}) {
    const auto &p = plain.insertions[g].momentum_records[0], &l = last.insertions[g].momentum_records[0];
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(hadrontest::value(l.local_values[j]), hadrontest::value(p.local_values[(7 + j) % 8]));
      if (g == 8) {
        EXPECT_EQ(hadrontest::value(l.split_values[j]),
                  hadrontest::value(p.split_values[(7 + j) % 8]));
      }
    }
  }
}

// tr[A^dagger Gamma(g) Q G] is the building block of the empty path with
// B = A = gamma_5 S gamma_5 and the insertion G; translation puts the
// source slice at position 0 as the form factors do.
TEST_F(FormFacs, LocalValuesAreTheEmptyPathBuildingBlocks) {
  const int t0 = 3;
  const FormFac_insertions_t f = formFac(u, Q, S, t0, 1);
  multi1d<LatticePropagator> B(1);
  B[0] = ZAM::Gamma(15) * S * ZAM::Gamma(15);
  multi1d<int> gammas(1), flavors(1), origin(4), offset(3), sink(3);
  gammas[0] = 8;
  flavors[0] = 0;
  origin = 0;
  offset = 0;
  sink = 0;
  const Veltra::SftMom phases(1, origin, offset, false, 3);
  ZAM::multi2d<std::string> names(1, phases.numMomenta());
  for (int q = 0; q < phases.numMomenta(); ++q)
    names(0, q) = "formfac_bb" + np() + "_" + std::to_string(q);
  smeartest::printed([&] {
    Veltra::BuildingBlocks(B, Q, u, gammas, flavors, 0, noPaths, phases,
                           phases, names, 0, 7, t0, "X", sink, 3, false, true);
  });
  if (!ZAM::Layout::primaryNode()) return;
  for (int k = 0; k < phases.numMomenta(); ++k) {
    const bbtest::BBFile b = bbtest::readBBFile(names(0, k), 8, 1);
    for (int g = 0; g < 16; ++g) {
      const auto& rec = f.insertions[g].momentum_records[k];
      double scale = 0;
      for (int t = 0; t < 8; ++t) scale = std::max(scale, std::abs(hadrontest::value(rec.local_values[t])));
      for (int t = 0; t < 8; ++t)
        EXPECT_LE(std::abs(hadrontest::value(rec.local_values[t]) -
                           std::complex<double>(b.records[0][g][0].values[t])),
                  1e-6 * scale)
            << "momentum " << k << " gamma " << g << " slice " << t;
    }
  }
}

TEST_F(FormFacs, GaugeInvariant) {
  const LatticeColorMatrix g = gaugetest::randomGaugeTransformation(19);
  const FormFac_insertions_t f = formFac(u, Q, S, 1, 1);
  const LatticePropagator gQ = g * Q, gS = g * S;
  const FormFac_insertions_t t = formFac(gaugetest::gaugeTransformed(u, g), gQ, gS, 1, 1);
  EXPECT_LT(relDiff(f, t), 1e-12);
}

}  // namespace
