// The parameter records of the NEF-type actions (see
// nef_fermact_params_array_w.h).
#include "actions/ferm/fermacts/nef_fermact_params_array_w.h"

#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/sign_approx_record.h"

namespace Veltra {

namespace {

// Declares how the parameter records of the NEF-type actions are read, checked and written. Two
// templates serve the pairs of records that share their members, one for constant coefficients and
// one for the Zolotarev form, while the KNO layout is written out on its own. Each layout is built
// once, on the first call of its layout(), and then shared.
const checks::Check<ZAM::Real> kFinite = checks::finite<ZAM::Real>();

// OverMass, Mass, N5, b5, c5: the constant-coefficient form.
template <class P>
RecordLayout<P> nefForm(const char* record) {
  // These typed locals convert pointers to inherited members into pointers into P, the type the
  // layout is made for.
  ZAM::Real P::*over_mass = &P::OverMass;
  ZAM::Real P::*mass = &P::Mass;
  ZAM::Real P::*b5 = &P::b5;
  ZAM::Real P::*c5 = &P::c5;
  int P::*n5 = &P::N5;
  RecordLayout<P> l(record);
  l.member("OverMass", over_mass).check(domainWallMass());
  l.member("Mass", mass).check(domainWallQuarkMass());
  // Two slices are the least allowed, since the boundary slices refer to slices 1 and N5-2.
  l.member("N5", n5).check(checks::atLeast(2)).check(fifthDimensionFits());
  l.member("b5", b5).check(kFinite);
  l.member("c5", c5).check(kFinite);
  return l;
}

// Takes b5 and c5 before N5, unlike nefForm; the order of these calls is also the order of the
// written elements, so moving one changes the output. The approximation follows the plain members,
// and its type and bounds are checked together at the end.
template <class P>
RecordLayout<P> zoloForm(const char* record) {
  ZAM::Real P::*over_mass = &P::OverMass;
  ZAM::Real P::*mass = &P::Mass;
  ZAM::Real P::*b5 = &P::b5;
  ZAM::Real P::*c5 = &P::c5;
  int P::*n5 = &P::N5;
  RecordLayout<P> l(record);
  // Covers the whole read, so a missing element ends the job here, whereas nefForm sets no guard
  // and lets the reader's failure pass to the caller.
  l.guardWhole(endOnText("Caught Exception : "));
  l.member("OverMass", over_mass).check(domainWallMass());
  l.member("Mass", mass).check(domainWallQuarkMass());
  l.member("b5", b5).check(kFinite);
  l.member("c5", c5).check(kFinite);
  l.member("N5", n5).check(checks::atLeast(2)).check(fifthDimensionFits());
  l.step(approximationEntry<P>());
  l.finally(approximationChecks<P>(record));
  return l;
}

}  // namespace

const RecordLayout<EvenOddPrecNEFFermActArrayParams>& EvenOddPrecNEFFermActArrayParams::layout() {
  static const RecordLayout<EvenOddPrecNEFFermActArrayParams> l =
      nefForm<EvenOddPrecNEFFermActArrayParams>("EvenOddPrecNEFFermActArrayParams");
  return l;
}

const RecordLayout<UnprecNEFFermActArrayParams>& UnprecNEFFermActArrayParams::layout() {
  static const RecordLayout<UnprecNEFFermActArrayParams> l =
      nefForm<UnprecNEFFermActArrayParams>("UnprecNEFFermActArrayParams");
  return l;
}

const RecordLayout<EvenOddPrecKNOFermActArrayParams>& EvenOddPrecKNOFermActArrayParams::layout() {
  using P = EvenOddPrecKNOFermActArrayParams;
  // N5 is derived, not read: the closing step sets it to the length of coefs, so four values give
  // N5 = 4. The size check on coefs thus stands in for a lower bound on N5, and an empty list is
  // refused.
  static const RecordLayout<P> l =
      RecordLayout<P>("EvenOddPrecKNOFermActArrayParams")
          .guardWhole(endOnText("Caught Exception : "))
          .member("OverMass", &P::OverMass)
          .check(domainWallMass())
          .member("Mass", &P::Mass)
          .check(domainWallQuarkMass())
          .member("a5", &P::a5)
          .check(kFinite)
          .member("coefs", &P::coefs)
          .check(checks::sizeAtLeast<ZAM::Real>(2))
          .check(checks::each<ZAM::Real>(kFinite))
          .finally([](P& p) { p.N5 = p.coefs.size(); });
  return l;
}

const RecordLayout<EvenOddPrecZoloNEFFermActArrayParams>&
EvenOddPrecZoloNEFFermActArrayParams::layout() {
  static const RecordLayout<EvenOddPrecZoloNEFFermActArrayParams> l =
      zoloForm<EvenOddPrecZoloNEFFermActArrayParams>("EvenOddPrecZoloNEFFermActArrayParams");
  return l;
}

const RecordLayout<UnprecZoloNEFFermActArrayParams>& UnprecZoloNEFFermActArrayParams::layout() {
  static const RecordLayout<UnprecZoloNEFFermActArrayParams> l =
      zoloForm<UnprecZoloNEFFermActArrayParams>("UnprecZoloNEFFermActArrayParams");
  return l;
}

}  // namespace Veltra
