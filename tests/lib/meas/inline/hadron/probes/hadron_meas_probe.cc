// Fatal paths of HADRON_SPECTRUM and MESON_SPECTRUM, one per mode, on a
// 4^3 x 8 lattice: the mode stores a gauge field and propagators with the
// records it needs, makes the measurement from its entry and runs it. Each
// must print its message and end the job, so "probe done" on the standard
// output means it did not.
//   hadron_meas_probe --MODE
#include <functional>
#include <string>

#include "meas/inline/inline_aggregate.h"
#include "probe_test_util.h"
#include "hadron_meas_test_util.h"
#include "zam.h"

namespace {

using spectest::HadSpec;
using spectest::Record;
using spectest::Term;

// Each of the Nd links is set to 1.0, the unit matrix on every site. The modes store the result as
// the gauge field, and --not-a-propagator also stores it under q1 as an object of the wrong type.
ZAM::multi1d<ZAM::LatticeColorMatrix> unitLinks() {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  return u;
}

// q1 with the standard record, q2 with the record `second` changes, then
// HADRON_SPECTRUM of the pair (q1, q2) with the entry `change` makes.
std::function<void()> pair(const std::function<void(Record&)>& second,
                           const std::function<void(HadSpec&)>& change = [](HadSpec&) {}) {
  // Capturing by value copies both functions into the closure. The parameters are references,
  // often to temporaries built in main's mode table, and would be gone by the time the mode runs.
  return [=] {
    const ZAM::LatticePropagator q = ZAM::zero;
    spectest::storeGauge("gauge", unitLinks());
    spectest::storeProp("q1", q, Record());
    Record r;
    // q1 was stored with an untouched Record, so whatever this call changes is the sole difference
    // between the two headers.
    second(r);
    spectest::storeProp("q2", q, r);
    HadSpec h;
    h.pairs = {{"q1", "q2"}};
    // Runs after the default pair is set, so an entry change can replace it: --unknown-propagator
    // turns {q1, q2} into {nope, q2}.
    change(h);
    ZAM::XMLBufferWriter out;
    spectest::run(spectest::entry(h), out);
  };
}
// Both propagators of the pair with the record `both` changes.
std::function<void()> both(const std::function<void(Record&)>& change,
                           const std::function<void(HadSpec&)>& entry = [](HadSpec&) {}) {
  // One Record serves both propagators, so their headers agree whatever the change does. A mode
  // built here is therefore refused for the value itself, not for a mismatch within the pair.
  return [=] {
    const ZAM::LatticePropagator q = ZAM::zero;
    spectest::storeGauge("gauge", unitLinks());
    Record r;
    change(r);
    spectest::storeProp("q1", q, r);
    spectest::storeProp("q2", q, r);
    HadSpec h;
    h.pairs = {{"q1", "q2"}};
    entry(h);
    ZAM::XMLBufferWriter out;
    spectest::run(spectest::entry(h), out);
  };
}
// The empty record change leaves q1 and q2 with equal headers, so only the entry can be at fault.
std::function<void()> hadspec(const std::function<void(HadSpec&)>& change) {
  return pair([](Record&) {}, change);
}

// MESON_SPECTRUM of the correlators; q1 and q2 standard, q3 with the record
// `third` changes.
std::function<void()> mesons(const std::vector<std::vector<Term>>& correlators,
                             const std::function<void(Record&)>& third = [](Record&) {}) {
  // The outer list holds correlators and the inner ones their terms. q3 is stored in every mode,
  // but its changed record matters only when a term names it, as in the second-term modes.
  return [=] {
    const ZAM::LatticePropagator q = ZAM::zero;
    spectest::storeGauge("gauge", unitLinks());
    spectest::storeProp("q1", q, Record());
    spectest::storeProp("q2", q, Record());
    Record r;
    third(r);
    spectest::storeProp("q3", q, r);
    ZAM::XMLBufferWriter out;
    spectest::run(spectest::mesonEntry(correlators), out);
  };
}

// No propagator is stored here, so the entry has to be refused for its own text before any
// propagator it names is looked up.
void rawEntry(const std::string& entry) {
  spectest::storeGauge("gauge", unitLinks());
  ZAM::XMLBufferWriter out;
  spectest::run(entry, out);
}

}  // namespace

