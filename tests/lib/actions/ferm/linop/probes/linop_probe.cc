// Fatal paths of the operators, one per mode, on a 4^4 lattice: each mode
// must print its message and end the job, so "probe done" on the standard
// output means it did not.
//   linop_probe MODE
#include <string>

#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"
#include "probe_test_util.h"
#include "reference_dslash_test_util.h"

using namespace linoptest;
using ZAM::LatticeFermion;

namespace {


State state() { return periodicState(statestest::unitGauge()); }

// An unpreconditioned operator without a force.
class NoForce : public Veltra::UnprecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                     Veltra::LinkFields> {
 public:
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    chi = psi;
  }
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return s->getBC(); }

 private:
  State s = state();
};

// A hopping-term kind that supplies apply only.
class BareDslash : public Veltra::DslashLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                        Veltra::LinkFields> {
 public:
  void apply(LatticeFermion& chi, const LatticeFermion& psi, Veltra::PlusMinus,
             int cb) const override {
    chi[ZAM::rb[cb]] = psi;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return s->getBC(); }

 private:
  State s = state();
};

// A const-det even-odd kind with blocks but without block forces.
class NoBlockForces : public Veltra::EvenOddPrecConstDetLinearOperator<
                          LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> {
  typedef LatticeFermion T;

 public:
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return s->getBC(); }
  void evenEvenLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[ZAM::rb[0]] = psi;
  }
  void evenEvenInvLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[ZAM::rb[0]] = psi;
  }
  void evenOddLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[ZAM::rb[0]] = psi;
  }
  void oddEvenLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[ZAM::rb[1]] = psi;
  }
  void oddOddLinOp(T& chi, const T& psi, Veltra::PlusMinus) const override {
    chi[ZAM::rb[1]] = psi;
  }

 private:
  State s = state();
};

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--eo-wilson-mass-4",
       [] { Veltra::EvenOddPrecWilsonLinOp M(state(), real(-4.0)); }},
      {"--eo-wilson-aniso-zero",
       [] { Veltra::EvenOddPrecWilsonLinOp M(state(), real(-2.5), aniso(3, 2.0, 1.0)); }},
      {"--eo-wilson-mass-nan",
       [] { Veltra::EvenOddPrecWilsonLinOp M(state(), real(std::nan(""))); }},
      {"--aniso-xi0-zero",
       [] { Veltra::EvenOddPrecWilsonLinOp M(state(), real(0.1), aniso(3, 0.0, 1.0)); }},
      {"--parwilson-zero",
       [] { Veltra::EvenOddPrecParWilsonLinOp M(state(), real(-4.0), real(0.0)); }},
      {"--parwilson-mass-4",
       [] { Veltra::EvenOddPrecParWilsonLinOp M(state(), real(-4.0), real(0.5)); }},
      {"--hamberwu-u0-zero",
       [] { Veltra::UnprecHamberWuLinOp M(state(), real(0.1), real(0.0)); }},
      {"--hamberwu-deriv",
       [] {
         Veltra::UnprecHamberWuLinOp M(state(), real(0.1), real(1.0));
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         M.deriv(dU, psi, psi, Veltra::PLUS);
       }},
      {"--dslash-unknown-case",
       [] {
         Veltra::VEKWilsonDslash D(state());
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         D.deriv(dU, psi, psi, static_cast<Veltra::PlusMinus>(0), 1);
       }},
      {"--fbc-null",
       [] {
         const Veltra::Handle<Veltra::WilsonTypeFermBC> none;
         Veltra::VEKWilsonDslash D(
             State(new Veltra::LinksFermState<LatticeFermion>(none, statestest::unitGauge())));
       }},
      {"--deriv-default",
       [] {
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         NoForce().deriv(dU, psi, psi, Veltra::PLUS);
       }},
      {"--dslash-deriv-default",
       [] {
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         BareDslash().deriv(dU, psi, psi, Veltra::MINUS);
       }},
      {"--dslash-cb-deriv-default",
       [] {
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         BareDslash().deriv(dU, psi, psi, Veltra::MINUS, 0);
       }},
      {"--constdet-block-force",
       [] {
         Veltra::LinkFields dU;
         const LatticeFermion psi = ZAM::zero;
         NoBlockForces().deriv(dU, psi, psi, Veltra::PLUS);
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 4}, [] {}, modes());
}
