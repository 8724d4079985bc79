// Fatal paths of the operators, one per mode, on a 4^4 lattice: each mode
// must print its message and end the job, so "probe done" on the standard
// output means it did not.
//   linop_probe MODE
#include <string>

#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"
#include "actions/ferm/linop/lg5eps_w.h"
#include "actions/ferm/linop/lovddag_w.h"
#include "actions/ferm/linop/lovlapms_w.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"
#include "overlap_test_util.h"
#include "probe_test_util.h"
#include "reference_dslash_test_util.h"

using namespace linoptest;
using ZAM::LatticeFermion;

namespace {


// Builds a new state on unit links at each call, so an operator kind below that keeps one in a
// member shares nothing with another object.
State state() { return periodicState(statestest::unitGauge()); }

// An unpreconditioned operator without a force.
class NoForce : public Veltra::UnprecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                     Veltra::LinkFields> {
 public:
  // The identity keeps the class concrete with the least code. No deriv is declared here, so the
  // call in --deriv-default goes to the base class, which is what that mode tests.
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    chi = psi;
  }
  // The reference is taken from the state held in s, so s has to live as long as the operator
  // does. Returning it from a temporary state() would leave nothing to keep the boundary condition
  // alive.
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return s->getBC(); }

 private:
  State s = state();
};

