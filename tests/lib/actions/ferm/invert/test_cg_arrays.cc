// The array forms of the solvers on arrays of four slices over a 4^3 x 8
// lattice with a random gauge field, on 1 and 2 processes: an array
// operator that couples the slices (chi[s] = M psi[s] + k psi[s+1]) and a
// block-diagonal even-odd one.
//  - InvCG2 meets its tolerance on the true residual of the normal
//    equations, with the array lines; MInvCG's shifts meet theirs and print their
//    explicit check; on a block-diagonal operator each slice is the
//    four-dimensional solve;
//  - the array solvers from their factories;
//  - the five-dimensional adaptors: the full residual, and the even-odd
//    one equal to the four-dimensional adaptor slice by slice.
#include <gtest/gtest.h>

#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "solver_test_util.h"

using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;

namespace {

// The even-odd Wilson operator on every slice, without coupling.
class EvenOddSlices : public Veltra::EvenOddPrecLinearOperatorArray<LatticeFermion, Veltra::LinkFields,
                                                                    Veltra::LinkFields> {
  typedef Veltra::EvenOddPrecWilsonLinOp EO;

 public:
  explicit EvenOddSlices(Veltra::Handle<const EO> M_) : M(M_) {}
  int size() const override { return kN5; }
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return M->getFermBC(); }
#define VELTRA_SLICES(NAME)                                                       \
  void NAME(Fields& chi, const Fields& psi, Veltra::PlusMinus isign) const override { \
    for (int s = 0; s < kN5; ++s) M->NAME(chi[s], psi[s], isign);                  \
  }
  VELTRA_SLICES(evenEvenInvLinOp)
  VELTRA_SLICES(evenOddLinOp)
  VELTRA_SLICES(oddEvenLinOp)
  VELTRA_SLICES(oddOddLinOp)
  VELTRA_SLICES(unprecLinOp)
#undef VELTRA_SLICES

 private:
  Veltra::Handle<const EO> M;
};

// |chi - A psi| / |chi| over A's subset, all slices.
double relResidual(const ArrayOp& A, const Fields& psi, const Fields& chi) {
  Fields t(kN5);
  A(t, psi, PLUS);
  for (int s = 0; s < kN5; ++s) t[s][A.subset()] = chi[s] - t[s];
  return std::sqrt(gaugetest::toDouble(ZAM::norm2(t, A.subset())) /
                   gaugetest::toDouble(ZAM::norm2(chi, A.subset())));
}

class Arrays : public ::testing::Test, public Lattice {
 protected:
  State state = antiperiodicState(statestest::randomGauge(901));
  LinOpHandle un{new Veltra::UnprecWilsonLinOp(state, real(0.3))};
  ArrayHandle A{new Coupled(un, 0.4)};
  ArrayHandle AdA{new Veltra::MdagMLinOpArray<LatticeFermion>(A)};
  Fields chi = randomFields(61);
};

TEST_F(Arrays, KernelsMeetTheirTolerances) {
  // The normal equations of A psi = chi.
  Fields achi = zeros(), psi = zeros();
  (*A)(achi, chi, MINUS);
  Veltra::SystemSolverResults_t res;
  std::string out = statestest::coutOf([&] { res = Veltra::InvCG2(*A, achi, psi, real(1e-10), 500); });
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*AdA, psi, achi), 1e-10);
  EXPECT_LE(relResidual(*A, psi, chi), 1e-8);
  if (statestest::primary()) {
    EXPECT_NE(out.find("Actual residual r = "), std::string::npos) << out;
    EXPECT_NE(out.find("ZAM:FlopCount:invcg2_array Performance"), std::string::npos) << out;
  }
  // A source taken as the normal equations' own; a solved start prints the
  // k = 0 line.
  Fields psi2 = zeros();
  EXPECT_TRUE(Veltra::InvCG2(*A, chi, psi2, real(1e-10), 500).converged);
  EXPECT_LE(relResidual(*AdA, psi2, chi), 1e-10);
  out = statestest::coutOf([&] { res = Veltra::InvCG2(*A, chi, psi2, real(1e-9), 500); });
  EXPECT_EQ(res.n_count, 0);
  if (statestest::primary()) {
    EXPECT_NE(out.find("InvCG: k = 0  cp = "), std::string::npos) << out;
    EXPECT_NE(out.find("  rsd_sq = "), std::string::npos) << out;
  }
}

