// The group baryon operators on a random SU(3) field of 4^3 x 8, on 1 and
// 2 processes:
//  - the parameter record as read from XML and its summary: what the
//    reading prints and keeps (defaults of absent elements included), the
//    exact summary text, and a missing element as the reader's error;
//  - GROUP_BARYON made from XML: sixteen terms of one spin each combine
//    into the four components of NUCLEON (q = U^T U q with U the
//    DeGrand-Rossi change of basis of the header, Cg5 entries (1,0) =
//    (3,2) = 1, (0,1) = (2,3) = -1);
//  - a displaced term: gauge invariant (quarks g q, links g u g^+), PLUS
//    and MINUS displacing opposite ways;
//  - the operator's six MINUS contractions with three different codes,
//    each against the fields displaced for it, and the PLUS one;
//  - the noise of a dilution scheme, and the flat forms of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "gauge_test_util.h"
#include "group_baryon_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/group_baryon_operator.h"
#include "meas/hadron/simple_baryon_operator_w.h"
#include "meas/smear/displacement.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "util/ferm/diractodr.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace groupbaryontest;
using namespace Veltra::GroupBaryonOperatorEnv;
using Veltra::BaryonOperator;
using Veltra::Handle;
using ZAM::LatticeComplex;
using ZAM::LatticeFermion;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::complex<double> C;

const double w = 1 / std::sqrt(2.0);
// psi_DR = U psi_D.
const double kU[4][4] = {{0, w, 0, -w}, {-w, 0, w, 0}, {0, w, 0, w}, {-w, 0, -w, 0}};
const int kCg5[4][3] = {{1, 0, 1}, {0, 1, -1}, {3, 2, 1}, {2, 3, -1}};

class GroupBaryon : public ::testing::Test {
 protected:
  GroupBaryon() {
    gaugetest::ensureLayout(4, 4, 4, 8);
    Veltra::QuarkSmearingEnv::registerAll();
    Veltra::LinkSmearingEnv::registerAll();
    Veltra::BaryonOperatorEnv::registerAll();
  }
  Handle<BaryonOperator<LatticeFermion>> make(const std::string& text, const std::string& key,
                                              const Gauge& field) {
    std::istringstream is(text);
    ZAM::XMLReader xml(is);
    const std::string root = key == "NUCLEON" ? "/BaryonOperator" : "/GroupBaryon";
    return Handle<BaryonOperator<LatticeFermion>>(
        Veltra::TheBaryonOperatorFactory::Instance().createObject(key, xml, root, field));
  }
  Params params(const std::string& text) {
    std::istringstream is(text);
    ZAM::XMLReader xml(is);
    return Params(xml, "/GroupBaryon");
  }
  const Gauge u = gaugetest::gaugeFrom(7, gaugetest::randomSU3);
  const LatticeFermion q1 = gaugetest::randomField<LatticeFermion>(301);
  const LatticeFermion q2 = gaugetest::randomField<LatticeFermion>(302);
  const LatticeFermion q3 = gaugetest::randomField<LatticeFermion>(303);
};

double relDiff(const LatticeComplex& a, const LatticeComplex& b) {
  const LatticeComplex d = a - b;
  return std::sqrt(gaugetest::toDouble(ZAM::norm2(d)) / gaugetest::toDouble(ZAM::norm2(b)));
}

