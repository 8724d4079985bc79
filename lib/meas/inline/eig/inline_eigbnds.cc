// The EIGBNDSMDAGM measurement (see inline_eigbnds.h).
#include "meas/inline/eig/inline_eigbnds.h"

#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/fermact_array.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "core/caught_error.h"
#include "meas/eig/eig_spec.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineEigBndsMdagMEnv {
// Bounds the spectrum of M^dag M from both ends with one solver: it finds the lowest eigenpair of
// the operator, then that of its negative, each from fresh noise. The layouts read and check the
// entry, the constructor builds the action from the XML text kept in the parameters, and compute
// chooses the four- or five-dimensional path by the action's dynamic type. Both paths share
// lowestEigenpair; the slice profiles belong to the five-dimensional one.
const std::string name = "EIGBNDSMDAGM";
bool registerAll() { return registerMeasurement<InlineEigBndsMdagM>(name); }
}  // namespace InlineEigBndsMdagMEnv

const RecordLayout<InlineEigBndsMdagMParams::RitzParams_t>&
InlineEigBndsMdagMParams::RitzParams_t::layout() {
  using R = RitzParams_t;
  const checks::Check<ZAM::Real> tolerance = checks::tolerance<ZAM::Real>();
  // Nmin of 0 lets a start vector that already passes a test come back as
  // the raw noise, neither normalised nor minimised; Nmin above MaxCG
  // always ends in the iteration limit; Nrenorm is the period of a modulo.
  static const RecordLayout<R> l =
      RecordLayout<R>("InlineEigBndsMdagMParams::RitzParams_t")
          .member("RsdR", &R::RsdR)
          .check(tolerance)
          .member("RsdA", &R::RsdA)
          .check(tolerance)
          .member("RsdZero", &R::RsdZero)
          .check(tolerance)
          .member("ProjApsiP", &R::ProjApsiP)
          .member("Nmin", &R::Nmin)
          .check(checks::atLeast(1))
          .member("MaxCG", &R::MaxCG)
          .member("Nrenorm", &R::Nrenorm)
          .check(checks::atLeast(1))
          .finally([](R& r) {
            // A bound between two members can be tested only once both are read, so it stands here
            // and not beside Nmin. Nmin 5 with MaxCG 5 passes, Nmin 6 with MaxCG 5 is refused.
            checks::enforce(checks::notAbove("MaxCG", r.MaxCG)(
                "InlineEigBndsMdagMParams::RitzParams_t", "Nmin", r.Nmin));
          });
  return l;
}

const RecordLayout<InlineEigBndsMdagMParams::NamedObject_t>&
InlineEigBndsMdagMParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l =
      RecordLayout<N>("InlineEigBndsMdagMParams::NamedObject_t").member("gauge_id", &N::gauge_id);
  return l;
}

const RecordLayout<InlineEigBndsMdagMParams>& InlineEigBndsMdagMParams::layout() {
  using P = InlineEigBndsMdagMParams;
  static const RecordLayout<P> l = RecordLayout<P>("InlineEigBndsMdagMParams")
                                       .member("Frequency", &P::frequency)
                                       .optionalUnique("usePV", &P::usePV, false)
                                       .group("FermionAction", &P::fermact, "FermAct")
                                       .member("Ritz", &P::ritz)
                                       .member("NamedObject", &P::named_obj)
                                       .optional("xml_file", &P::xml_file)
                                       .readOnly();
  return l;
}

const MeasurementShape& InlineEigBndsMdagM::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineEigBndsMdagMEnv::name, "EigBndsMdagM")
          .ownFile()
          .requiredFrequency()
          .ending(MeasurementShape::kNoEnd);
  return s;
}

InlineEigBndsMdagM::InlineEigBndsMdagM(ZAM::XMLReader& xml, const std::string& path)
    : InlineMeasurement(shape(), xml, path) {
  try {
    // The action is rebuilt from the text in params, so the base class constructor must have
    // filled params before this body runs. A bad action entry therefore ends the job during
    // construction, before compute can start.
    std::istringstream text(params.fermact.xml);
    ZAM::XMLReader top(text);
    action = Handle<WilsonFermionAction>(TheFermionActionFactory::Instance().createObject(
        params.fermact.id, top, params.fermact.path));
  } catch (const std::string& e) {
    fatalCaught("InlineEigBndsMdagM: caught exception constructing fermact: ", e);
  }
}