TEST_F(Arrays, MultiShiftMeetsEveryShiftsTarget) {
  ZAM::multi1d<ZAM::Real> shifts(3), rsd(3);
  const double sigma[3] = {0.5, 0.1, 2.0};
  for (int i = 0; i < 3; ++i) {
    shifts[i] = sigma[i];
    rsd[i] = 1e-10;
  }
  ZAM::multi1d<Fields> psi(7);
  int n = -1;
  const std::string out =
      statestest::coutOf([&] { Veltra::MInvCG(*AdA, chi, psi, shifts, rsd, 500, n); });
  ASSERT_EQ(psi.size(), 3);
  EXPECT_GT(n, 5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(psi[i].size(), kN5);
    // (A^dag A + sigma) psi_i = chi.
    Fields t(kN5);
    (*AdA)(t, psi[i], PLUS);
    for (int s = 0; s < kN5; ++s) t[s] += ZAM::Real(sigma[i]) * psi[i][s];
    for (int s = 0; s < kN5; ++s) t[s] -= chi[s];
    EXPECT_LE(std::sqrt(gaugetest::toDouble(ZAM::norm2(t, ZAM::all)) /
                        gaugetest::toDouble(ZAM::norm2(chi, ZAM::all))),
              1e-10)
        << sigma[i];
  }
  if (statestest::primary()) {
    EXPECT_EQ(out.find("MinvCG starting\n"), 0u) << out;
    EXPECT_NE(out.find("MinvCGArray finished: " + std::to_string(n) + " iterations \n"),
              std::string::npos);
    EXPECT_NE(out.find("MinvCG Explicit solution check: \nMInvCG (conv): s = 0 shift = 0.5 r = "),
              std::string::npos)
        << out;
  }
  // Block-diagonal: every slice is the four-dimensional multi-shift solve.
  ArrayHandle B(new Coupled(un, 0.0));
  ArrayHandle BdB(new Veltra::MdagMLinOpArray<LatticeFermion>(B));
  LinOpHandle mdagm(new Veltra::MdagMLinOp<LatticeFermion>(un));
  ZAM::multi1d<Fields> pb;
  statestest::coutOf([&] { Veltra::MInvCG(*BdB, chi, pb, shifts, rsd, 500, n); });
  for (int s = 0; s < kN5; ++s) {
    ZAM::multi1d<LatticeFermion> p4;
    int n4 = 0;
    statestest::coutOf([&] { Veltra::MInvCG(*mdagm, chi[s], p4, shifts, rsd, 500, n4); });
    EXPECT_LE(n4, n);
    for (int i = 0; i < 3; ++i) EXPECT_LE(maxDiff(pb[i][s], p4[i]), 1e-8 * maxAbs(p4[i]));
  }
}


