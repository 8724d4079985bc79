// The measurement registration and reader (meas/inline/inline_aggregate.h)
// and the PLAQUETTE and POLYAKOV_LOOP measurements it registers, on a
// 4^3 x 8 lattice, on 1 and 4 processes: every built key once, the
// frequency, an unknown name, the values reported for a stored field of
// known plaquettes and loops, the parameter groups written back, and map
// failures passed to the caller.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "diagonal_gauge_test_util.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/glue/inline_plaquette.h"
#include "meas/inline/glue/inline_polylp.h"
#include "meas/inline/inline_aggregate.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::multi1d;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using diaggauge::GaugeField;
using diaggauge::cd;
using diaggauge::diagonalField;
using diaggauge::ensureLayout;
using diaggauge::kPi;
using diaggauge::phases;
using xml_test::Captured;
using xml_test::capture;
using xml_test::openText;
using xml_test::valueAt;

namespace {
// A list of measurement entries as the main program reads it.
multi1d<Handle<AbsInlineMeasurement>> readList(const std::string& entries) {
  // The names are looked up in the factory while the list is read, so registerAll has to run
  // before this, and an unknown name throws from here rather than when a measurement runs. Callers
  // pass bare elem groups, joined in the order wanted; the first becomes list[0].
  XMLReader r;
  openText(r, "<InlineMeasurements>" + entries + "</InlineMeasurements>");
  multi1d<Handle<AbsInlineMeasurement>> list;
  ZAM::read(r, "/InlineMeasurements", list);
  return list;
}
// The extra text lands beside Param, at the level where the Frequency tag is read. The Param group
// gives no GaugeState, so every entry made here relies on the default state.
std::string entry(const std::string& name, const std::string& extra,
                  const std::string& gauge_id = "default_gauge_field") {
  return "<elem><Name>" + name + "</Name>" + extra +
         "<Param><version>2</version></Param><NamedObject><gauge_id>" + gauge_id +
         "</gauge_id></NamedObject></elem>";
}
}  // namespace

// The keys of the measurements built so far, in byte order.
const char kRegisteredKeys[] =
    "APPLY_FERM_STATE\nAPPLY_GAUGE_STATE\nBAR3PTFN\n"
    "BUILDING_BLOCKS\nCOULOMB_GAUGEFIX\nEIGBNDSMDAGM\n"
    "ERASE_NAMED_OBJECT\n"
    "FUZZED_WILSON_LOOP\nGAUSSIAN_INIT_NAMED_OBJECT\nHADRON_SPECTRUM\nLINK_SMEAR\n"
    "LIST_NAMED_OBJECT\nMAKE_SOURCE\nMAKE_SOURCE_FERM\nMESON_SPECTRUM\nMRES\nMULTI_PROPAGATOR\n"
    "NERSC_READ_NAMED_OBJECT\nNERSC_WRITE_NAMED_OBJECT\n"
    "NOISY_BUILDING_BLOCKS\nNPR_VERTEX\n"
    "PLAQUETTE\nPOLYAKOV_LOOP\n"
    "PROPAGATOR\nPROPAGATOR_FERM\nQPROPADD\nQPROPVORN\nQQBAR\nQQQ\n"
    "QQQ_NUCNUC\n"
    "RITZ_KS_HERM_WILSON\n"
    "SCHROEDINGER_FUNCTIONAL_PCAC\n"
    "SEQSOURCE\nSINK_SMEAR\nSPECTRUM_QLL\n"
    "SPECTRUM_S\n"
    "STATIC_LIGHT_SPECTRUM\n"
    "STOCH_BARYON\n"
    "STOCH_MESON\n"
    "VORN_READ_NAMED_OBJECT\nVORN_WRITE_ERASE_NAMED_OBJECT\nVORN_WRITE_NAMED_OBJECT\n"
    "WILSLP\nXML_WRITE_NAMED_OBJECT\nYONT_READ_NAMED_OBJECT\nYONT_WRITE_NAMED_OBJECT\n";

