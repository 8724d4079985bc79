// Entries of the STOCH_BARYON tests and probe: the NUCLEON operator group
// and the STOCH_BARYON entry on the solution files of the quarks (the
// sources and solutions themselves come from stoch_meson_test_util.h), and
// the values of a record of the operator file, read by the container's
// record headers alone. For the comparisons with the exact nucleon:
//   pointNucleon(S, phases)  the zero-momentum correlator of the point
//       propagator S with the Cg5 nucleon at both ends,
//         C[m][m'](t) = sum_{x in t} sum_{a',b'} Cg5(a', b') eps_{i'j'l'}
//                         N_m(S_{a' i'}, S_{b' j'}, S_{m' l'})(x),
//       written with colour contractions of whole fields and the Cg5
//       entries (1,0) = (3,2) = 1, (0,1) = (2,3) = -1 (N_m the sink, S_{s c}
//       the column of spin s and colour c);
//   stochasticNucleon(A, B, t0)  sum_{j,k,l} B(j,k,l)[m](p0, t)
//       conj(A(j,k,l)[m'](p0, t0)) of a source and a sink operator table;
//   both indexed (m * 4 + m') * Lt + t.
//   runAll(entries)  the list entries run in order into a scratch output.
//   makeNucleon(u)  NUCLEON without smearing on u, from the factory (the
//       smearings and operator kinds registered first).
#ifndef VELTRA_TESTS_STOCH_BARYON_TEST_UTIL_H
#define VELTRA_TESTS_STOCH_BARYON_TEST_UTIL_H

#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "group_baryon_test_util.h"
#include "lime_records_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "stoch_meson_test_util.h"
#include "util/ferm/transf.h"
#include "util/ft/sftmom.h"
#include "zam.h"