// A hopping-term kind that supplies apply only.
class BareDslash : public Veltra::DslashLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                        Veltra::LinkFields> {
 public:
  // Copies psi on checkerboard cb and leaves the other sites of chi as they were. Neither form of
  // deriv, with or without cb, is declared in this class. Declaring one here would hide the other
  // from calls on a BareDslash, and the two dslash deriv modes need both base versions.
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
  // The blocks are plain copies on the checkerboard they write: rb[0] for evenEven, its inverse
  // and evenOdd, rb[1] for oddEven and oddOdd. The even-even block being the identity on its
  // sites, the same copy is also its correct inverse.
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

// The overlap operators on unit links with a degree-4 fraction: one
// eigenvector (a unit constant of positive chirality), one sign.
struct OverlapArgs {
  // Members are initialised in the order they are declared, and numPoles reads f.numPoles, so f
  // has to stay above it.
  Veltra::UnprecWilsonFermAct aux = overlaptest::wilsonAux(0.5);
  State st = state();
  overlaptest::PartialFraction f = overlaptest::zolotarevOn(0.5, 8.5, 4);
  overlaptest::Fields vec;
  overlaptest::Reals sign;
  // These are copies and plain settings that a mode changes before it builds an operator. Changing
  // numPoles or numEig does not resize f.resP, f.rootQ, vec or sign, which is how the length modes
  // get a count that disagrees with its arrays.
  int numPoles = f.numPoles, numEig = 1, maxcg = 100, reorth = 5;
  double mass = 0.1;
  // Fills vec and sign to length 1 to agree with the default numEig = 1. A mode that sets numEig =
  // 2 therefore asks for one eigenvector more than the arrays hold.
  OverlapArgs() {
    ZAM::LatticeColorMatrix one = ZAM::Real(1);
    const std::vector<LatticeFermion> v = overlaptest::chiralConstants(1, one);
    vec.resize(1);
    vec[0] = v[0];
    sign.resize(1);
    sign[0] = ZAM::Real(1);
  }
  // Makes a temporary operator and drops it without applying it, so a mode that goes through here,
  // or through overlap(), tests the constructor alone.
  void sign5() const {
    Veltra::lg5eps(aux, st, numPoles, f.constCoeff, f.resP, f.rootQ, numEig, sign, vec, maxcg,
                   real(1e-8), reorth);
  }
  void overlap() const {
    Veltra::lovlapms(aux, st, real(mass), numPoles, f.constCoeff, f.resP, f.rootQ, numEig, sign,
                     vec, maxcg, real(1e-8), reorth);
  }
  // Builds N, either lovddag or lovddag_double_pass, and then applies it, so a mode passes whether
  // the constructor or the application ends the job. The chirality comes in as an int so that a
  // mode can ask for a value such as 3.
  template <class N>
  void chiral(int ichiral) const {
    N op(aux, st, real(mass), numPoles, f.constCoeff, f.resP, f.rootQ, numEig, sign, vec, maxcg,
         real(1e-8), reorth, static_cast<Veltra::Chirality>(ichiral));
    LatticeFermion chi;
    // The source has the same chirality argument, 1, whatever ichiral is, so the modes differ in
    // the operator's setting and not in the field.
    op(chi, overlaptest::chiralPart(randomFermion(3), 1), Veltra::PLUS);
  }
};

// The table is built at the first call, which main makes while evaluating the arguments of
// runProbeModes, before that function has received the lattice size. Lattice fields must therefore
// be made inside the lambdas, which building the table does not run.
const probetest::Modes& modes() {
  static const probetest::Modes m = {
      {"--ov-poles-zero",
       [] {
         // Starts from a fresh set of arguments and spoils one of them, so the message can be put
         // down to that one. The other overlap modes that change a single member follow the same
         // pattern.
         OverlapArgs a;
         a.numPoles = 0;
         a.sign5();
       }},
      {"--ov-poles-length",
       [] {
         OverlapArgs a;
         a.numPoles = 3;
         a.overlap();
       }},
      {"--ov-numeig",
       [] {
         OverlapArgs a;
         a.numEig = 2;
         a.sign5();
       }},
      {"--ov-reorth-zero",
       [] {
         OverlapArgs a;
         a.reorth = 0;
         a.overlap();
       }},
      {"--ov-maxcg-negative",
       [] {
         OverlapArgs a;
         a.maxcg = -1;
         a.chiral<Veltra::lovddag_double_pass>(1);
       }},
      {"--ov-mass-one",
       [] {
         OverlapArgs a;
         a.mass = 1;
         a.overlap();
       }},
      {"--ov-mass-minus-one",
       [] {
         OverlapArgs a;
         a.mass = -1;
         a.chiral<Veltra::lovddag>(1);
       }},
      {"--ov-isign",
       [] {
         OverlapArgs a;
         Veltra::lg5eps_double_pass E(a.aux, a.st, a.numPoles, a.f.constCoeff, a.f.resP,
                                      a.f.rootQ, 0, a.sign, a.vec, 10, real(1e-8), 1);
         LatticeFermion chi;
         // The mode relies on 0 being neither PLUS nor MINUS. The constructor gets ordinary
         // settings, so it is the application that meets the odd sign.
         E(chi, randomFermion(4), static_cast<Veltra::PlusMinus>(0));
       }},
      // An inner solve cut at MaxCG 3 ends the job after its warning.
      {"--ov-inner-unconverged",
       [] {
         OverlapArgs a;
         Veltra::lg5eps E(a.aux, a.st, a.numPoles, a.f.constCoeff, a.f.resP, a.f.rootQ, 0,
                          a.sign, a.vec, 3, real(1e-8), 1);
         LatticeFermion chi;
         E(chi, randomFermion(4), Veltra::PLUS);
         // Reached if the application returns. It tells a job that went on past the cut solve from
         // one that ended inside it, which "probe done" alone would not show.
         ZARIR::cout << "applied" << std::endl;
       }},
      {"--ov-inner-unconverged-dp",
       [] {
         OverlapArgs a;
         Veltra::lg5eps_double_pass E(a.aux, a.st, a.numPoles, a.f.constCoeff, a.f.resP,
                                      a.f.rootQ, 0, a.sign, a.vec, 3, real(1e-8), 1);
         LatticeFermion chi;
         E(chi, randomFermion(4), Veltra::PLUS);
         ZARIR::cout << "applied" << std::endl;
       }},
      {"--ov-ichiral-range", [] { OverlapArgs().chiral<Veltra::lovddag_double_pass>(3); }},
      {"--ov-unsupported-chirality",
       [] {
         OverlapArgs a;
         // Here the chirality is 0 with no eigenvectors in use, and the double-pass mode below
         // does the same with 2. The range mode above keeps numEig = 1 and passes 3.
         a.numEig = 0;
         a.chiral<Veltra::lovddag>(0);
       }},
      {"--ov-unsupported-chirality-dp",
       [] {
         OverlapArgs a;
         a.numEig = 0;
         a.chiral<Veltra::lovddag_double_pass>(2);
       }},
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
         // Mass 0.1 and u0 = 1 let the construction go through, unlike u0 = 0 in the mode above,
         // so that deriv is what gets tested.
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
         // A default-made handle holds no boundary condition. The links are proper unit links, so
         // the missing condition is the one unusual input.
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
         // The trailing 0 is the checkerboard and selects the other deriv overload than the mode
         // above.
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
