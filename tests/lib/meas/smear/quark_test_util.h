// Helpers of the tests of quark sources, sinks, smearings and displacements:
// parameter groups read from text as their callers read them, the products
// of the factories made from such groups, point fields, unit links, and
// the text a statement prints. The field helpers of gauge_test_util.h
// (random fields, gauge transformations, comparisons) serve alongside.
#ifndef VELTRA_TESTS_QUARK_TEST_UTIL_H
#define VELTRA_TESTS_QUARK_TEST_UTIL_H

#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/xml_group_reader.h"
#include "gauge_test_util.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/smearing_groups.h"
#include "smear_test_util.h"
#include "zam.h"

namespace quarktest {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// A base of the fixtures with field members: the 4^3 x 8 lattice of these
// tests exists before the members are made.
struct QuarkLattice {
  QuarkLattice() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// The group `tag` of a document given as text, keyed by key_tag, read as
// the sources and sinks read their nested groups.
inline Veltra::GroupXML_t groupOf(const std::string& text, const std::string& tag,
                                  const std::string& key_tag) {
  std::istringstream is(text);
  ZAM::XMLReader top(is);
  return Veltra::readXMLGroup(top, "/" + tag, key_tag);
}

// The displacement and the quark smearing of field type T made from a
// <Displacement> or <SmearingParam> group given as text.
template <class T>
Veltra::Handle<Veltra::QuarkDisplacement<T>> displacementOf(const std::string& text) {
  return Veltra::createFromGroup<Veltra::TheQuarkDisplacementFactory<T>>(
      groupOf(text, "Displacement", "DisplacementType"), "/Displacement");
}
template <class T>
Veltra::Handle<Veltra::QuarkSmearing<T>> smearingOf(const std::string& text) {
  return Veltra::createFromGroup<Veltra::TheQuarkSmearingFactory<T>>(
      groupOf(text, "SmearingParam", "wvf_kind"), "/SmearingParam");
}

inline Gauge unitGauge() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

// Global coordinates of on-node site i as an array.
inline bool atSite(int i, const std::vector<int>& x) { return gaugetest::coordsOf(i) == x; }

// Every word of every site of f is v(coordinates, word), on every node.
template <class T>
bool everyWord(const ZAM::OLattice<T>& f,
               const std::function<bool(const std::vector<int>&, int, double)>& v) {
  return gaugetest::maxOverSites([&](int i) {
           const double* w = gaugetest::wordsAt(f, i);
           const std::vector<int> x = gaugetest::coordsOf(i);
           for (int k = 0; k < gaugetest::wordsOf<T>(); ++k)
             if (!v(x, k, w[k])) return 1.0;
           return 0.0;
         }) == 0.0;
}

// The squared norm of on-node site i.
template <class T>
double siteNorm2(const ZAM::OLattice<T>& f, int i) {
  const double* w = gaugetest::wordsAt(f, i);
  double n = 0.0;
  for (int k = 0; k < gaugetest::wordsOf<T>(); ++k) n += w[k] * w[k];
  return n;
}

// The global sum of the squared norms.
template <class F>
double norm2Of(const F& f) {
  return gaugetest::toDouble(ZAM::norm2(f));
}

}  // namespace quarktest

#endif
