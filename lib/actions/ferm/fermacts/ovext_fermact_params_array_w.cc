// The parameter records of the ovext actions (see
// ovext_fermact_params_array_w.h).
#include "actions/ferm/fermacts/ovext_fermact_params_array_w.h"

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/sign_approx_record.h"

namespace Veltra {

namespace {

// One form serves both records; only the name shown in refusals differs. The order of the calls is
// the order of the XML, so moving one changes what is read and written.
template <class P>
RecordLayout<P> ovextForm(const char* record) {
  const checks::Check<ZAM::Real> finite = checks::finite<ZAM::Real>();
  ZAM::Real P::*over_mass = &P::OverMass;
  ZAM::Real P::*b5 = &P::b5;
  ZAM::Real P::*c5 = &P::c5;
  ZAM::Real P::*mass = &P::Mass;
  int P::*degree = &P::RatPolyDeg;
  GroupXML_t P::*strategy = &P::tuningStrategy;
  RecordLayout<P> l(record);
  // Set on the layout as a whole, not on one member, so a reader failure at any tag gets this
  // prefix.
  l.guardWhole(endOnText("Caught Exception while reading XML: "));
  l.member("OverMass", over_mass).check(domainWallMass());
  l.member("b5", b5).check(finite);
  l.member("c5", c5).check(finite);
  l.member("Mass", mass).check(domainWallQuarkMass());
  // The memory check judges contFracN5(RatPolyDeg), the number of slices the degree leads to,
  // rather than the degree itself.
  l.member("RatPolyDeg", degree).check(checks::atLeast(2)).check(fifthDimensionFits(contFracN5));
  // The type is required here: read once alone, so that a missing element
  // is the reader's failure, then with its interval.
  l.step([](ZAM::XMLReader& xml, P& p, int) { read(xml, "ApproximationType", p.approximation_type); },
         nullptr);
  l.step(approximationEntry<P>());
  // Only the text and the key Name are kept; ovextTuningStrategy() parses them again when it
  // creates the strategy.
  l.group("TuningStrategy", strategy, "Name");
  // The type and the two interval ends are judged together, so this waits until all of them have
  // been read.
  l.finally(approximationChecks<P>(record));
  return l;
}

}  // namespace

const RecordLayout<EvenOddPrecOvExtFermActArrayParams>&
EvenOddPrecOvExtFermActArrayParams::layout() {
  static const RecordLayout<EvenOddPrecOvExtFermActArrayParams> l =
      ovextForm<EvenOddPrecOvExtFermActArrayParams>("EvenOddPrecOvExtFermActArrayParams");
  return l;
}

const RecordLayout<UnprecOvExtFermActArrayParams>& UnprecOvExtFermActArrayParams::layout() {
  static const RecordLayout<UnprecOvExtFermActArrayParams> l =
      ovextForm<UnprecOvExtFermActArrayParams>("UnprecOvExtFermActArrayParams");
  return l;
}

}  // namespace Veltra
