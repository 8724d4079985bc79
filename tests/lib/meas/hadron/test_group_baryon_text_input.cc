// The text description of group baryon operators on 4^3 x 8, on 1 and 2
// processes:
//  - the lists and the completed parameters of a small file: dilution
//    extents permuted by the conjugate orderings, decoded displacements,
//    the conjugate coefficients, the operators' zero tables, the solution
//    file names; a file of no operators and no terms;
//  - DilSwap over the six orderings;
//  - a file describing the four components of NUCLEON as sums of terms:
//    the operators of its lists equal NUCLEON on random quarks.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "gauge_test_util.h"
#include "group_baryon_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/group_baryon_text_input.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace groupbaryontest;
using namespace Veltra::GroupBaryonOperatorEnv;
using ZAM::LatticeComplex;
using ZAM::LatticeFermion;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::complex<double> C;

C value(const ZAM::Complex& c) {
  return C(c.elem().elem().elem().real(), c.elem().elem().elem().imag());
}

class GroupBaryonText : public ::testing::Test {
 protected:
  GroupBaryonText() {
    gaugetest::ensureLayout(4, 4, 4, 8);
    Veltra::QuarkSmearingEnv::registerAll();
    Veltra::LinkSmearingEnv::registerAll();
    Veltra::BaryonOperatorEnv::registerAll();
  }
  // The parameters naming a file of the given text (written by the
  // primary node, which alone reads it), with the gauge field u.
  Params withFile(const std::string& text) {
    const std::string file =
        "group_baryon_text_np" + std::to_string(ZAM::Layout::numNodes()) + ".txt";
    if (ZAM::Layout::primaryNode()) std::ofstream(file) << text;
    std::istringstream is(groupBaryonXML("", 2, "", file));
    ZAM::XMLReader xml(is);
    Params p(xml, "/GroupBaryon");
    for (int mu = 0; mu < 4; ++mu) p.gauge.u[mu] = u[mu];
    files.push_back(file);
    return p;
  }
  ~GroupBaryonText() override {
    if (ZAM::Layout::primaryNode())
      for (const std::string& f : files) std::remove(f.c_str());
  }
  std::vector<std::string> files;
  const Gauge u = gaugetest::gaugeFrom(9, gaugetest::randomSU3);
  ZAM::multi1d<GroupBaryonOp> ops, conj_ops;
  ZAM::multi1d<GroupBaryonQQQ> qqq, conj_qqq;
};

std::string names(const std::string& stem, int n) {
  std::string s;
  for (int j = 0; j < n; ++j) s += " " + stem + std::to_string(j);
  return s + "\n";
}