TEST(InlineMeasurements, RegistrationHoldsEveryBuiltKeyOnce) {
  // The second registerAll must also return true and leave the key list as the first one made it,
  // since every test calls it again on the same factory.
  EXPECT_TRUE(InlineAggregateEnv::registerAll());
  const std::vector<std::string> keys = TheInlineMeasurementFactory::Instance().keys();
  EXPECT_TRUE(InlineAggregateEnv::registerAll());
  EXPECT_EQ(TheInlineMeasurementFactory::Instance().keys(), keys);
  std::string listed;
  // Each key gets its own newline, so a missing, extra, repeated or misplaced key changes the
  // joined text. A new measurement needs its key put into kRegisteredKeys at its byte-order place,
  // for example SPECTRUM_QLL before SPECTRUM_S because Q sorts before S.
  for (const std::string& k : keys) listed += k + "\n";
  EXPECT_EQ(listed, kRegisteredKeys);
}

TEST(InlineMeasurements, FrequencyIsReadOnlyWhenGivenOnce) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  // The four entries give one tag, none, two and an explicit zero. Neither 3 nor 4 wins when both
  // are given: the reader falls back to 1, as with no tag. A given 0 is kept and not replaced by
  // that default.
  const multi1d<Handle<AbsInlineMeasurement>> list = readList(
      entry("PLAQUETTE", "<Frequency>5</Frequency>") + entry("POLYAKOV_LOOP", "") +
      entry("PLAQUETTE", "<Frequency>3</Frequency><Frequency>4</Frequency>") +
      entry("POLYAKOV_LOOP", "<Frequency>0</Frequency>"));
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0]->getFrequency(), 5u);
  EXPECT_EQ(list[1]->getFrequency(), 1u);
  EXPECT_EQ(list[2]->getFrequency(), 1u);
  EXPECT_EQ(list[3]->getFrequency(), 0u);
  // The cast shows that Name picked the class. Taking the address of the dereferenced handle gives
  // a plain pointer, and ownership stays with the list.
  EXPECT_NE(dynamic_cast<InlinePlaquette*>(&*list[0]), nullptr);
  EXPECT_NE(dynamic_cast<InlinePolyakovLoop*>(&*list[1]), nullptr);
}

TEST(InlineMeasurements, UnknownNameListsTheKeysAndThrowsWithTheElement) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  // Keys are matched with their case, so the lower-case name is unknown. A good entry comes first
  // to put the failure at index 1, which the message gives as array element 1, counted from zero,
  // and as elem[2], counted from one.
  const Captured c = capture([] { readList(entry("PLAQUETTE", "") + entry("plaquette", "")); });
  // The key listing is compared on the primary node alone, but the thrown text has to be the same
  // on every process.
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(c.err,
              std::string("Couldnt find key plaquette in the map: \nAvailable Keys are : \n") +
                  kRegisteredKeys);
  }
  EXPECT_EQ(c.thrown,
            "Failed to match element 1 of array with query elem[2]\nQuery returned error: "
            "Factory error: unknown identifier: id = plaquette\n");
}

