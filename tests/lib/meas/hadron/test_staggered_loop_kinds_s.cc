// The staggered loop kinds on a 4^3 x 8 lattice (1, 2 and 4 processes):
// the local loop of psi = eta is the slice norm of eta; on unit links a
// constant psi is its own shift, so every loop reduces to its sign fields
// times <eta, psi> (sums over the coordinates); every loop is gauge
// invariant under a random SU(3) transformation of the links, eta and psi;
// the Kilcup loop through the base interface writes nothing; the connected
// pair swaps its rows with the pairs and equals the four-link loop for
// equal pairs.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <sstream>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/staggered_loop_kinds_s.h"
#include "stag_corr_test_util.h"

namespace {

using namespace stagcorrtest;
typedef ZAM::LatticeStaggeredFermion SF;
typedef std::complex<double> Cd;

// Reads the table of an accumulator through a writer: the checkpoint of
// `sample` read back.
template <class Loop>
std::vector<Cd> rowOf(Loop& loop, int sample, const std::string& group) {
  // The dump is wrapped in a root element so that the buffer parses as one document. For sample 1
  // of the local loop the path read is /root/loop_one_cross_one/Meas000001/loop.
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  loop.dump(xml, sample);
  ZAM::pop(xml);
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  ZAM::multi1d<ZAM::Complex> c;
  ZAM::read(r, "/root/" + group + "/" + Veltra::measName(sample) + "/loop", c);
  std::vector<Cd> out;
  for (int t = 0; t < c.size(); ++t)
    out.push_back(Cd(c[t].elem().elem().elem().real(), c[t].elem().elem().elem().imag()));
  return out;
}

double maxDiff(const std::vector<Cd>& a, const std::vector<Cd>& b) {
  // Rows of different length get a distance that no bound in this file admits, so an empty or
  // short row cannot pass as equal; the loop itself stops at the shorter one.
  double d = a.size() == b.size() ? 0 : 1e300;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// sum over slice t of w(x) <a, b>(x), w from the global coordinates.
std::vector<Cd> weighted(const SF& a, const SF& b, const std::function<double(int)>& w) {
  // One entry for each of the 8 time slices. They start at zero because a process may hold no site
  // of a slice and must then add nothing to the global sum.
  std::vector<double> re(8, 0.0), im(8, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const std::vector<int> x = gaugetest::coordsOf(i);
    // The weight depends on the global site, not on the local index i, so the expected row is the
    // same for every division of the lattice among processes.
    const int lex = gaugetest::lexOf(x.data());
    Cd s = 0;
    for (int c = 0; c < 3; ++c) {
      const auto& x = a.elem(i).elem(0).elem(c);
      const auto& y = b.elem(i).elem(0).elem(c);
      // The first field is conjugated, as in <a, b>, and the product is summed over the three
      // colours.
      s += std::conj(Cd(x.real(), x.imag())) * Cd(y.real(), y.imag());
    }
    re[coord(lex, 3)] += w(lex) * s.real();
    im[coord(lex, 3)] += w(lex) * s.imag();
  }
  // Until here the arrays hold only this process's sites. After both sums every process has the
  // complete rows and makes the same comparison.
  ZAM::Internal::globalSumArray(re.data(), 8);
  ZAM::Internal::globalSumArray(im.data(), 8);
  std::vector<Cd> out;
  for (int t = 0; t < 8; ++t) out.push_back(Cd(re[t], im[t]));
  return out;
}

// The Lattice base is constructed before the members, so the layout exists when unit and eta are
// made.
struct LoopKinds : Lattice, ::testing::Test {
  Gauge unit = statestest::unitGauge();
  SF eta = gaugetest::randomField<SF>(41);
};

TEST_F(LoopKinds, LocalLoopOfTheSourceItselfIsItsSliceNorm) {
  // The table has room for two samples but only sample 1 is computed, so the test can also see
  // that row 0 is left alone.
  Veltra::local_scalar_loop loop(8, 2, unit, Veltra::NON_GAUGE_INVAR);
  loop.compute(eta, eta, 1);
  const std::vector<Cd> row = rowOf(loop, 1, "loop_one_cross_one");
  EXPECT_LT(maxDiff(row, weighted(eta, eta, [](int) { return 1.0; })), 1e-12);
  // The imaginary part of conj(z) z is ab - ba for z = a + ib, so it is expected to vanish exactly
  // and not just within rounding.
  for (const Cd& z : row) EXPECT_EQ(z.imag(), 0.0);
  // The strict comparison needs a bound above zero; this one is so small that it asks for a zero
  // row in practice.
  EXPECT_LT(maxDiff(rowOf(loop, 0, "loop_one_cross_one"), std::vector<Cd>(8, 0.0)), 0.0 + 1e-300);
}

TEST_F(LoopKinds, ConstantSolutionOnUnitLinksIsItsOwnShift) {
  SF psi;
  {
    // Every site gets the same colour vector (1, 2 - i, 3 - 2i). The symmetric shift then averages
    // equal neighbours and returns psi itself, which leaves only the sign fields to be tested.
    psi = ZAM::zero;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      for (int c = 0; c < 3; ++c) psi.elem(i).elem(0).elem(c) = ZAM::RComplex<double>(c + 1, -c);
  }
  const double m = 0.3;
  auto a = [](int lex, int mu) { return static_cast<double>(alphaOf(lex, mu)); };
  // Each case holds a maker instead of a loop, so the four classes can share one table and are
  // built one at a time behind the base pointer. The sign is the whole weight expected at a site,
  // including the overall minus of the four-link loop.
  struct Case {
    std::function<std::unique_ptr<Veltra::staggered_loops>()> make;
    const char* group;
    std::function<double(int)> sign;
  };
  const Veltra::Stag_shift_option sym = Veltra::SYM_GAUGE_INVAR;
  const std::vector<Case> cases = {
      {[&] { return std::make_unique<Veltra::non_local_scalar_loop>(8, 1, unit, sym); },
       "loop_gamma3_cross_one", [&](int x) { return a(x, 3); }},
      {[&] { return std::make_unique<Veltra::zerolink_pseudoscalar_loop>(8, 1, unit, sym); },
       "loop_gamma5_cross_gamma5", [&](int x) { return a(x, 0) * betaOf(x, 1); }},
      {[&] { return std::make_unique<Veltra::threelink_pseudoscalar_loop>(8, 1, unit, sym); },
       "loop_gamma3gamma5_cross_one", [&](int x) { return a(x, 0) * a(x, 1) * a(x, 2); }},
      {[&] { return std::make_unique<Veltra::fourlink_pseudoscalar_loop>(8, 1, unit, sym); },
       "loop_gamma5_cross_one", [&](int x) { return -a(x, 0) * a(x, 1) * a(x, 2) * a(x, 3); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Veltra::staggered_loops> loop = c.make();
    // The call goes through the base interface, and the derived class supplies both the shift and
    // the signs.
    loop->compute(eta, psi, 0);
    auto* l = loop.get();
    EXPECT_LT(maxDiff(rowOf(*l, 0, c.group), weighted(eta, psi, c.sign)), 1e-12) << c.group;
  }
  Veltra::fourlink_pseudoscalar_kilcup_loop kilcup(8, 1, unit, sym);
  kilcup.compute(eta, psi, 0);  // the base interface: nothing
  EXPECT_LT(maxDiff(rowOf(kilcup, 0, "loop_gamma5_cross_one_k"), std::vector<Cd>(8, 0.0)), 1e-300);
  // This overload takes no source: it contracts psi with its own shift and brings in the mass as
  // the factor -2 m. Here <psi, psi> is 1 + 5 + 13 = 19 at each site, so a site whose four signs
  // multiply to 1 contributes -0.6 * 19 = -11.4.
  kilcup.compute(psi, 0, ZAM::Real(m));
  EXPECT_LT(maxDiff(rowOf(kilcup, 0, "loop_gamma5_cross_one_k"),
                    weighted(psi, psi, [&](int x) {
                      return -2 * m * a(x, 0) * a(x, 1) * a(x, 2) * a(x, 3);
                    })),
            1e-12);
}

TEST_F(LoopKinds, LoopsAreGaugeInvariant) {
  const Gauge u = statestest::randomGauge(43);
  SF psi = gaugetest::randomField<SF>(44);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(45);
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  // The source and the solution need the same g as the links; g then cancels between eta at x and
  // the shifted psi, which also transforms with g at x.
  SF eta_g = g * eta, psi_g = g * psi;
  const Veltra::Stag_shift_option sym = Veltra::SYM_GAUGE_INVAR;
  // Runs one kind of loop on the original and on the transformed fields. make is called twice, so
  // the two results come from separate accumulators.
  auto both = [&](auto make, const char* group) {
    auto a = make(u), b = make(ug);
    a->compute(eta, psi, 0);
    b->compute(eta_g, psi_g, 0);
    const std::vector<Cd> ra = rowOf(*a, 0, group);
    EXPECT_LT(maxDiff(ra, rowOf(*b, 0, group)), 1e-12) << group;
    // Two rows of zeros would also agree, so one slice of the row must be clearly different from
    // zero.
    EXPECT_GT(std::abs(ra[3]), 1e-6) << group;
  };
  both([&](const Gauge& v) { return std::make_unique<Veltra::local_scalar_loop>(8, 1, v, sym); },
       "loop_one_cross_one");
  both([&](const Gauge& v) { return std::make_unique<Veltra::non_local_scalar_loop>(8, 1, v, sym); },
       "loop_gamma3_cross_one");
  both([&](const Gauge& v) {
    return std::make_unique<Veltra::threelink_pseudoscalar_loop>(8, 1, v, sym);
  }, "loop_gamma3gamma5_cross_one");
  both([&](const Gauge& v) {
    return std::make_unique<Veltra::fourlink_pseudoscalar_loop>(8, 1, v, sym);
  }, "loop_gamma5_cross_one");
}

// The connected pair's rows, read from its final block's means of one
// sample each (n_samples 2, the same sample twice).
std::pair<std::vector<Cd>, std::vector<Cd>> pairRows(Veltra::fourlink_pseudoscalar_stoch_conn& p) {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  p.dump(xml);
  ZAM::pop(xml);
  std::istringstream is(xml.str());
  ZAM::XMLReader r(is);
  std::pair<std::vector<Cd>, std::vector<Cd>> out;
  // The number k is part of both the block name and the element name: the first row is at
  // Mean1/stoch_conn_corr1 and the second at Mean2/stoch_conn_corr2.
  for (int k = 1; k <= 2; ++k) {
    ZAM::multi1d<ZAM::Complex> c;
    ZAM::read(r, "/root/stoch_conn_g5_cross_1/Mean" + std::to_string(k) + "/stoch_conn_corr" +
                     std::to_string(k), c);
    for (int t = 0; t < c.size(); ++t)
      (k == 1 ? out.first : out.second)
          .push_back(Cd(c[t].elem().elem().elem().real(), c[t].elem().elem().elem().imag()));
  }
  return out;
}

TEST_F(LoopKinds, ConnectedPairCrossesThePairs) {
  const Gauge u = statestest::randomGauge(47);
  SF eta2 = gaugetest::randomField<SF>(48);
  SF psi1 = gaugetest::randomField<SF>(49), psi2 = gaugetest::randomField<SF>(50);
  const Veltra::Stag_shift_option sym = Veltra::SYM_GAUGE_INVAR;
  Veltra::fourlink_pseudoscalar_stoch_conn ab(8, 2, u, sym), ba(8, 2, u, sym), aa(8, 2, u, sym);
  // The final block needs at least two samples. Both are given the same fields, so the mean is the
  // value of a single sample and can be compared with a loop computed once.
  for (int s = 0; s < 2; ++s) {
    // Row 1 contracts the first source with the shifted second solution, and row 2 the second
    // source with the shifted first solution. Exchanging the pairs therefore exchanges the rows:
    // eta with psi2 is row 1 of ab and row 2 of ba.
    ab.compute(eta, eta2, psi1, psi2, s);
    ba.compute(eta2, eta, psi2, psi1, s);
    aa.compute(eta, eta, psi1, psi1, s);
  }
  const auto rab = pairRows(ab), rba = pairRows(ba), raa = pairRows(aa);
  EXPECT_LT(maxDiff(rab.first, rba.second), 1e-12);
  EXPECT_LT(maxDiff(rab.second, rba.first), 1e-12);
  EXPECT_LT(maxDiff(raa.first, raa.second), 1e-12);
  // With equal pairs both rows become eta with the shifted psi1, which is what the four-link loop
  // stores.
  Veltra::fourlink_pseudoscalar_loop four(8, 1, u, sym);
  four.compute(eta, psi1, 0);
  EXPECT_LT(maxDiff(raa.first, rowOf(four, 0, "loop_gamma5_cross_one")), 1e-12);
}

// A loop whose tables the test reads word for word.
template <class L>
struct Open : L {
  using L::L;
  std::vector<ZAM::Complex> words() const { return wordsOf(this->corr_samples); }
  // Flattens a table sample by sample, with time running fastest; two samples of 8 slices give 16
  // numbers.
  static std::vector<ZAM::Complex> wordsOf(const ZAM::multi2d<ZAM::Complex>& t) {
    std::vector<ZAM::Complex> w;
    for (int s = 0; s < t.size2(); ++s)
      for (int x = 0; x < t.size1(); ++x) w.push_back(t(s, x));
    return w;
  }
};
struct OpenPair : Open<Veltra::fourlink_pseudoscalar_stoch_conn> {
  using Open::Open;
  // The pair keeps two tables, so this hides the version in Open and appends the second table to
  // the first, 32 numbers for two samples.
  std::vector<ZAM::Complex> words() const {
    std::vector<ZAM::Complex> w = wordsOf(corr1_samples), w2 = wordsOf(corr2_samples);
    w.insert(w.end(), w2.begin(), w2.end());
    return w;
  }
};

// Sizes are compared first so that memcmp stays within both arrays. Comparing bytes is stricter
// than ==, since it tells 0.0 from -0.0.
bool sameWords(const std::vector<ZAM::Complex>& a, const std::vector<ZAM::Complex>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(ZAM::Complex)) == 0;
}

// What a driver does with one sample: one shift to the full hypercube,
// whose subsets serve the non-local and three-link loops as they form, and
// one pass over the sites for the rest; the tables hold what the loops'
// own computes store, bit for bit.
TEST_F(LoopKinds, OneShiftAndOnePassStoreWhatEachComputeStores) {
  const Gauge u = statestest::randomGauge(51);
  const SF psi = gaugetest::randomField<SF>(52), eta2 = gaugetest::randomField<SF>(53),
           psi2 = gaugetest::randomField<SF>(54);
  const Veltra::Stag_shift_option sym = Veltra::SYM_GAUGE_INVAR;
  const ZAM::Real mass(0.37);
  // The test makes two equal sets of loops: one is filled by the loops' own computes, the other
  // through traces that share shifts and site passes.
  struct Loops {
    Open<Veltra::local_scalar_loop> scalar;
    Open<Veltra::non_local_scalar_loop> nonLocal;
    Open<Veltra::threelink_pseudoscalar_loop> three;
    Open<Veltra::fourlink_pseudoscalar_loop> four;
    Open<Veltra::fourlink_pseudoscalar_kilcup_loop> kilcup;
    Open<Veltra::zerolink_pseudoscalar_loop> zero;
    OpenPair pair;
    Loops(const Gauge& u, Veltra::Stag_shift_option o)
        : scalar(8, 2, u, o), nonLocal(8, 2, u, o), three(8, 2, u, o), four(8, 2, u, o),
          kilcup(8, 2, u, o), zero(8, 2, u, o), pair(8, 2, u, o) {}
  } each(u, sym), fused(u, sym);
  // The computes take references to non-const fields, while the originals are const and are used
  // again below, so the computes get copies.
  SF e = eta, p = psi, e2 = eta2, p2 = psi2;
  each.scalar.compute(e, p, 1);
  each.nonLocal.compute(e, p, 1);
  each.three.compute(e, p, 1);
  each.four.compute(e, p, 1);
  each.kilcup.compute(p, 1, mass);
  each.zero.compute(e, p, 1);
  each.pair.compute(e, e2, p, p2, 1);

  Veltra::StagCornerShifts shifts(u);
  ZAM::multi1d<int> all(4);
  all = 1;
  // The full offset passes through every smaller corner on its way. The two loops that need one of
  // these corners are traced inside the visitor, while r holds that corner, and so need no shift
  // of their own.
  const SF& psi_s = shifts.shift(all, psi, [&](int corner, const SF& r) {
    if (corner == Veltra::non_local_scalar_loop::corner) {
      const Veltra::LoopTrace t = fused.nonLocal.trace(eta, r);
      Veltra::traceLoops(1, &t, 1);
    }
    if (corner == Veltra::threelink_pseudoscalar_loop::corner) {
      const Veltra::LoopTrace t = fused.three.trace(eta, r);
      Veltra::traceLoops(1, &t, 1);
    }
  });
  // These five contractions need only unshifted fields or psi_s. Their pass runs before shifts is
  // used again for psi2, so it does not depend on psi_s outliving that call.
  const Veltra::LoopTrace pass[5] = {
      fused.scalar.trace(eta, psi), fused.four.trace(eta, psi_s),
      fused.kilcup.trace(psi, psi_s, mass), fused.zero.trace(eta, psi),
      fused.pair.trace2(eta2, psi_s)};
  Veltra::traceLoops(1, pass, 5);
  // Row 1 of the pair is the only contraction with the shifted psi2, so it needs a second shift
  // and a pass of its own.
  const Veltra::LoopTrace last = fused.pair.trace1(eta, shifts.shift(all, psi2));
  Veltra::traceLoops(1, &last, 1);

  // The words cover the whole table, including the row of sample 0 that neither set computes, so a
  // value stored under the wrong sample would show as well.
  EXPECT_TRUE(sameWords(each.scalar.words(), fused.scalar.words()));
  EXPECT_TRUE(sameWords(each.nonLocal.words(), fused.nonLocal.words()));
  EXPECT_TRUE(sameWords(each.three.words(), fused.three.words()));
  EXPECT_TRUE(sameWords(each.four.words(), fused.four.words()));
  EXPECT_TRUE(sameWords(each.kilcup.words(), fused.kilcup.words()));
  EXPECT_TRUE(sameWords(each.zero.words(), fused.zero.words()));
  EXPECT_TRUE(sameWords(each.pair.words(), fused.pair.words()));
  // As in the gauge test, this makes sure that the tables compared above are not merely both zero.
  EXPECT_GT(std::abs(rowOf(fused.kilcup, 1, "loop_gamma5_cross_one_k")[3]), 1e-6);
}

}  // namespace
