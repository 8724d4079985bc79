// The parameter records of the HT continued-fraction actions (see
// ht_contfrac5d_fermact_params_array_w.h).
#include "actions/ferm/fermacts/ht_contfrac5d_fermact_params_array_w.h"

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"
#include "actions/ferm/fermacts/sign_approx_record.h"

namespace Veltra {

namespace {

// Sets out how the two continued-fraction records are read, checked and written. Both layouts come
// from one template, which differs only in the order of the two masses and in the text of a reader
// failure. Each layout is a function-local static, built on the first call and shared by later
// ones.
const checks::Check<ZAM::Real> kFinite = checks::finite<ZAM::Real>();

// b5 and c5: both, or neither for the Shamir kernel.
template <class P>
RecordStep<P> kernelEntry(const char* record) {
  return {[record](ZAM::XMLReader& xml, P& p, int) {
            // Only the absence of both tags selects the default pair. With b5 alone the branch is
            // skipped and the required read of c5 fails, so a half-given pair is not completed.
            if (xml.count("b5") == 0 && xml.count("c5") == 0) {
              ZARIR::cout << "b5 and c5 not specified. Using Shamir values: b5=1 c5=0"
                          << std::endl;
              p.b5 = ZAM::Real(1.0);
              p.c5 = ZAM::Real(0.0);
              return;
            }
            ZAM::read(xml, "b5", p.b5);
            ZAM::read(xml, "c5", p.c5);
            checks::enforce(kFinite(record, "b5", p.b5));
            checks::enforce(kFinite(record, "c5", p.c5));
          },
          [](ZAM::XMLWriter& xml, const P& p) {
            // The pair is written even when it was defaulted, so a written record read back takes
            // the explicit branch.
            ZAM::write(xml, "b5", p.b5);
            ZAM::write(xml, "c5", p.c5);
          }};
}

template <class P>
RecordLayout<P> htForm(const char* record, const char* caught, bool overMassFirst) {
  // The members are inherited, so &P::Mass points into the base record; the typed local converts
  // it to a pointer into P.
  ZAM::Real P::*mass = &P::Mass;
  ZAM::Real P::*over_mass = &P::OverMass;
  int P::*degree = &P::RatPolyDeg;
  RecordLayout<P> l(record);
  l.guardWhole(endOnText(caught));
  if (overMassFirst) l.member("OverMass", over_mass).check(domainWallMass());
  l.member("Mass", mass).check(domainWallQuarkMass());
  if (!overMassFirst) l.member("OverMass", over_mass).check(domainWallMass());
  // N5 is not a member here, so the memory check goes through contFracN5, the function the action
  // itself uses.
  l.member("RatPolyDeg", degree).check(checks::atLeast(2)).check(fifthDimensionFits(contFracN5));
  l.step(approximationEntry<P>());
  l.step(kernelEntry<P>(record));
  l.finally(approximationChecks<P>(record));
  return l;
}

}  // namespace

const RecordLayout<EvenOddPrecHtContFrac5DFermActParams>&
EvenOddPrecHtContFrac5DFermActParams::layout() {
  static const RecordLayout<EvenOddPrecHtContFrac5DFermActParams> l =
      htForm<EvenOddPrecHtContFrac5DFermActParams>(
          "EvenOddPrecHtContFrac5DFermActParams",
          "Caught Exception reading HT ContFrac Fermact params: ", false);
  return l;
}

const RecordLayout<UnprecHTContFrac5DFermActParams>& UnprecHTContFrac5DFermActParams::layout() {
  static const RecordLayout<UnprecHTContFrac5DFermActParams> l =
      htForm<UnprecHTContFrac5DFermActParams>(
          "UnprecHTContFrac5DFermActParams",
          "Caught Exception reading Unprec HT ContFrac Fermact params: ", true);
  return l;
}

}  // namespace Veltra