TEST_F(GroupBaryon, ParametersAsReadAndTheirSummary) {
  const Selection s[3] = {{1, 0}, {2, 3}, {4, -1}};
  const Params p = params(groupBaryonXML(quarksXML(s, 2)));
  EXPECT_EQ(p.name, "G");
  EXPECT_EQ(p.j_decay, 3);
  EXPECT_EQ(p.latt_size.size(), 4);
  EXPECT_EQ(p.gauge.u.size(), 4);
  ASSERT_EQ(p.dilutions.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.dilutions[i].N, 4);
    EXPECT_EQ(p.dilutions[i].j_decay, 3);
    EXPECT_EQ(p.dilutions[i].spin_mask.size(), 0);
  }
  EXPECT_EQ(p.link_smearing.id, "NONE");
  EXPECT_EQ(p.source_smearing.source.id, "POINT_SOURCE");
  EXPECT_EQ(p.source_quark_smearing.id, "NONE");
  // Selections: spin less 1; code 3 forward along 2, -1 backward along 0.
  ASSERT_EQ(p.quark_selections.size(), 3);
  const int want[3][5] = {{0, 0, 0, 0, 0}, {3, 1, 2, 2, 3}, {-1, 3, 0, -2, 4}};
  for (int i = 0; i < 3; ++i) {
    const QuarkSelection_t& q = p.quark_selections[i];
    const int got[5] = {q.disp_code, q.spin, q.disp_dir, q.disp_len, q.disp_index};
    for (int f = 0; f < 5; ++f) EXPECT_EQ(got[f], want[i][f]) << i << " " << f;
  }
  // Three lattice extents stay three.
  std::string three = groupBaryonXML();
  three.replace(three.find("4 4 4 8"), 7, "4 4 8");
  EXPECT_EQ(params(three).latt_size.size(), 3);

  ZAM::XMLBufferWriter out;
  write(out, "Summary", p);
  ZAM::XMLReader r(out);
  int version = 0;
  ZAM::read(r, "/Summary/version", version);
  EXPECT_EQ(version, 1);
  for (const char* tag :
       {"nrow", "LinkSmearing/LinkSmearingType", "InputFileName", "mom2_max", "j_decay"})
    EXPECT_EQ(r.count(std::string("/Summary/") + tag), 1) << tag;
}

// Exactly what the reading prints and keeps, and the summary written.
TEST_F(GroupBaryon, ParameterRecordAsReadPrintedAndWritten) {
  const std::string smear =
      "<SourceQuarkSmearing><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2</wvf_param>"
      "</SourceQuarkSmearing>";
  const Selection s[3] = {{1, 1}, {2, -2}, {3, 0}};
  std::string text = groupBaryonXML(quarksXML(s, 2), 2, smear);
  // Without DispLength the length is 0.
  text.replace(text.find("<DispLength>2</DispLength>"), 26, "");
  testing::internal::CaptureStdout();
  const Params p = params(text);
  const std::string out = testing::internal::GetCapturedStdout();
  if (ZAM::Layout::nodeNumber() == 0) {
    EXPECT_EQ(out, "G Version 2\ngroup_baryon_ops.txt\n");
  }
  EXPECT_EQ(p.baryon_type, "nucleon");
  EXPECT_EQ(p.input_file_name, "group_baryon_ops.txt");
  EXPECT_EQ(p.sink_smearing.sink.id, "POINT_SINK");
  EXPECT_EQ(p.link_smearing.path, "/Param/LinkSmearing");
  EXPECT_EQ(p.source_quark_smearing.id, "GAUGE_INV_GAUSSIAN");
  EXPECT_EQ(p.source_quark_smearing.path, "/SourceQuarkSmearing");
  // An absent smearing is NONE, as a group of its own.
  EXPECT_EQ(p.sink_quark_smearing.id, "NONE");
  EXPECT_EQ(p.sink_quark_smearing.xml,
            "<SinkQuarkSmearing><wvf_kind>NONE</wvf_kind></SinkQuarkSmearing>\n");
  EXPECT_EQ(p.sink_quark_smearing.path, "/SinkQuarkSmearing");
  ASSERT_EQ(p.quark_selections.size(), 3);
  EXPECT_EQ(p.quark_selections[0].disp_len, 0);
  EXPECT_EQ(p.quark_selections[1].disp_len, 0);
  EXPECT_EQ(p.gauge.cfg.cfg_file, "none");
  EXPECT_EQ(p.mom2_max, 0);
  for (int mu = 0; mu < 4; ++mu) EXPECT_EQ(p.latt_size[mu], mu < 3 ? 4 : 8);
  // Without Quarks there are no selections.
  EXPECT_EQ(params(groupBaryonXML()).quark_selections.size(), 0);

  ZAM::XMLBufferWriter xml;
  write(xml, "Summary", p);
  // The link smearing is its group's text as read. The text is kept on
  // the primary node.
  if (ZAM::Layout::nodeNumber() == 0) {
    EXPECT_EQ(xml.printCurrentContext(),
              "\n<Summary>\n  <version>1</version>\n  <nrow>4 4 4 8</nrow><LinkSmearing>\n"
              "      <LinkSmearingType>NONE</LinkSmearingType>\n    </LinkSmearing>\n\n\n"
              "  <InputFileName>group_baryon_ops.txt</InputFileName>\n  <mom2_max>0</mom2_max>\n"
              "  <j_decay>3</j_decay>\n</Summary>");
  }
}

