// Helpers of the tests of the NEF-type and overlap-domain-wall actions and
// of the NEF propagator driver, on the domain-wall fixture
// (dwf_fermacts_test_util.h): their XML groups, the free NEF propagator of
// the momentum-space block problem and the unpreconditioned form of an
// even-odd action.
//
//  freeNefMomentum(p, M5, m, b5, c5)  the spin matrix nef_quarkProp4 forms
//      of a point source at the origin for momentum p: column s solves
//      M(p) Psi = ((1 - c5[0] D_W(p)) P+ e_s in slice 0, (1 - c5[N5-1]
//      D_W(p)) P- e_s in slice N5-1), M(p) the Moebius operator of
//      freeMobiusOperator, and q(p) = P- Psi[0] + P+ Psi[N5-1].
//  freeNefPropagator(M5, m, b5, c5)  q(x), the sum over the momenta.
//  UnprecFormOf(S)  an unpreconditioned domain-wall-like action whose
//      operator is the unprecLinOp of the even-odd action S (same mass,
//      N5, state creator): the even-odd action's other form, for the
//      actions that have no key of their own for it.
//  nefDriver(S, u, rsd, w, t_src)  nef_quarkProp4 on S for a point source
//      at the origin, its XML under <root> of w.
//  coefficientsOf(S)  the per-slice (b5, c5) of S.initCoeffs.
#ifndef VELTRA_TESTS_NEF_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_NEF_FERMACTS_TEST_UTIL_H

#include <sstream>
#include <string>
#include <vector>

#include "actions/ferm/qprop/nef_quarkprop4_w.h"
#include "dwf_fermacts_test_util.h"

namespace neftest {

using namespace dwftest;

// The text of a number that reads back as the same double.
inline std::string num(double v) {
  std::ostringstream os;
  os.precision(17);
  os << v;
  return os.str();
}

inline std::string nefGroup(const std::string& key, double over_mass, double mass, int n5,
                            double b5, double c5) {
  return "<FermAct>" + key + "</FermAct><OverMass>" + num(over_mass) + "</OverMass><Mass>" +
         num(mass) + "</Mass><N5>" + std::to_string(n5) + "</N5><b5>" + num(b5) + "</b5><c5>" +
         num(c5) + "</c5>" + kBoundary;
}

inline std::string knoGroup(double over_mass, double mass, double a5,
                            const std::vector<double>& coefs) {
  std::string c;
  for (double v : coefs) c += (c.empty() ? "" : " ") + num(v);
  return "<FermAct>KNO</FermAct><OverMass>" + num(over_mass) + "</OverMass><Mass>" + num(mass) +
         "</Mass><a5>" + num(a5) + "</a5><coefs>" + c + "</coefs>" + kBoundary;
}

// A Zolotarev group; `approximation` is the optional ApproximationType part.
inline std::string zoloGroup(const std::string& key, double over_mass, double mass, int n5,
                             double b5, double c5, const std::string& approximation = "") {
  return "<FermAct>" + key + "</FermAct><OverMass>" + num(over_mass) + "</OverMass><Mass>" +
         num(mass) + "</Mass><b5>" + num(b5) + "</b5><c5>" + num(c5) + "</c5><N5>" +
         std::to_string(n5) + "</N5>" + approximation + kBoundary;
}

inline std::string zolotarevApproximation(double lo, double hi) {
  return "<ApproximationType>ZOLOTAREV</ApproximationType><ApproxMin>" + num(lo) +
         "</ApproxMin><ApproxMax>" + num(hi) + "</ApproxMax>";
}

inline SpinMatrix freeNefMomentum(const double p[4], double over_mass, double mass,
                                  const std::vector<double>& b5, const std::vector<double>& c5) {
  const int n5 = int(b5.size()), n = 4 * n5;
  const Dense M = freeMobiusOperator(p, over_mass, mass, b5, c5);
  const SpinMatrix dw = freeWilsonKernel(p, over_mass);
  SpinMatrix q{};
  for (int s = 0; s < 4; ++s) {
    // (1 - c5 D_W) of the projected unit vector: P+ e_s into slice 0 for
    // the upper spins, P- e_s into slice N5-1 for the lower ones.
    const int slice = s < 2 ? 0 : n5 - 1;
    std::vector<Cd> chi(n, Cd(0, 0));
    for (int a = 0; a < 4; ++a) chi[4 * slice + a] = (a == s ? 1.0 : 0.0) - c5[slice] * dw[a][s];
    const std::vector<Cd> psi = solveDense(M, chi);
    for (int a = 0; a < 4; ++a) q[a][s] = a < 2 ? psi[4 * (n5 - 1) + a] : psi[a];
  }
  return q;
}

inline LatticePropagator freeNefPropagator(double over_mass, double mass,
                                           const std::vector<double>& b5,
                                           const std::vector<double>& c5) {
  return freeMomentumPropagator(
      [&](const double p[4]) { return freeNefMomentum(p, over_mass, mass, b5, c5); });
}

class UnprecFormOf : public Veltra::UnprecDWFermActBaseArray {
 public:
  explicit UnprecFormOf(Veltra::Handle<Veltra::WilsonTypeFermAct5D> S)
      : S_(S), eo_(dynamic_cast<const Veltra::EvenOddPrecDWFermActBaseArray&>(*S)) {}
  const Veltra::CreateWilsonTypeFermState& getCreateState() const override {
    return S_->getCreateState();
  }
  ZAM::Real getQuarkMass() const override { return S_->getQuarkMass(); }
  int size() const override { return S_->size(); }
  Veltra::UnprecDWLikeLinOpArray* unprecLinOp(StateHandle state,
                                              const ZAM::Real& m_q) const override {
    return eo_.unprecLinOp(state, m_q);
  }

 private:
  Veltra::Handle<Veltra::WilsonTypeFermAct5D> S_;
  const Veltra::EvenOddPrecDWFermActBaseArray& eo_;
};

template <class Action>
LatticePropagator nefDriver(const Action& S, const statestest::Gauge& u, double rsd,
                            ZAM::XMLBufferWriter& w, int t_src = 0) {
  LatticePropagator q = ZAM::zero;
  int n = -1;
  ZAM::push(w, "root");
  statestest::coutOf([&] {
    Veltra::nef_quarkProp4(q, w, pointSource(), t_src, 3, S, stateOf(S, u),
                           invertParam(cgGroup(rsd, 2000)), n);
  });
  ZAM::pop(w);
  return q;
}

inline std::vector<double> doubles(const ZAM::multi1d<ZAM::Real>& r) {
  std::vector<double> v;
  for (int i = 0; i < r.size(); ++i) v.push_back(toDouble(r[i]));
  return v;
}

// The per-slice b5 and c5 that an action's initCoeffs gives, its lines
// kept off the test's output.
template <class Action>
std::pair<std::vector<double>, std::vector<double>> coefficientsOf(const Action& S) {
  ZAM::multi1d<ZAM::Real> b5, c5;
  statestest::coutOf([&] { S.initCoeffs(b5, c5); });
  return {doubles(b5), doubles(c5)};
}

}  // namespace neftest

#endif