int main(int argc, char** argv) {
  const Term plain{"q1", "q2"};
  // Each copy of the plain term departs from it in one insertion: an unknown type at the sink,
  // gamma 16 at the source (one past the range 0 to 15), or a gamma with no type element.
  Term unknown = plain, gamma16 = plain, noType = plain;
  unknown.sink_ins = "<SpinInsertionType>FOO</SpinInsertionType>";
  gamma16.source_ins = spectest::gammaIns("LEFT_GAMMA_INSERTION", 16);
  noType.source_ins = "<gamma>1</gamma>";
  // Registering the measurements lets the entries be created by name. With extents 4 4 4 8, slices
  // along direction 3 run from 0 to 7, so the t_source modes use 8 and -1, the nearest values
  // outside on either side; j_decay 5 lies beyond directions 0 to 3.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] { Veltra::InlineAggregateEnv::registerAll(); },
      {
          {"--j-decay-differs", pair([](Record& r) { r.j_decay = 2; })},
          {"--bc-differs", pair([](Record& r) { r.boundary = "1 1 1 1"; })},
          {"--bc-short-second", pair([](Record& r) { r.boundary = "1 1 1"; })},
          {"--t-source-differs", pair([](Record& r) { r.t_source = 4; })},
          {"--source-type-differs", pair([](Record& r) { r.source_type = "SHELL_SOURCE"; })},
          {"--sink-type-differs", pair([](Record& r) { r.sink_type = "SHELL_SINK"; })},
          {"--unsupported-source", both([](Record& r) { r.source_type = "RAND_Z2_WALL_SOURCE"; })},
          {"--unsupported-sink", both([](Record& r) { r.sink_type = "FOO_SINK"; })},
          {"--no-mass", pair([](Record& r) { r.mass = ""; })},
          {"--j-decay-range", both([](Record& r) { r.j_decay = 5; })},
          {"--bc-short", both([](Record& r) { r.boundary = "1 1 1"; })},
          {"--t-source-range", both([](Record& r) { r.t_source = 8; })},
          {"--t-source-negative", both([](Record& r) { r.t_source = -1; })},
          {"--avg-offset",
           both([](Record& r) { r.t_srce = "1 0 0 3"; }, [](HadSpec& h) { h.avg = true; })},
          {"--not-a-propagator",
           [] {
             spectest::storeGauge("gauge", unitLinks());
             // The id q1 exists but holds links, so the lookup meets an object of another type
             // rather than an unknown name.
             spectest::storeGauge("q1", unitLinks());
             HadSpec h;
             h.pairs = {{"q1", "q1"}};
             ZAM::XMLBufferWriter out;
             spectest::run(spectest::entry(h), out);
           }},
          {"--unknown-propagator", hadspec([](HadSpec& h) { h.pairs = {{"nope", "q2"}}; })},
          {"--unknown-gauge", hadspec([](HadSpec& h) { h.gauge_id = "nope"; })},
          {"--gauge-not-gauge", hadspec([](HadSpec& h) { h.gauge_id = "q1"; })},
          {"--version", hadspec([](HadSpec& h) { h.version = 2; })},
          {"--param-missing",
           [] {
             // The Param holds nothing but a version, and the entry has no NamedObject group at
             // all.
             rawEntry("<elem><Name>HADRON_SPECTRUM</Name><Param><version>1</version></Param>"
                      "</elem>");
           }},
          {"--meson-empty-terms", mesons({{plain}, {}})},
          {"--meson-unknown-insertion", mesons({{unknown}})},
          {"--meson-gamma-range", mesons({{gamma16}})},
          {"--meson-no-insertion-type", mesons({{noType}})},
          {"--meson-no-displacement", mesons({{Term{"q1", "q3"}}},
                                             [](Record& r) { r.source_disp = ""; })},
          {"--meson-t-source-second-term",
           mesons({{plain, Term{"q3", "q2"}}}, [](Record& r) { r.t_source = 4; })},
          {"--meson-bc-second-term",
           mesons({{plain, Term{"q1", "q3"}}}, [](Record& r) { r.boundary = "1 1 1 1"; })},
          {"--meson-version",
           [] {
             std::string e = spectest::mesonEntry({{Term{"q1", "q2"}}});
             // 20 is the length of the searched text: 9 for the opening tag, 1 for the digit, 10
             // for the closing tag. Only the first match is replaced, and if the entry no longer
             // contains that text, replace throws std::out_of_range instead of running an
             // unchanged entry.
             e.replace(e.find("<version>1</version>"), 20, "<version>3</version>");
             rawEntry(e);
           }},
      });
}