// A missing element is the reader's text error, which passes to the caller.
TEST_F(GroupBaryon, MissingElementIsTheReadersError) {
  for (const std::string tag : {"Name", "version", "LattSize", "Baryon_type", "SourceSmearing",
                                "SinkSmearing", "InputFileName", "Cfg"}) {
    std::string text = groupBaryonXML();
    const size_t open = text.find("<" + tag + ">");
    const std::string close = "</" + tag + ">";
    const size_t end = text.find(close, open) + close.size();
    text.erase(open, end - open);
    try {
      params(text);
      ADD_FAILURE() << tag << " missing was read";
    } catch (const std::string& e) {
      EXPECT_NE(e.find(tag), std::string::npos) << tag << ": " << e;
    }
  }
}

TEST_F(GroupBaryon, RegistersItsKeyOnce) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(registerAll());
  EXPECT_TRUE(registerAll());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("registered everything\nregistered everything\n"), std::string::npos);
  const auto keys = Veltra::TheBaryonOperatorFactory::Instance().keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "GROUP_BARYON"), 1);
}

// NUCLEON_k(q) = sum_{a,b} Cg5(a, b) eps q1[a] q2[b] q3[k], q = U^T (U q):
// the terms of spins (al, be, ga) in the DR basis with the coefficients
// sum_{a,b} Cg5(a, b) U(al, a) U(be, b) U(ga, k).
TEST_F(GroupBaryon, TermsFromXMLCombineIntoTheNucleon) {
  const Handle<BaryonOperator<LatticeFermion>> nucleon = make(
      "<BaryonOperator><version>2</version><BaryonOperatorType>NUCLEON</BaryonOperatorType>"
      "<SourceQuarkSmearing><wvf_kind>NONE</wvf_kind></SourceQuarkSmearing><SinkQuarkSmearing>"
      "<wvf_kind>NONE</wvf_kind></SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE"
      "</LinkSmearingType></LinkSmearing></BaryonOperator>",
      "NUCLEON", u);
  const ZAM::multi1d<LatticeComplex> want = (*nucleon)(q1, q2, q3, 1);
  LatticeComplex sum[4];
  for (int k = 0; k < 4; ++k) sum[k] = ZAM::zero;
  for (int al = 0; al < 4; ++al)
    for (int be = 0; be < 4; ++be)
      for (int ga = 0; ga < 4; ++ga) {
        double c2 = 0;
        for (const auto& e : kCg5) c2 += e[2] * kU[al][e[0]] * kU[be][e[1]];
        double c[4], any = 0;
        for (int k = 0; k < 4; ++k) any += std::fabs(c[k] = c2 * kU[ga][k]);
        if (any == 0) continue;
        const Selection s[3] = {{al + 1, 0}, {be + 1, 0}, {ga + 1, 0}};
        const auto term = make(groupBaryonXML(quarksXML(s, 0)), "GROUP_BARYON", u);
        for (int isign : {1, -1}) {
          const ZAM::multi1d<LatticeComplex> t = (*term)(q1, q2, q3, isign);
          ASSERT_EQ(t.size(), 1);
          if (isign == -1) {
            // Without displacement the sign changes nothing.
            EXPECT_LE(relDiff(t[0], (*term)(q1, q2, q3, 1)[0]), 1e-15);
            continue;
          }
          for (int k = 0; k < 4; ++k) sum[k] += ZAM::Real(c[k]) * t[0];
        }
      }
  for (int k = 0; k < 4; ++k) EXPECT_LE(relDiff(sum[k], want[k]), 1e-13) << k;
}