namespace stochbaryontest {

using namespace stochmesontest;

inline std::string nucleonOperator(const std::string& type = "NUCLEON") {
  return "<BaryonOperator><version>2</version><BaryonOperatorType>" + type +
         "</BaryonOperatorType><SourceQuarkSmearing><wvf_kind>NONE</wvf_kind>"
         "</SourceQuarkSmearing><SinkQuarkSmearing><wvf_kind>NONE</wvf_kind>"
         "</SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE</"
         "LinkSmearingType>"
         "</LinkSmearing></BaryonOperator>";
}

// A GROUP_BARYON term of spins 1 2 3 without displacement, as the
// BaryonOperator group of STOCH_BARYON.
inline std::string groupTermOperator() {
  using namespace groupbaryontest;
  const Selection s[3] = {{1, 0}, {2, 0}, {3, 0}};
  std::string g = groupBaryonXML(quarksXML(s, 0));
  g.replace(0, std::string("<GroupBaryon>").size(),
            "<BaryonOperator><BaryonOperatorType>GROUP_BARYON</BaryonOperatorType>");
  g.replace(g.rfind("</GroupBaryon>"), std::string("</GroupBaryon>").size(), "</BaryonOperator>");
  return g;
}

inline std::string stochBaryon(const std::vector<std::vector<std::string>>& files,
                               const std::string& operator_file, int version = 2,
                               const std::string& op = nucleonOperator(), int mom2_max = 0) {
  std::string ops;
  for (const auto& q : files) {
    ops += "<elem><soln_files>";
    for (const std::string& f : q) ops += "<elem>" + f + "</elem>";
    ops += "</soln_files></elem>";
  }
  return "<elem><Name>STOCH_BARYON</Name><Param><version>" + std::to_string(version) +
         "</version><mom2_max>" + std::to_string(mom2_max) + "</mom2_max>" + op +
         "</Param><NamedObject><gauge_id>gauge</"
         "gauge_id><Prop><operator_file>" +
         operator_file + "</operator_file><operator>" + ops +
         "</operator></Prop></NamedObject></elem>";
}

// The complex values of the n-th binary record of a record file (0 the
// first), each a big-endian real and imaginary part.
inline std::vector<std::complex<double>> binaryRecord(const std::string& file, int n) {
  int seen = 0;
  for (const limetest::Record& r : limetest::limeRecords(file)) {
    if (r.type != "trelvo-binary-data" || seen++ != n) continue;
    return limetest::bigEndianComplex(r.data);
  }
  return {};
}

inline void runAll(const std::string& entries) {
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  runEntries(entries, out);
  ZAM::pop(out);
}

inline Veltra::Handle<Veltra::BaryonOperator<ZAM::LatticeFermion>> makeNucleon(
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  Veltra::QuarkSmearingEnv::registerAll();
  Veltra::LinkSmearingEnv::registerAll();
  Veltra::BaryonOperatorEnv::registerAll();
  std::istringstream is(nucleonOperator());
  ZAM::XMLReader xml(is);
  return Veltra::Handle<Veltra::BaryonOperator<ZAM::LatticeFermion>>(
      Veltra::TheBaryonOperatorFactory::Instance().createObject("NUCLEON", xml, "/BaryonOperator",
                                                                u));
}

const int kCg5[4][3] = {{1, 0, 1}, {0, 1, -1}, {3, 2, 1}, {2, 3, -1}};

// Component m of the Cg5 nucleon of three quarks.
inline ZAM::LatticeComplex nucleon(const ZAM::LatticeFermion& q1, const ZAM::LatticeFermion& q2,
                                   const ZAM::LatticeFermion& q3, int m) {
  ZAM::LatticeComplex d = ZAM::zero;
  for (const auto& e : kCg5) {
    ZAM::LatticeComplex c =
        ZAM::colorContract(ZAM::peekSpin(q1, e[0]), ZAM::peekSpin(q2, e[1]), ZAM::peekSpin(q3, m));
    d += ZAM::Real(e[2]) * c;
  }
  return d;
}

inline std::complex<double> value(const ZAM::Complex& c) {
  return std::complex<double>(c.elem().elem().elem().real(), c.elem().elem().elem().imag());
}

inline std::vector<std::complex<double>> pointNucleon(const ZAM::LatticePropagator& S,
                                                      const Veltra::SftMom& phases) {
  const int Lt = phases.numTimeSlices();
  ZAM::LatticeFermion col[4][3];
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) Veltra::PropToFerm(S, col[s][c], c, s);
  const int perm[6][4] = {{0, 1, 2, 1},  {1, 2, 0, 1},  {2, 0, 1, 1},
                          {0, 2, 1, -1}, {2, 1, 0, -1}, {1, 0, 2, -1}};
  std::vector<std::complex<double>> out(16 * Lt);
  for (int m = 0; m < 4; ++m)
    for (int mp = 0; mp < 4; ++mp) {
      ZAM::LatticeComplex exact = ZAM::zero;
      for (const auto& e : kCg5)
        for (const auto& p : perm)
          exact +=
              ZAM::Real(e[2] * p[3]) * nucleon(col[e[0]][p[0]], col[e[1]][p[1]], col[mp][p[2]], m);
      const ZAM::multi2d<ZAM::Complex> c = phases.sft(exact);
      for (int t = 0; t < Lt; ++t) out[(m * 4 + mp) * Lt + t] = value(c(0, t));
    }
  return out;
}

inline std::vector<std::complex<double>> stochasticNucleon(
    const Veltra::BaryonOperator_t::BaryonOperatorInsertion_t& A,
    const Veltra::BaryonOperator_t::BaryonOperatorInsertion_t& B, int t0, int Lt) {
  std::vector<std::complex<double>> out(16 * Lt);
  for (int m = 0; m < 4; ++m)
    for (int mp = 0; mp < 4; ++mp)
      for (int t = 0; t < Lt; ++t) {
        std::complex<double> c = 0;
        for (int j = 0; j < B.op.size3(); ++j)
          for (int k = 0; k < B.op.size2(); ++k)
            for (int l = 0; l < B.op.size1(); ++l)
              c += value(B.op(j, k, l).ind[m](0, t)) *
                   std::conj(value(A.op(j, k, l).ind[mp](0, t0)));
        out[(m * 4 + mp) * Lt + t] = c;
      }
  return out;
}

}  // namespace stochbaryontest

#endif
