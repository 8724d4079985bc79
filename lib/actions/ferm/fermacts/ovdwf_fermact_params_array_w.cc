// The parameter records of the overlap-domain-wall actions (see
// ovdwf_fermact_params_array_w.h).
#include "actions/ferm/fermacts/ovdwf_fermact_params_array_w.h"

#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"

namespace Veltra {

namespace {

// A domain-wall height other than 5, where D+ = 1 + (4 - OverMass) - D/2
// has no diagonal left.
checks::Check<ZAM::Real> heightNotFive() {
  // The comparison is exact, so 4.999 passes; the record's other OverMass rule, domainWallMass(),
  // is chained separately.
  return checks::refuse<ZAM::Real>(
      [](const ZAM::Real& m) { return record_detail::asDouble(m) == 5; },
      [](const std::string& record, const std::string& tag, const ZAM::Real& m) {
        return record_detail::invalid(record, "value for " + tag, "a finite number other than 5",
                                      record_detail::asDouble(m));
      });
}

template <class P>
RecordLayout<P> groupForm(const char* record) {
  // The members are declared in OvDWFermActArrayParams, so &P::OverMass has the base's
  // member-pointer type. Assigning it to a pointer into P converts it to the type that
  // RecordLayout<P> works on.
  ZAM::Real P::*over_mass = &P::OverMass;
  ZAM::Real P::*mass = &P::Mass;
  ZAM::Real P::*a5 = &P::a5;
  int P::*n5 = &P::N5;
  RecordLayout<P> l(record);
  l.member("OverMass", over_mass).check(domainWallMass()).check(heightNotFive());
  l.member("Mass", mass).check(domainWallQuarkMass());
  // N5 = 2 just passes: slices 1 and N5 - 2 = 0 both exist, while N5 = 1 would name slice -1.
  l.member("N5", n5).check(checks::atLeast(2)).check(fifthDimensionFits());
  l.optional("a5", a5, 1.0).check(checks::finite<ZAM::Real>());
  return l;
}

}  // namespace

const RecordLayout<EvenOddPrecOvDWFermActArrayParams>& EvenOddPrecOvDWFermActArrayParams::layout() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid and
  // later reads share one layout.
  static const RecordLayout<EvenOddPrecOvDWFermActArrayParams> l =
      groupForm<EvenOddPrecOvDWFermActArrayParams>("EvenOddPrecOvDWFermActArrayParams");
  return l;
}

const RecordLayout<UnprecOvDWFermActArrayParams>& UnprecOvDWFermActArrayParams::layout() {
  static const RecordLayout<UnprecOvDWFermActArrayParams> l =
      groupForm<UnprecOvDWFermActArrayParams>("UnprecOvDWFermActArrayParams");
  return l;
}

}  // namespace Veltra