TEST_F(GroupBaryonText, ListsAndParametersOfAFile) {
  Params p = withFile(
      "4 4 4 8\n3  0 1 2  1 0 2  2 1 0\n1  0 1 2\n4 8 12\n2  0 opA  1 opB\n2\n"
      "7  1 3 4  0 2 -3  2  1  0 0.5 0.25\n"
      "8  1 1 3  0 0 0  0  2  1 1.0 -1.0  0 0.5 0.25\n" +
      names("a", 4) + names("b", 8) + names("c", 12));
  ReadTextInput(p, ops, conj_ops, qqq, conj_qqq);

  EXPECT_EQ(p.num_mom, 1);
  EXPECT_EQ(p.num_conj_orderings, 3);
  EXPECT_EQ(p.num_orderings, 1);
  const int rows[3][3] = {{4, 8, 12}, {8, 4, 12}, {12, 8, 4}};
  ASSERT_EQ(p.dilution_extents.size(), 3);
  for (int k = 0; k < 3; ++k)
    for (int m = 0; m < 3; ++m) EXPECT_EQ(p.dilution_extents[k][m], rows[k][m]) << k << m;
  ASSERT_EQ(p.operator_names.size(), 2);
  EXPECT_EQ(p.operator_names[1], "opB");
  for (int m = 0; m < 3; ++m) {
    ASSERT_EQ(p.qprops.solns[m].Soln_file_names.size(), rows[0][m]);
    EXPECT_EQ(p.qprops.solns[m].Soln_file_names[rows[0][m] - 1],
              std::string(1, char('a' + m)) + std::to_string(rows[0][m] - 1));
  }

  ASSERT_EQ(qqq.size(), 2);
  ASSERT_EQ(conj_qqq.size(), 2);
  const int sel[3][4] = {{0, 0, 0, 0}, {2, 1, 2, 2}, {-3, 2, -2, 6}};
  const int spins[3] = {0, 2, 3};
  for (int q = 0; q < 3; ++q) {
    const QuarkSelection_t& s = qqq[0].quarks[q];
    EXPECT_EQ(s.spin, spins[q]);
    const int got[4] = {s.disp_code, s.disp_dir, s.disp_len, s.disp_index};
    for (int f = 0; f < 4; ++f) EXPECT_EQ(got[f], sel[q][f]) << q << f;
    EXPECT_EQ(conj_qqq[0].quarks[q].disp_index, sel[q][3]);
  }
  // Spins 1 3 4: two of spin index 2 or 3, conj(c); spins 1 1 3: -conj(c).
  EXPECT_EQ(value(conj_qqq[0].coeffs[0]), C(0.5, -0.25));
  ASSERT_EQ(conj_qqq[1].num_ops, 2);
  EXPECT_EQ(value(qqq[1].coeffs[0]), C(1.0, -1.0));
  EXPECT_EQ(value(conj_qqq[1].coeffs[0]), C(-1.0, -1.0));
  EXPECT_EQ(value(conj_qqq[1].coeffs[1]), C(-0.5, 0.25));
  EXPECT_EQ(qqq[1].op_ptrs[0], &ops[1]);
  EXPECT_EQ(conj_qqq[1].op_ptrs[1], &conj_ops[0]);
  EXPECT_EQ(qqq[1].index, 1);
  ASSERT_EQ(qqq[0].orderings.size(), 1);
  ASSERT_EQ(conj_qqq[0].orderings.size(), 3);
  EXPECT_EQ(conj_qqq[0].orderings[2].op(3, 7, 11).values.size1(), 8);
  // The terms' copies of p hold no file names.
  EXPECT_EQ(qqq[0].params.qprops.solns.size(), 0);

  ASSERT_EQ(ops.size(), 2);
  ASSERT_EQ(conj_ops.size(), 2);
  for (const auto* list : {&ops, &conj_ops})
    for (int m = 0; m < 2; ++m) {
      const BaryonOperator_t& b = (*list)[m].bar_op;
      EXPECT_EQ(b.marker, 1);
      ASSERT_EQ(b.orderings.size(), list == &ops ? 1 : 3);
      double largest = 0;
      for (int o = 0; o < b.orderings.size(); ++o)
        for (int t = 0; t < 8; ++t)
          largest = std::max(largest, std::abs(value(b.orderings[o].op(3, 7, 11).values[0](0, t))));
      EXPECT_EQ(largest, 0.0);
    }
  EXPECT_EQ(conj_ops[0].bar_op.perms[2][0], 2);
  // The flat form of an operator's table: 4 + 1 x 384 x 1 x 8 values.
  EXPECT_EQ(ops[0].bar_op.serialize().size(), 4 + 384 * 8);
}

TEST_F(GroupBaryonText, AFileOfNoOperatorsAndNoTerms) {
  Params p = withFile("2 2 2 4 1 0 1 2 1 0 1 2 1 2 3 0 0 x0 y0 y1 z0 z1 z2");
  ReadTextInput(p, ops, conj_ops, qqq, conj_qqq);
  EXPECT_EQ(ops.size(), 0);
  EXPECT_EQ(conj_qqq.size(), 0);
  EXPECT_EQ(p.orderings.size(), 1);
  EXPECT_EQ(p.conj_orderings.size(), 1);
  for (int m = 0; m < 3; ++m) EXPECT_EQ(p.qprops.solns[m].Soln_file_names.size(), m + 1);
  EXPECT_EQ(p.latt_size[3], 4);
}