// Displaced quarks transform like quarks at the site they are moved to, so
// the contraction of three is gauge invariant; MINUS moves them back.
TEST_F(GroupBaryon, DisplacedTermIsGaugeInvariantAndMinusDisplacesBackwards) {
  const Selection s[3] = {{2, 2}, {1, -3}, {3, 1}};
  const std::string text = groupBaryonXML(quarksXML(s, 2));
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(23);
  Gauge ug(4);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix gs = ZAM::shift(g, ZAM::FORWARD, mu);
    ug[mu] = g * u[mu] * ZAM::adj(gs);
  }
  const auto term = make(text, "GROUP_BARYON", u);
  const auto term_g = make(text, "GROUP_BARYON", ug);
  const LatticeFermion g1 = g * q1, g2 = g * q2, g3 = g * q3;
  for (int isign : {1, -1}) {
    const LatticeComplex a = (*term)(q1, q2, q3, isign)[0];
    const LatticeComplex b = (*term_g)(g1, g2, g3, isign)[0];
    EXPECT_LE(relDiff(b, a), 1e-13) << isign;
  }
  // By hand: spin components of the DR quarks, displaced by +-2.
  const ZAM::SpinMatrix U = Veltra::DiracToDRMat();
  for (int isign : {1, -1}) {
    LatticeFermion d1 = U * q1, d2 = U * q2, d3 = U * q3;
    Veltra::displacement(u, d1, 2 * isign, 1);
    Veltra::displacement(u, d2, -2 * isign, 2);
    Veltra::displacement(u, d3, 2 * isign, 0);
    const LatticeComplex want =
        ZAM::colorContract(ZAM::peekSpin(d1, 1), ZAM::peekSpin(d2, 0), ZAM::peekSpin(d3, 2));
    EXPECT_LE(relDiff((*term)(q1, q2, q3, isign)[0], want), 1e-14) << isign;
  }
}

// MINUS: colour slot n holds quark n displaced by the selection the entry
// puts there (entry d[1] = T(1, 0, 2) reads quark 0 moved by selection 1).
TEST_F(GroupBaryon, OperatorContractionsReadTheFieldsMadeForThem) {
  const Selection s[3] = {{1, 1}, {3, -2}, {4, 0}};
  const GroupBaryonOp op(params(groupBaryonXML(quarksXML(s, 1))), u);
  const ZAM::SpinMatrix U = Veltra::DiracToDRMat();
  const LatticeFermion dr[3] = {U * q1, U * q2, U * q3};
  const int dir[3] = {0, 1, 0}, len[3] = {1, -1, 0}, spin[3] = {0, 2, 3};
  auto field = [&](int slot, int sel, int isign) {
    LatticeFermion f = dr[slot];
    Veltra::displacement(u, f, isign * len[sel], dir[sel]);
    const ZAM::LatticeColorVector v = ZAM::peekSpin(f, spin[sel]);
    return v;
  };
  auto T = [&](int a, int b, int c, int isign) {
    const LatticeComplex t =
        ZAM::colorContract(field(0, a, isign), field(1, b, isign), field(2, c, isign));
    return t;
  };
  const ZAM::multi1d<LatticeComplex> minus = op(q1, q2, q3, -1);
  ASSERT_EQ(minus.size(), 6);
  const struct {
    int a, b, c;
    double f;
  } entries[6] = {{0, 1, 2, 2},  {1, 0, 2, 1},  {0, 2, 1, 1},
                  {2, 1, 0, -2}, {1, 2, 0, -1}, {2, 0, 1, -1}};
  for (int n = 0; n < 6; ++n) {
    const LatticeComplex want =
        ZAM::Real(entries[n].f) * T(entries[n].a, entries[n].b, entries[n].c, -1);
    EXPECT_LE(relDiff(minus[n], want), 1e-14) << n;
  }
  const ZAM::multi1d<LatticeComplex> plus = op(q1, q2, q3, 1);
  ASSERT_EQ(plus.size(), 1);
  EXPECT_LE(relDiff(plus[0], T(0, 1, 2, 1)), 1e-14);

  // Three identical selections: 2T, T, T, -2T, -T, -T, summing to zero.
  const Selection same[3] = {{2, 3}, {2, 3}, {2, 3}};
  const GroupBaryonOp op2(params(groupBaryonXML(quarksXML(same, 1))), u);
  const ZAM::multi1d<LatticeComplex> m2 = op2(q1, q2, q3, -1);
  LatticeComplex total = ZAM::zero;
  for (int n = 0; n < 6; ++n) total += m2[n];
  EXPECT_LE(std::sqrt(gaugetest::toDouble(ZAM::norm2(total))),
            1e-13 * std::sqrt(gaugetest::toDouble(ZAM::norm2(m2[1]))));
  EXPECT_LE(relDiff(m2[0], ZAM::Real(2) * m2[1]), 1e-15);
}

