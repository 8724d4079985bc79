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
#include "actions/ferm/linop/linearop_array.h"
#include "core/xml_group_reader.h"
#include "init/veltra_init.h"
#include "probe_test_util.h"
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

// The solver Factory makes for the solver group with content `inner` on
// the operator A (a Handle on a LinearOperator or a LinearOperatorArray).
template <class Factory, class OpHandle>
inline auto makeSolver(const std::string& inner, OpHandle A) {
  const Veltra::GroupXML_t g = invertParam(inner);
  std::istringstream is(g.xml);
  ZAM::XMLReader xml(is);
  typedef typename std::remove_reference<decltype(Factory::Instance())>::type::Product P;
  return Veltra::Handle<P>(Factory::Instance().createObject(g.id, xml, g.path, A));
}

// The text ZARIR::cerr writes while f runs (the primary node's).
inline std::string cerrOf(const std::function<void()>& f) {
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

// ---- Arrays of fifth-dimension slices -----------------------------------------------------
typedef ZAM::multi1d<ZAM::LatticeFermion> Fields;
typedef Veltra::LinearOperatorArray<ZAM::LatticeFermion> ArrayOp;
typedef Veltra::Handle<const ArrayOp> ArrayHandle;

constexpr int kN5 = 4;

// chi[s] = M psi[s] + k psi[(s + 1) mod N5]; the adjoint M^dag psi[s] +
// k psi[(s - 1) mod N5]; on M's subset.
class Coupled : public ArrayOp {
 public:
  Coupled(LinOpHandle M_, double k_) : M(M_), k(k_) {}
  int size() const override { return kN5; }
  void operator()(Fields& chi, const Fields& psi, Veltra::PlusMinus isign) const override {
    for (int s = 0; s < kN5; ++s) {
      const int t = isign == Veltra::PLUS ? (s + 1) % kN5 : (s + kN5 - 1) % kN5;
      (*M)(chi[s], psi[s], isign);
      chi[s][M->subset()] += k * psi[t];
    }
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }

 private:
  LinOpHandle M;
  ZAM::Real k;
};

inline Fields randomFields(unsigned seed) {
  Fields f(kN5);
  for (int s = 0; s < kN5; ++s) f[s] = linoptest::randomFermion(seed + 17 * s);
  return f;
}
inline Fields zeros() {
  Fields f(kN5);
  for (int s = 0; s < kN5; ++s) f[s] = ZAM::zero;
  return f;
}
// The main program of a probe: the frame of probe_test_util.h on a 4^3 x 8
// lattice.
typedef probetest::Modes ProbeModes;
inline int runProbe(int argc, char** argv, const ProbeModes& modes) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, [] {}, modes);
}

}  // namespace solvertest

#endif