TEST(DilSwap, PermutesByTheOrdering) {
  const int want[6][3] = {{10, 20, 30}, {30, 20, 10}, {10, 30, 20},
                          {20, 10, 30}, {20, 30, 10}, {30, 10, 20}};
  for (int o = 0; o < 6; ++o)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DilSwap(o, 10, 20, 30, i), want[o][i]) << o << i;
}

// NUCLEON_k = sum over (al, be, ga) of c_k(al, be, ga) times the term of
// those spins (see test_group_baryon.cc): the file lists the terms with
// their coefficients into the four operators k.
TEST_F(GroupBaryonText, OperatorsOfANucleonFileEqualNucleon) {
  const double w = 1 / std::sqrt(2.0);
  const double U[4][4] = {{0, w, 0, -w}, {-w, 0, w, 0}, {0, w, 0, w}, {-w, 0, -w, 0}};
  const int cg5[4][3] = {{1, 0, 1}, {0, 1, -1}, {3, 2, 1}, {2, 3, -1}};
  std::ostringstream file;
  file.precision(17);
  std::ostringstream terms;
  terms.precision(17);
  int D = 0;
  for (int al = 0; al < 4; ++al)
    for (int be = 0; be < 4; ++be)
      for (int ga = 0; ga < 4; ++ga) {
        double c2 = 0;
        for (const auto& e : cg5) c2 += e[2] * U[al][e[0]] * U[be][e[1]];
        std::ostringstream contributions;
        contributions.precision(17);
        int n = 0;
        for (int k = 0; k < 4; ++k) {
          const double c = c2 * U[ga][k];
          if (c == 0) continue;
          contributions << " " << k << " " << c << " 0";
          ++n;
        }
        if (n == 0) continue;
        terms << D++ << " " << al + 1 << " " << be + 1 << " " << ga + 1 << " 0 0 0 0 " << n
              << contributions.str() << "\n";
      }
  file << "4 4 4 8 1 0 1 2 1 0 1 2 1 1 1 4 0 N0 1 N1 2 N2 3 N3 " << D << "\n"
       << terms.str() << "s0 s1 s2\n";
  Params p = withFile(file.str());
  ReadTextInput(p, ops, conj_ops, qqq, conj_qqq);
  ASSERT_EQ(qqq.size(), D);

  std::istringstream is(
      "<BaryonOperator><version>2</version><BaryonOperatorType>NUCLEON</BaryonOperatorType>"
      "<SourceQuarkSmearing><wvf_kind>NONE</wvf_kind></SourceQuarkSmearing><SinkQuarkSmearing>"
      "<wvf_kind>NONE</wvf_kind></SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE"
      "</LinkSmearingType></LinkSmearing></BaryonOperator>");
  ZAM::XMLReader xml(is);
  const Veltra::Handle<Veltra::BaryonOperator<LatticeFermion>> nucleon(
      Veltra::TheBaryonOperatorFactory::Instance().createObject("NUCLEON", xml, "/BaryonOperator",
                                                                u));
  const LatticeFermion q1 = gaugetest::randomField<LatticeFermion>(401),
                       q2 = gaugetest::randomField<LatticeFermion>(402),
                       q3 = gaugetest::randomField<LatticeFermion>(403);
  const ZAM::multi1d<LatticeComplex> want = (*nucleon)(q1, q2, q3, 1);
  const ZAM::multi1d<LatticeComplex> got = operatorFields(qqq, 4, q1, q2, q3, 1);
  for (int k = 0; k < 4; ++k) {
    const LatticeComplex d = got[k] - want[k];
    EXPECT_LE(
        std::sqrt(gaugetest::toDouble(ZAM::norm2(d)) / gaugetest::toDouble(ZAM::norm2(want[k]))),
        1e-13)
        << k;
  }
}

}  // namespace
