// The array CG solvers from their factories and the five-dimensional
// adaptors, on 1 and 2 processes: the full residual, and the even-odd one
// equal to the four-dimensional adaptor slice by slice.
#include <gtest/gtest.h>

#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "cg_arrays_test_util.h"

namespace {

using namespace cgarraytest;

// The even-odd Wilson operator on every slice, without coupling.
class EvenOddSlices : public Veltra::EvenOddPrecLinearOperatorArray<LatticeFermion, Veltra::LinkFields,
                                                                    Veltra::LinkFields> {
  typedef Veltra::EvenOddPrecWilsonLinOp EO;

 public:
  // The handle is shared, so the caller's own eo and this array operator act through the same
  // four-dimensional operator.
  explicit EvenOddSlices(Veltra::Handle<const EO> M_) : M(M_) {}
  int size() const override { return kN5; }
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return M->getFermBC(); }
// Slice s of chi depends on slice s of psi alone, which makes the operator block-diagonal in s.
// That is why evenEvenInvLinOp can also go slice by slice: the inverse of a block-diagonal matrix
// is made of the inverses of its blocks. chi is indexed without being resized, so it must arrive
// with kN5 slices.
#define VELTRA_SLICES(NAME)                                                       \
  void NAME(Fields& chi, const Fields& psi, Veltra::PlusMinus isign) const override { \
    for (int s = 0; s < kN5; ++s) M->NAME(chi[s], psi[s], isign);                  \
  }
  VELTRA_SLICES(evenEvenLinOp)
  VELTRA_SLICES(evenEvenInvLinOp)
  VELTRA_SLICES(evenOddLinOp)
  VELTRA_SLICES(oddEvenLinOp)
  VELTRA_SLICES(oddOddLinOp)
  VELTRA_SLICES(unprecLinOp)
#undef VELTRA_SLICES
  // The solvers need no forces.
#define VELTRA_NO_FORCE(NAME)                                                               \
  void NAME(Veltra::LinkFields&, const Fields&, const Fields&, Veltra::PlusMinus) const override { \
    ZAM::fatal(#NAME ": not needed here");                                                  \
  }
  VELTRA_NO_FORCE(derivEvenEvenLinOp)
  VELTRA_NO_FORCE(derivEvenOddLinOp)
  VELTRA_NO_FORCE(derivOddEvenLinOp)
  VELTRA_NO_FORCE(derivOddOddLinOp)
#undef VELTRA_NO_FORCE

 private:
  Veltra::Handle<const EO> M;
};

TEST_F(Arrays, SolversFromTheFactoriesAndTheAdaptors) {
  // Registration comes before the first makeSolver, because the factories find CG_INVERTER by its
  // key.
  Veltra::LinOpSysSolverArrayEnv::registerAll();
  Veltra::MdagMSysSolverArrayEnv::registerAll();
  Veltra::MdagMMultiSysSolverArrayEnv::registerAll();
  auto lin = makeSolver<Veltra::TheLinOpFermSystemSolverArrayFactory>(cgGroup(1e-10, 500), A);
  // This factory takes A itself, while the multi-shift one below takes the product AdA.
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
  // The multi-shift solver reports no residual: 0 is the default of the results record, not a sign
  // of an exact solve.
  EXPECT_EQ(gaugetest::toDouble(mr.resid), 0.0);

  // The plain adaptor reports the full residual and the solver's count.
  Veltra::FermAct5DQprop<LatticeFermion> q(A, lin.cast<const Veltra::LinOpSystemSolverArray<LatticeFermion>>());
  Fields z = zeros();
  Veltra::SystemSolverResults_t r;
  statestest::coutOf([&] { r = q(z, chi); });
  // The adaptor's residual is absolute and belongs to A itself, not to the normal equations.
  // relResidual is relative to the source, so it is multiplied by the norm of chi: with a norm of
  // 100, a relative 1e-10 would be 1e-8 here.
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
  // The array solve has one stopping test and one set of step lengths for all slices together,
  // whereas each four-dimensional solve has its own, so the iterates differ. Driving both to 1e-12
  // brings the solutions close enough for the 1e-9 comparison below.
  auto sol5 = makeSolver<Veltra::TheLinOpFermSystemSolverArrayFactory>(
      cgGroup(1e-12, 500), ArrayHandle(slices.cast<const ArrayOp>()));
  Veltra::PrecFermAct5DQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> q5(
      slices, sol5.cast<const Veltra::LinOpSystemSolverArray<LatticeFermion>>());
  Fields p5 = zeros();
  statestest::coutOf([&] { r = q5(p5, chi); });
  EXPECT_TRUE(r.converged);
  // The bound is looser than RsdCG because the 1e-12 applies to the normal equations, and the
  // residual of the system itself can be larger by a factor set by the conditioning.
  EXPECT_LE(gaugetest::toDouble(r.resid), 1e-10 * std::sqrt(gaugetest::toDouble(ZAM::norm2(chi, ZAM::all))));
  for (int s = 0; s < kN5; ++s) {
    Veltra::SysSolverCGParams p;
    p.RsdCG = 1e-12;
    p.MaxCG = 500;
    // The reference solver is constructed directly with the same tolerance and iteration limit, on
    // the same eo that the slices use.
    Veltra::PrecFermActQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> q4(
        eo.cast<const Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                        Veltra::LinkFields>>(),
        Veltra::Handle<const Veltra::LinOpSystemSolver<LatticeFermion>>(
            new Veltra::LinOpSysSolverCG(eo.cast<const LinOp>(), p)));
    LatticeFermion p4 = ZAM::zero;
    statestest::coutOf([&] { q4(p4, chi[s]); });
    // The tolerance scales with the largest entry of the reference: if that is 2, a difference of
    // 2e-9 passes.
    EXPECT_LE(maxDiff(p5[s], p4), 1e-9 * maxAbs(p4)) << s;
  }
}

}  // namespace