TEST(InlineMeasurements, PlaquetteAndPolyakovLoopReportTheStoredField) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  ensureLayout();
  const multi1d<int> L = ZAM::Layout::lattSize();
  // With L[1] = 4 this is pi/2. The phase b * x[1] then grows by a full 2 pi across the lattice,
  // so the plaquette in plane 01 has the same value at the periodic edge as elsewhere.
  const double b = 2.0 * kPi / L[1];
  // A cube root of one times the unit matrix: it has determinant one and commutes with every link,
  // so it drops out of the plaquettes and shows up only in the loop along direction 3.
  const cd z = std::polar(1.0, 2.0 * kPi / 3.0);
  // Flux in plane 01 and a centre phase on the links of direction 3.
  const GaugeField u = diagonalField([&](int dir, const int* x) {
    if (dir == 0) return phases(b * x[1], -b * x[1]);
    if (dir == 3) return std::vector<cd>{z, z, z};
    return std::vector<cd>{1.0, 1.0, 1.0};
  });
  // The map owns the field. It is created first and then filled through the reference, which needs
  // the resize before the links can be assigned.
  TheNamedObjMap::Instance().create<GaugeField>("flux");
  GaugeField& stored = TheNamedObjMap::Instance().getData<GaugeField>("flux");
  stored.resize(4);
  for (int mu = 0; mu < 4; ++mu) stored[mu] = u[mu];

  // The first entry leaves the gauge state to the default and the second names it, so the loop
  // below expects the same numbers from both.
  multi1d<Handle<AbsInlineMeasurement>> list = readList(
      entry("PLAQUETTE", "", "flux") +
      "<elem><Name>PLAQUETTE</Name><Param><version>2</version><GaugeState><Name>"
      "PERIODIC_GAUGE_STATE</Name></GaugeState></Param><NamedObject><gauge_id>flux</gauge_id>"
      "</NamedObject></elem>" +
      entry("POLYAKOV_LOOP", "", "flux"));
  ASSERT_EQ(list.size(), 3);

  // The trace of a plane 01 plaquette is 1 + exp(ib) + exp(-ib), divided by three colours. For b =
  // pi/2 the cosine vanishes and flux is 1/3.
  const double flux = (1.0 + 2.0 * std::cos(b)) / 3.0;
  for (int k = 0; k < 2; ++k) {
    XMLBufferWriter out;
    (*list[k])(4, out);
    EXPECT_EQ(valueAt<int>(out, "/Plaquette/update_no"), 4);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/plane_01_plaq"), flux, 1e-14);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/plane_13_plaq"), 1.0, 1e-14);
    // The mean over the spatial planes 01, 02 and 12, of which only the first carries flux: (2 +
    // 1/3) / 3 = 7/9.
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/s_plaq"), (2.0 + flux) / 3.0, 1e-14);
    EXPECT_NEAR(valueAt<double>(out, "/Plaquette/t_plaq"), 1.0, 1e-14);
    XMLReader r(out);
    EXPECT_EQ(r.count("/Plaquette/pollp"), 0);
    // Counting the children catches an added or dropped tag even when the values above are right.
    EXPECT_EQ(r.count("/Plaquette/*"), 11);
  }

  XMLBufferWriter out;
  (*list[2])(0, out);
  // With L[3] = 8 the product is z^8 = z^2, because z^3 = 1, so about -0.5 - 0.866i. The imaginary
  // part also tells the loop from its conjugate.
  const cd loop = std::pow(z, L[3]);
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[4]/re"), loop.real(), 1e-13);
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[4]/im"), loop.imag(), 1e-13);
  // The loop along direction 0 multiplies four links of phase (pi/2) * x[1], which makes a
  // multiple of 2 pi, hence 1 at every site despite the flux.
  EXPECT_NEAR(valueAt<double>(out, "/PolyakovLoop/poly_loop/elem[1]/re"), 1.0, 1e-13);
  XMLReader r(out);
  EXPECT_EQ(r.count("/PolyakovLoop/poly_loop/elem"), 4);

  // The map is shared by the whole process, so the id is removed for the tests that follow.
  TheNamedObjMap::Instance().erase("flux");
}

TEST(InlineMeasurements, ParameterGroupsWriteBackWhatWasRead) {
  // The measurement is built directly from its entry, without the factory, so this test needs no
  // registration.
  XMLReader r;
  openText(r, entry("PLAQUETTE", ""));
  const InlinePlaquette m(r, "/elem");
  const InlinePlaquetteParams& p = m.parameters();
  EXPECT_EQ(p.param.cgs.id, "PERIODIC_GAUGE_STATE");
  XMLBufferWriter out;
  ZAM::push(out, "elem");
  write(out, "Param", p.param);
  write(out, "NamedObject", p.named_obj);
  ZAM::pop(out);
  EXPECT_EQ(valueAt<int>(out, "/elem/Param/version"), 2);
  EXPECT_EQ(valueAt<std::string>(out, "/elem/Param/GaugeState/Name"), "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(valueAt<std::string>(out, "/elem/NamedObject/gauge_id"), "default_gauge_field");

  // The two default ids differ: the plaquette names a field, while the Polyakov loop starts with
  // an empty id.
  const InlinePlaquetteParams defaults;
  EXPECT_EQ(defaults.named_obj.gauge_id, "default_gauge_field");
  EXPECT_EQ(InlinePolyakovLoopParams().named_obj.gauge_id, "");
}

TEST(InlineMeasurements, PolyakovLoopLetsMapFailuresPass) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  ensureLayout();
  // Reading the entry does not look up the field, so the unknown id shows only when the
  // measurement runs.
  multi1d<Handle<AbsInlineMeasurement>> list = readList(entry("POLYAKOV_LOOP", "", "nosuch"));
  XMLBufferWriter out;
  const std::string got = xml_test::outcome([&] {
    (*list[0])(0, out);
    return std::string("ran");
  });
  EXPECT_EQ(got, "S:NamedObjectMap::get : unknown id = nosuch\n");
}
