// Entries of the STOCH_BARYON tests and probe: the NUCLEON operator group
// and the STOCH_BARYON entry on the solution files of the quarks (the
// sources and solutions themselves come from stoch_meson_test_util.h), and
// the values of a record of the operator file, read by the container's
// record headers alone.
#ifndef VELTRA_TESTS_STOCH_BARYON_TEST_UTIL_H
#define VELTRA_TESTS_STOCH_BARYON_TEST_UTIL_H

#include <complex>
#include <string>
#include <vector>

#include "lime_records_test_util.h"
#include "stoch_meson_test_util.h"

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

}  // namespace stochbaryontest

#endif
