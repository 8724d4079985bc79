// Helpers of the link-smearing tests: link smearings made from group text
// as their callers make them, gauge transformations, plaquette tables,
// and comparisons of whole gauge fields on every node.
#ifndef VELTRA_TESTS_SMEAR_TEST_UTIL_H
#define VELTRA_TESTS_SMEAR_TEST_UTIL_H

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "core/xml_group_reader.h"
#include "gauge_test_util.h"
#include "meas/smear/link_smearing.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_stdio.h"

namespace smeartest {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// The link smearing of a <LinkSmearing> group given as text, made as the
// sources and LINK_SMEAR make it: read as a group under LinkSmearingType,
// parsed again and handed to the factory with the group's path.
inline Veltra::Handle<Veltra::LinkSmearing> smearingOf(const std::string& group_text) {
  Veltra::LinkSmearingEnv::registerAll();
  std::istringstream is(group_text);
  ZAM::XMLReader top(is);
  const Veltra::GroupXML_t group = Veltra::readXMLGroup(top, "/LinkSmearing", "LinkSmearingType");
  std::istringstream gs(group.xml);
  ZAM::XMLReader reader(gs);
  return Veltra::Handle<Veltra::LinkSmearing>(
      Veltra::TheLinkSmearingFactory::Instance().createObject(group.id, reader, group.path));
}

// u smeared by the smearing of the group, as a new field.
inline Gauge smeared(const std::string& group_text, const Gauge& u) {
  Gauge v(u);
  (*smearingOf(group_text))(v);
  return v;
}

// What f prints on ZARIR::cout, which only the primary node writes: the
// text is compared there, while f runs on every node.
template <class F>
std::string printed(F&& f) {
  std::ostringstream os;
  // The stream goes back to std::cout also when f throws.
  struct Restore {
    ~Restore() { ZARIR::cout.init(&std::cout); }
  } restore;
  ZARIR::cout.init(&os);
  f();
  return os.str();
}
#define EXPECT_PRINTS(expected, statement)                                   \
  do {                                                                       \
    const std::string printed_text = smeartest::printed([&] { statement; }); \
    if (ZAM::Layout::primaryNode()) {                                        \
      EXPECT_EQ(printed_text, expected);                                     \
    }                                                                        \
  } while (0)

// U_mu(x) -> g(x) U_mu(x) g(x + mu)^+.
inline Gauge transformed(const Gauge& u, const ZAM::LatticeColorMatrix& g) {
  Gauge v(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) v[mu] = (g * u[mu]) * adj(ZAM::shift(g, ZAM::FORWARD, mu));
  return v;
}

// The six plane plaquettes, 10 20 21 30 31 32.
inline std::vector<double> planes(const Gauge& u) {
  ZAM::multi2d<double> p;
  double link;
  Veltra::MesPlq(u, p, link);
  std::vector<double> v;
  for (int mu = 1; mu < ZAM::Nd; ++mu)
    for (int nu = 0; nu < mu; ++nu) v.push_back(p[mu][nu]);
  return v;
}

// The same bytes on every site of every node.
inline bool sameField(const ZAM::LatticeColorMatrix& a, const ZAM::LatticeColorMatrix& b) {
  double differ = 0.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) != 0) differ = 1.0;
  return gaugetest::globalMax(differ) == 0.0;
}

// Equal as numbers (signed zeros alike) on every site of every node.
inline bool equalField(const ZAM::LatticeColorMatrix& a, const ZAM::LatticeColorMatrix& b) {
  return gaugetest::maxOverSites([&](int i) {
           const gaugetest::M3 x = gaugetest::at(a, i), y = gaugetest::at(b, i);
           for (int r = 0; r < 3; ++r)
             for (int c = 0; c < 3; ++c)
               if (!(x(r, c) == y(r, c))) return 1.0;
           return 0.0;
         }) == 0.0;
}

inline double maxDiff(const ZAM::LatticeColorMatrix& a, const ZAM::LatticeColorMatrix& b) {
  return gaugetest::maxOverSites(
      [&](int i) { return double(gaugetest::dist(gaugetest::at(a, i), gaugetest::at(b, i))); });
}

// The largest deviation from SU(3) of any link.
inline double su3Deviation(const Gauge& u) {
  double d = 0.0;
  for (int mu = 0; mu < u.size(); ++mu) {
    const double m = gaugetest::maxOverSites(
        [&](int i) { return double(gaugetest::su3Deviation(gaugetest::at(u[mu], i))); });
    d = (std::isnan(m) || std::isnan(d)) ? NAN : std::max(d, m);
  }
  return d;
}

}  // namespace smeartest

#endif