namespace {

typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> TArray;

// The lowest eigenvalue of A into the group "LowestEv" (or of -A into
// "HighestEv"), from new gaussian noise in psi.
template <class Op, class Vectors>
void lowestEigenpair(const Op& A, Vectors& psi, const InlineEigBndsMdagMParams::RitzParams_t& p,
                     const char* group, ZAM::XMLWriter& xml) {
  // The eigenvalue and the iteration count stay local. Callers get the result through xml, and the
  // vector through psi.
  ZAM::multi1d<ZAM::Real> lambda(1);
  lambda[0] = ZAM::Real(1.0);
  int n_cg_tot = 0;
  ZAM::push(xml, group);
  // The literal 1 has to match the length of lambda and the single vector that compute puts into
  // psi.
  EigSpecRitzCG(A, lambda, psi, 1, p.Nrenorm, p.Nmin, p.MaxCG, p.RsdR, p.RsdA, p.RsdZero,
                p.ProjApsiP, n_cg_tot, xml);
  ZAM::pop(xml);
}

void fill(ZAM::multi1d<T>& psi) {
  for (int i = 0; i < psi.size(); ++i) ZAM::gaussian(psi[i]);
}
// Row 0 is the only one filled, which is enough because compute makes psi with one row; s runs
// over the slices of that one vector.
void fill(ZAM::multi2d<T>& psi) {
  for (int s = 0; s < psi.size1(); ++s) ZAM::gaussian(psi(0, s));
}

// Per slice of psi: |psi_s|^2 and Re<psi_s, P psi_s> for the projectors P
// on spins 0, 1 and on spins 2, 3 (the squared norms of the two halves).
void writeProfiles(const TArray& psi, const ZAM::OrderedSubset& sub, ZAM::XMLWriter& xml) {
  // The two projections split each slice into complementary spin halves, so plus[s] + minus[s]
  // equals total[s] up to rounding: halves of 0.3 and 0.1 belong to a total of 0.4.
  const int n5 = psi.size();
  ZAM::multi1d<ZAM::Real> total(n5), plus(n5), minus(n5);
  for (int s = 0; s < n5; ++s) {
    total[s] = ZAM::norm2(psi[s], sub);
    plus[s] = ZAM::norm2(ZAM::chiralProjectPlus(psi[s]), sub);
    minus[s] = ZAM::norm2(ZAM::chiralProjectMinus(psi[s]), sub);
  }
  ZAM::write(xml, "EigenVectorProfile", total);
  ZAM::write(xml, "EigenVectorProfilePlus", plus);
  ZAM::write(xml, "EigenVectorProfileMinus", minus);
}

}  // namespace

void InlineEigBndsMdagM::compute(MeasurementRun& run) {
  typedef FermAct4D<T, LinkFields, LinkFields> Act4D;
  // Pointer casts yield null on a mismatch instead of throwing, so an action that fits neither
  // type falls through both branches to the fatal call at the end.
  const Act4D* S4 = dynamic_cast<const Act4D*>(&*action);
  const FermAct5D* S5 = dynamic_cast<const FermAct5D*>(&*action);
  const MeasurementRun::GaugeField& u =
      run.gaugeField(params.named_obj.gauge_id,
                     MeasurementRun::Guard::words({": cast error", ": error message: "}));
  WilsonFermionAction::StateHandle state(action->createState(u));
  if (S4) {
    const Handle<const LinearOperator<T>> A(S4->lMdagM(state));
    ZARIR::cout << "4D eig bnds" << std::endl;
    ZAM::XMLWriter& xml = run.xml();
    run.writeInput();
    TArray psi(1);
    fill(psi);
    ZARIR::cout << "Look for lowest ev" << std::endl;
    lowestEigenpair(*A, psi, params.ritz, "LowestEv", xml);
    ZARIR::cout << "Look for highest ev" << std::endl;
    // The largest eigenvalue of A is minus the lowest of -A. A spectrum from 0.1 to 6 becomes -6
    // to -0.1, and the solver finds -6. Nothing here turns the sign back before the "HighestEv"
    // group is written.
    const lopscl<T, ZAM::Real> minusA(A, ZAM::Real(-1.0));
    // psi now holds the lowest eigenvector, which has next to no overlap with the upper end of the
    // spectrum, so the second search needs new noise.
    fill(psi);
    lowestEigenpair(minusA, psi, params.ritz, "HighestEv", xml);
  } else if (S5) {
    // Both arms give the handle M^dag M: linOpPV is a plain operator and is wrapped in
    // MdagMLinOpArray first, while lMdagM is the product already. The cast gives the two arms of
    // the conditional a common pointer type.
    const Handle<const LinearOperatorArray<T>> A(
        params.usePV ? static_cast<LinearOperatorArray<T>*>(new MdagMLinOpArray<T>(
                           Handle<const LinearOperatorArray<T>>(S5->linOpPV(state))))
                     : S5->lMdagM(state));
    ZARIR::cout << "5D eig bnds" << std::endl;
    ZAM::XMLWriter& xml = run.xml();
    run.writeInput();
    ZAM::multi2d<T> psi(1, A->size());
    fill(psi);
    ZARIR::cout << "Look for lowest ev" << std::endl;
    lowestEigenpair(*A, psi, params.ritz, "LowestEv", xml);
    // The profiles have to be taken before the next fill overwrites the lowest eigenvector.
    writeProfiles(psi[0], A->subset(), xml);
    ZARIR::cout << "Look for highest ev" << std::endl;
    const lopsclArray<T, ZAM::Real> minusA(A, ZAM::Real(-1.0));
    fill(psi);
    lowestEigenpair(minusA, psi, params.ritz, "HighestEv", xml);
  } else {
    ZAM::fatal(run.key(), ": no suitable cast found");
  }
}

}  // namespace Veltra
