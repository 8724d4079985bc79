// The parameter records of the domain-wall actions (see
// dwf_fermact_params_array_w.h).
#include "actions/ferm/fermacts/dwf_fermact_params_array_w.h"

#include <limits>

namespace Veltra {

checks::Check<ZAM::Real> domainWallMass() {
  return checks::magnitudeAtMost<ZAM::Real>([] { return kLargestDomainWallMass; });
}

// A mass of the magnitude rule that the propagator can be scaled by: not 1,
// where 1/(1 - m_q) has no value.
checks::Check<ZAM::Real> domainWallQuarkMass() {
  const checks::Check<ZAM::Real> magnitude = domainWallMass();
  const checks::Check<ZAM::Real> notOne = checks::refuse<ZAM::Real>(
      [](const ZAM::Real& m) { return record_detail::asDouble(m) == 1; },
      [](const std::string& record, const std::string& tag, const ZAM::Real& m) {
        return record_detail::invalid(record, "value for " + tag, "a finite number other than 1",
                                      record_detail::asDouble(m));
      });
  return [magnitude, notOne](const std::string& record, const std::string& tag,
                             const ZAM::Real& m) {
    std::string refusal = magnitude(record, tag, m);
    return refusal.empty() ? notOne(record, tag, m) : refusal;
  };
}

namespace {

// The bytes of n slices of one fermion field on this node's sub-lattice,
// LLONG_MAX when they do not fit in a long long.
long long fermionSliceBytes(long long slices) {
  const long long slice = static_cast<long long>(ZAM::Layout::sitesOnNode()) *
                          static_cast<long long>(sizeof(ZAM::LatticeFermion::Subtype_t));
  if (slice > 0 && slices > std::numeric_limits<long long>::max() / slice)
    return std::numeric_limits<long long>::max();
  return slices * slice;
}

}  // namespace

checks::Check<int> fifthDimensionFits(int (*slicesOf)(int)) {
  return [slicesOf](const std::string& record, const std::string& tag, const int& v) {
    const int n5 = slicesOf ? slicesOf(v) : v;
    const long long needed = fermionSliceBytes(n5);
    // Collective, like the reading of the record.
    const ZAM::Layout::MemoryShortfall s = ZAM::Layout::memoryShortfall(needed);
    if (s.nodes_short == 0) return std::string();
    return record_detail::invalid(
        record, "value for " + tag,
        ZAM::fatal_detail::text("small enough that one fermion field of its N5 = ", n5,
                                " slices fits in memory (", fermionSliceBytes(1),
                                " bytes a slice, ", needed, " bytes a node, more than the ",
                                s.available, " bytes of memory available, ", s.nodes_short,
                                " node(s) short)"),
        v);
  };
}

namespace {

// The quark mass, which both forms read from the group.
template <class P>
void massEntry(RecordLayout<P>& l) {
  ZAM::Real P::*mass = &P::Mass;
  l.member("Mass", mass).check(domainWallQuarkMass());
}

// The anisotropy, which both forms read from the group when present.
template <class P>
void anisoEntry(RecordLayout<P>& l) {
  AnisoParam_t P::*aniso = &P::anisoParam;
  l.optional("AnisoParam", aniso, AnisoParam_t()).writeIf([](const P& p) {
    return p.anisoParam.anisoP;
  });
}

// The form of the action group itself, in the record named `record`.
template <class P>
RecordLayout<P> groupForm(const char* record) {
  ZAM::Real P::*over_mass = &P::OverMass;
  ZAM::Real P::*a5 = &P::a5;
  int P::*n5 = &P::N5;
  RecordLayout<P> l(record);
  l.member("OverMass", over_mass).check(domainWallMass());
  massEntry(l);
  l.optional("a5", a5, 1.0).check(checks::finite<ZAM::Real>());
  l.member("N5", n5).check(checks::atLeast(2)).check(fifthDimensionFits());
  anisoEntry(l);
  return l;
}

// The legacy form: OverMass, N5 and a5 from ChiralParam, the mass and the
// anisotropy from the group.
template <class P>
RecordLayout<P> legacyForm(const char* record) {
  RecordLayout<P> l(record);
  l.step(
      [](ZAM::XMLReader& xml, P& p, int) {
        const ChiralParam_t c = readRecord<ChiralParam_t>(xml, "ChiralParam");
        p.OverMass = c.OverMass;
        p.N5 = c.N5;
        p.a5 = c.a5;
      },
      nullptr);
  massEntry(l);
  anisoEntry(l);
  return l;
}

}  // namespace

const RecordLayout<ChiralParam_t>& ChiralParam_t::layout() {
  using C = ChiralParam_t;
  static const RecordLayout<C> l = RecordLayout<C>("ChiralParam_t")
                                       .member("OverMass", &C::OverMass)
                                       .check(domainWallMass())
                                       .member("N5", &C::N5)
                                       .check(checks::atLeast(2))
                                       .check(fifthDimensionFits())
                                       .optional("a5", &C::a5, 1.0)
                                       .check(checks::finite<ZAM::Real>())
                                       .optional("NWilsVec", &C::NWilsVec, 0);
  return l;
}

const RecordLayout<UnprecDWFermActArrayParams>& UnprecDWFermActArrayParams::layout() {
  static const RecordLayout<UnprecDWFermActArrayParams> l =
      groupForm<UnprecDWFermActArrayParams>("UnprecDWFermActArrayParams");
  return l;
}

const RecordLayout<EvenOddPrecDWFermActArrayParams>& EvenOddPrecDWFermActArrayParams::layout() {
  using P = EvenOddPrecDWFermActArrayParams;
  static const char* const name = "EvenOddPrecDWFermActArrayParams";
  static const RecordLayout<P> plain = groupForm<P>(name);
  static const RecordLayout<P> legacy = legacyForm<P>(name);
  static const RecordLayout<P> l = RecordLayout<P>(name).step(
      [](ZAM::XMLReader& xml, P& p, int) {
        (xml.count("ChiralParam") > 0 ? legacy : plain).readEntries(xml, p);
      },
      [](ZAM::XMLWriter& xml, const P& p) { plain.writeEntries(xml, p); });
  return l;
}

}  // namespace Veltra