TEST_F(Arrays, SolversFromTheFactoriesAndTheAdaptors) {
  Veltra::LinOpSysSolverArrayEnv::registerAll();
  Veltra::MdagMSysSolverArrayEnv::registerAll();
  Veltra::MdagMMultiSysSolverArrayEnv::registerAll();
  auto lin = makeSolver<Veltra::TheLinOpFermSystemSolverArrayFactory>(cgGroup(1e-10, 500), A);
  auto mdm = makeSolver<Veltra::TheMdagMFermSystemSolverArrayFactory>(cgGroup(1e-10, 500), A);
  auto multi = makeSolver<Veltra::TheMdagMFermMultiSystemSolverArrayFactory>(
      "<invType>CG_INVERTER</invType><RsdCG>1e-9</RsdCG><MaxCG>500</MaxCG>", AdA);
  EXPECT_EQ(lin->size(), kN5);
  EXPECT_EQ(multi->size(), kN5);
  Fields x = zeros(), y = zeros();
  statestest::coutOf([&] {
    EXPECT_TRUE((*lin)(x, chi).converged);
    EXPECT_TRUE((*mdm)(y, chi).converged);
  });
  // The first solves A psi = chi through A^dag A psi = A^dag chi, the
  // second takes chi as the normal equations' source.
  Fields achi = zeros();
  (*A)(achi, chi, MINUS);
  EXPECT_LE(relResidual(*AdA, x, achi), 1e-10);
  EXPECT_LE(relResidual(*AdA, y, chi), 1e-10);
  ZAM::multi1d<ZAM::Real> shifts(2);
  shifts[0] = 0.2;
  shifts[1] = 1.0;
  ZAM::multi1d<Fields> ps;
  Veltra::SystemSolverResults_t mr;
  statestest::coutOf([&] { mr = (*multi)(ps, shifts, chi); });
  EXPECT_GT(mr.n_count, 0);
  EXPECT_EQ(gaugetest::toDouble(mr.resid), 0.0);

  // The plain adaptor reports the full residual and the solver's count.
  Veltra::FermAct5DQprop<LatticeFermion> q(A, lin.cast<const Veltra::LinOpSystemSolverArray<LatticeFermion>>());
  Fields z = zeros();
  Veltra::SystemSolverResults_t r;
  statestest::coutOf([&] { r = q(z, chi); });
  EXPECT_NEAR(gaugetest::toDouble(r.resid),
              relResidual(*A, z, chi) * std::sqrt(gaugetest::toDouble(ZAM::norm2(chi, ZAM::all))),
              1e-12);
  EXPECT_EQ(q.size(), kN5);

  // The even-odd adaptor equals the four-dimensional one slice by slice.
  Veltra::Handle<const Veltra::EvenOddPrecWilsonLinOp> eo(
      new Veltra::EvenOddPrecWilsonLinOp(state, real(0.3)));
  Veltra::Handle<const Veltra::EvenOddPrecLinearOperatorArray<LatticeFermion, Veltra::LinkFields,
                                                              Veltra::LinkFields>>
      slices(new EvenOddSlices(eo));
  auto sol5 = makeSolver<Veltra::TheLinOpFermSystemSolverArrayFactory>(
      cgGroup(1e-12, 500), ArrayHandle(slices.cast<const ArrayOp>()));
  Veltra::PrecFermAct5DQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> q5(
      slices, sol5.cast<const Veltra::LinOpSystemSolverArray<LatticeFermion>>());
  Fields p5 = zeros();
  statestest::coutOf([&] { r = q5(p5, chi); });
  EXPECT_TRUE(r.converged);
  EXPECT_LE(gaugetest::toDouble(r.resid), 1e-10 * std::sqrt(gaugetest::toDouble(ZAM::norm2(chi, ZAM::all))));
  for (int s = 0; s < kN5; ++s) {
    Veltra::SysSolverCGParams p;
    p.RsdCG = 1e-12;
    p.MaxCG = 500;
    Veltra::PrecFermActQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> q4(
        eo.cast<const Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                        Veltra::LinkFields>>(),
        Veltra::Handle<const Veltra::LinOpSystemSolver<LatticeFermion>>(
            new Veltra::LinOpSysSolverCG(eo.cast<const LinOp>(), p)));
    LatticeFermion p4 = ZAM::zero;
    statestest::coutOf([&] { q4(p4, chi[s]); });
    EXPECT_LE(maxDiff(p5[s], p4), 1e-9 * maxAbs(p4)) << s;
  }
}

}  // namespace
