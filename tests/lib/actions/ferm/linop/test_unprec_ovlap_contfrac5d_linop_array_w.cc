// The unpreconditioned continued-fraction overlap operators on a 4^3 x 8
// lattice, on 1, 2 and 4 processes, with the Zolotarev continued fraction
// of degree 5 (N5 = 5) and 6 (N5 = 7, no last kernel term) on the Wilson
// kernel of mass 0.5 (random links, antiperiodic), and with projected low
// modes on the free field made pure gauge (periodic, kernel mass 0.1, the
// exact low modes of overlap_test_util.h).
//
// The independent facts: the hermitian form is hermitian (with low modes
// too, since they are eigenvectors of H); the non-hermitian form is the
// hermitian one turned by slice-wise factors, N(PLUS) = L H R with L_s =
// e_s g5, R_s = e_s on even slices, L_s = -e_s, R_s = e_s g5 on odd ones,
// e = (+, -, -, +) repeating: each kernel c_s g5 M becomes M(sigma_s) and
// each coupling takes the sign of its row; that holds for every row but
// the last with low modes as well, and the non-hermitian MINUS is the
// adjoint of PLUS (with low modes when the last slice carries no kernel
// term); the Pauli-Villars form is the hermitian bulk cut off the last
// slice, with the identity there; the forces are finite differences.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/linop/unprec_ovlap_contfrac5d_linop_array_w.h"
#include "dwf_linops_test_util.h"
#include "overlap_test_util.h"

namespace {

using namespace dwftest;
using overlaptest::LowModes;
using Veltra::UnprecOvlapContFrac5DData;
typedef Veltra::UnprecOvlapContFrac5DLinOpArray Herm;
typedef Veltra::UnprecOvlapContFrac5DNonHermOpArray NonHerm;
typedef Veltra::UnprecOvlapContFrac5DPVLinOpArray PV;

const ZAM::GammaConst<ZAM::Ns, 15> g5;

// A degree and whether low modes are projected.
struct Case {
  int degree;
  bool lowModes;
  std::string name() const {
    return "degree " + std::to_string(degree) + (lowModes ? " with low modes" : "");
  }
};
const Case kCases[] = {{5, false}, {6, false}, {5, true}, {6, true}};

class ContFrac5D : public ::testing::Test, public linoptest::Lattice {
 protected:
  Veltra::UnprecWilsonFermAct aux = overlaptest::wilsonAux(0.5);
  Veltra::UnprecWilsonFermAct light = overlaptest::wilsonAux(0.1);
  State hot = antiperiodicState(statestest::randomGauge(3101));
  ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(3102);
  State pure = periodicState(gaugetest::gaugeTransformed(statestest::unitGauge(), g));
  LowModes low = overlaptest::freeLowModes(g);

  static int n5Of(int degree) { return degree % 2 == 0 ? degree + 1 : degree; }

  // The data of degree `degree` on the state's kernel; with low modes the
  // approximation covers only the rest of the spectrum of H.
  UnprecOvlapContFrac5DData data(const Case& c, double m_q = 0.2) const {
    return dataOn(c.lowModes ? pure : hot, c.lowModes ? light : aux, c.degree, c.lowModes, m_q);
  }
  UnprecOvlapContFrac5DData dataOn(State s, const Veltra::UnprecWilsonFermAct& kernel, int degree,
                                   bool modes, double m_q) const {
    UnprecOvlapContFrac5DData d;
    d.N5 = n5Of(degree);
    Veltra::ContFracCoeffs k;
    statestest::coutOf([&] {
      k = Veltra::contFracCoeffs(Veltra::COEFF_TYPE_ZOLOTAREV, modes ? 0.75 : 0.5,
                                 modes ? 8.1 : 8.5, degree, d.N5);
    });
    d.M = Veltra::Handle<const UnprecOvlapContFrac5DData::Kernel>(kernel.linOp(s));
    d.fbc = s->getFermBC();
    d.m_q = ZAM::Real(m_q);
    d.scale_fac = k.scale_fac;
    d.alpha = k.alpha;
    d.beta = k.beta;
    d.isLastZeroP = degree % 2 == 0;
    if (modes) {
      d.NEig = low.vec.size();
      d.EigVec = low.vec;
      d.EigValFunc = low.sign;
    }
    return d;
  }
};

// e_s of the slice-wise factors.
double e(int s) { return s % 4 == 0 || s % 4 == 3 ? 1.0 : -1.0; }
// L x (left) or R x (right) slice by slice.
Fields turned(const Fields& x, bool left) {
  Fields y(x.size());
  for (int s = 0; s < x.size(); ++s) {
    const bool withG5 = (s % 2 == 0) == left;
    const double sign = left && s % 2 == 1 ? -e(s) : e(s);
    if (withG5)
      y[s] = ZAM::Real(sign) * (g5 * x[s]);
    else
      y[s] = ZAM::Real(sign) * x[s];
  }
  return y;
}
double sliceDiff(const Fields& a, const Fields& b, int s) {
  const ZAM::LatticeFermion z = ZAM::zero;
  return linoptest::maxDiff(a[s], b[s], ZAM::all) / linoptest::maxDiff(b[s], z, ZAM::all);
}

TEST_F(ContFrac5D, HermitianFormIsHermitianForEitherSign) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name());
    const Herm H(data(c));
    const int n5 = H.size();
    ASSERT_EQ(n5, n5Of(c.degree));
    const Fields a = randomFields(n5, 41), b = randomFields(n5, 42);
    Fields p, m;
    H(p, b, Veltra::PLUS);
    H(m, b, Veltra::MINUS);
    EXPECT_TRUE(sameSites(p, m, ZAM::all));
    expectAdjoint(H, a, b, c.name(), 1e-12);
  }
}

