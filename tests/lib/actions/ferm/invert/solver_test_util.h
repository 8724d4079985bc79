// Helpers of the solver, action and propagator tests: a shifted operator
// (M + sigma) for the per-shift reference solves, the relative true
// residual of a solve, solver groups as XML text and the captured text of
// the primary node's streams.
#ifndef VELTRA_TESTS_SOLVER_TEST_UTIL_H
#define VELTRA_TESTS_SOLVER_TEST_UTIL_H

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "actions/ferm/invert/syssolver_factories.h"
#include "init/veltra_init.h"
#include "io/xml_group_reader.h"
#include "reference_dslash_test_util.h"

namespace solvertest {

using linoptest::State;
typedef Veltra::LinearOperator<ZAM::LatticeFermion> LinOp;
typedef Veltra::Handle<const LinOp> LinOpHandle;

// chi = (M + sigma) psi on M's subset.
class Shifted : public LinOp {
 public:
  Shifted(LinOpHandle M_, double sigma_) : M(M_), sigma(sigma_) {}
  void operator()(ZAM::LatticeFermion& chi, const ZAM::LatticeFermion& psi,
                  Veltra::PlusMinus isign) const override {
    (*M)(chi, psi, isign);
    chi[M->subset()] += sigma * psi;
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  LinOpHandle M;
  ZAM::Real sigma;
};

// |chi - A psi| / |chi| over A's subset.
inline double relResidual(const LinOp& A, const ZAM::LatticeFermion& psi,
                          const ZAM::LatticeFermion& chi) {
  ZAM::LatticeFermion t, r;
  A(t, psi, Veltra::PLUS);
  r[A.subset()] = chi - t;
  return linoptest::norm(r, A.subset()) / linoptest::norm(chi, A.subset());
}

// A solver group as a GroupXML_t, read the way a propagator request reads
// it.
inline Veltra::GroupXML_t invertParam(const std::string& inner) {
  auto xml = statestest::xmlOf("<InvertParam>" + inner + "</InvertParam>");
  return Veltra::readXMLGroup(*xml, "/InvertParam", "invType");
}
inline std::string cgGroup(double rsd, int maxcg, int restarts = 0) {
  std::ostringstream os;
  os.precision(17);
  os << "<invType>CG_INVERTER</invType><RsdCG>" << rsd << "</RsdCG><MaxCG>" << maxcg
     << "</MaxCG>";
  if (restarts > 0) os << "<numRestarts>" << restarts << "</numRestarts>";
  return os.str();
}

// The text ZARIR::cerr writes while f runs (the primary node's).
inline std::string cerrOf(const std::function<void()>& f) {
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

// The main program of a probe: starts the program's layers on a 4^3 x 8
// lattice, runs the mode argv[1] names and prints "probe done" (which a
// fatal mode never reaches); an unknown mode returns 2.
typedef std::map<std::string, std::function<void()>> ProbeModes;
inline int runProbe(int argc, char** argv, const ProbeModes& modes) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Veltra::initialize(&argc, &argv);
  gaugetest::ensureLayout(4, 4, 4, 8);
  const auto m = modes.find(mode);
  if (m == modes.end()) {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    Veltra::finalize();
    return 2;
  }
  m->second();
  ZARIR::cout << "probe done" << std::endl;
  Veltra::finalize();
  return 0;
}

}  // namespace solvertest

#endif