TEST_F(GroupBaryon, NoiseOfADilutionScheme) {
  GroupBaryonQQQ term(params(groupBaryonXML()), u);
  const Params::dilution_t d = scheme(2, 5, 0, 1);
  ZAM::Seed before, after;
  ZAM::RNG::savern(before);
  const LatticeFermion eta = term(d);
  ZAM::RNG::savern(after);
  EXPECT_EQ(ZAM::toBool(before == after), true);
  const LatticeFermion again = term(d);
  EXPECT_EQ(gaugetest::toDouble(ZAM::norm2(eta - again)), 0.0);
  int bad = 0, kept = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    int x[4];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    const bool on = x[3] == 5 && x[0] % 2 == 0 && x[1] % 2 == 0 && x[2] % 2 == 0;
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) {
        const auto& z = eta.elem(i).elem(s).elem(c);
        const double m = std::hypot(z.real(), z.imag());
        if (on && s == 0 && c == 1) {
          kept += 1;
          bad += std::fabs(m - 1) > 1e-14;
        } else {
          bad += m != 0;
        }
      }
  }
  ZAM::Internal::globalSum(bad);
  ZAM::Internal::globalSum(kept);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(kept, 8);
}

TEST_F(GroupBaryon, FlatFormsOfTheTables) {
  BaryonOperator_t b;
  b.orderings.resize(1);
  b.orderings[0].op.resize(2, 1, 1);
  for (int j = 0; j < 2; ++j) {
    auto& v = b.orderings[0].op(j, 0, 0).values;
    v.resize(1);
    v[0].resize(1, 8);
    for (int t = 0; t < 8; ++t) v[0](0, t) = ZAM::cmplx(ZAM::Real(10 * j + t), ZAM::Real(0));
  }
  const ZAM::multi1d<ZAM::Complex> flat = b.serialize();
  ASSERT_EQ(flat.size(), 20);
  const C header[4] = {C(1, 0), C(1, 1), C(2, 1), C(1, 8)};
  auto value = [](const ZAM::Complex& c) {
    return C(c.elem().elem().elem().real(), c.elem().elem().elem().imag());
  };
  for (int h = 0; h < 4; ++h) EXPECT_EQ(value(flat[h]), header[h]) << h;
  EXPECT_EQ(value(flat[4 + 8 + 3]), C(13, 0));

  GroupBaryonOp op;
  EXPECT_EQ(op.serialize().size(), 4);
  op.terms.resize(2);
  for (int n = 0; n < 2; ++n) {
    op.terms[n].op.resize(1, 2, 1);
    for (int k = 0; k < 2; ++k) op.terms[n].op(0, k, 0).resize(1, 8);
  }
  const ZAM::multi1d<ZAM::Complex> g = op.serialize();
  ASSERT_EQ(g.size(), 4 + 2 * 2 * 8);
  EXPECT_EQ(value(g[1]), C(2, 1));
  EXPECT_EQ(value(g[2]), C(1, 0));
}

}  // namespace