TEST_F(ContFrac5D, NonHermitianFormIsTheHermitianOneTurnedSliceBySlice) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name());
    const UnprecOvlapContFrac5DData d = data(c);
    const Herm H(d);
    const NonHerm N(d);
    const int n5 = N.size();
    const Fields psi = randomFields(n5, 43);
    Fields Npsi, HRpsi;
    N(Npsi, psi, Veltra::PLUS);
    H(HRpsi, turned(psi, false), Veltra::PLUS);
    const Fields LHRpsi = turned(HRpsi, true);
    // With low modes the last row differs: there H projects g5 psi[N5-2]
    // where N projects psi[N5-2].
    const int rows = c.lowModes ? n5 - 1 : n5;
    for (int s = 0; s < rows; ++s) EXPECT_LE(sliceDiff(Npsi, LHRpsi, s), 1e-13) << "slice " << s;
    // MINUS is the adjoint of PLUS wherever the last kernel term does not
    // meet the projection.
    if (!c.lowModes || d.isLastZeroP) expectAdjoint(N, randomFields(n5, 44), psi, c.name(), 1e-12);
  }
}

TEST_F(ContFrac5D, PauliVillarsFormIsTheBulkWithTheIdentityOnTheLastSlice) {
  for (int degree : {5, 6}) {
    SCOPED_TRACE(degree);
    const UnprecOvlapContFrac5DData d = data({degree, false});
    const PV V(d);
    const Herm H(d);
    const int n5 = V.size();
    const Fields psi = randomFields(n5, 45);
    Fields cut = psi, Vpsi, Hcut, Vminus;
    cut[n5 - 1] = ZAM::zero;
    V(Vpsi, psi, Veltra::PLUS);
    V(Vminus, psi, Veltra::MINUS);
    H(Hcut, cut, Veltra::PLUS);
    EXPECT_TRUE(linoptest::sameSites(Vpsi[n5 - 1], psi[n5 - 1], ZAM::all));
    for (int s = 0; s < n5 - 1; ++s) EXPECT_LE(sliceDiff(Vpsi, Hcut, s), 1e-14) << "slice " << s;
    EXPECT_TRUE(sameSites(Vpsi, Vminus, ZAM::all));
    expectAdjoint(V, randomFields(n5, 46), psi, "Pauli-Villars", 1e-12);
  }
}

TEST_F(ContFrac5D, ForcesMatchFiniteDifferences) {
  const struct {
    const char* what;
    int degree;
    bool pv;
  } rows[] = {{"hermitian degree 5", 5, false},
              {"hermitian degree 6", 6, false},
              {"Pauli-Villars degree 5", 5, true}};
  for (const auto& r : rows) {
    const int n5 = n5Of(r.degree);
    expectArrayForce(
        antiperiodicCreator(), statestest::randomGauge(3101),
        [&](State s) -> DiffArrayOp* {
          const UnprecOvlapContFrac5DData d = dataOn(s, aux, r.degree, false, 0.2);
          if (r.pv) return new PV(d);
          return new Herm(d);
        },
        randomFields(n5, 47), randomFields(n5, 48), r.what);
  }
}

}  // namespace
