// QQQ_NUCNUC on a 2^3 x 16 lattice with a random gauge field and two random
// propagators stored with their records, the same on any node grid
// (qqq_nucnuc_test_util.h).
//   qqq_nucnuc_probe --MODE          a fatal path: each such mode prints its
//       message and ends the job, so "probe done" means it did not;
//   qqq_nucnuc_probe --write TAG     runs the measurement with both sinks
//       and both propagators into TAG.qqq and TAG.qqbar, prints "written";
//   qqq_nucnuc_probe --same A B      compares the block records of the
//       files A and B: the same record XML, data agreeing to 1e-12 of the
//       largest magnitude of each record; prints "same (N records)" or the
//       first difference.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hadron_test_util.h"
#include "probe_test_util.h"
#include "qqq_nucnuc_test_util.h"
#include "zam.h"

namespace {

using namespace nucnuctest;

void setUp() {
  qlltest::storeGauge("nn_gauge", gaugetest::gaugeFrom(31, gaugetest::randomSU3));
  qlltest::storeProp("nn_s0", hadrontest::randomProp(301), record());
  qlltest::storeProp("nn_s1", hadrontest::randomProp(302), record("<m_q>0.05</m_q>"));
}

void run(const Entry& e) { qlltest::runInBuffer(entryText(e)); }
Entry with(void (*change)(Entry&)) {
  Entry e;
  change(e);
  return e;
}
// A run of the two propagators, the second stored with the given record.
void runWithSecond(const std::string& rec) {
  qlltest::erase("nn_s1");
  qlltest::storeProp("nn_s1", hadrontest::randomProp(302), rec);
  run(Entry());
}
void runWithFirst(const std::string& rec) {
  qlltest::erase("nn_s0");
  qlltest::storeProp("nn_s0", hadrontest::randomProp(301), rec);
  run(Entry());
}
std::string files(const std::string& qqq, const std::string& qqbar) {
  return "<qqq_file>" + qqq + "</qqq_file><qqbar_file>" + qqbar + "</qqbar_file>";
}

void same(const std::string& a, const std::string& b) {
  const std::vector<BlockRecord> x = blockRecords(a, nullptr), y = blockRecords(b, nullptr);
  if (x.empty() || x.size() != y.size()) {
    ZARIR::cout << "differ in records " << x.size() << " " << y.size() << std::endl;
    return;
  }
  for (size_t k = 0; k < x.size(); ++k) {
    double scale = 0;
    for (double v : x[k].data) scale = std::max(scale, std::fabs(v));
    bool agree = x[k].xml == y[k].xml && x[k].data.size() == y[k].data.size();
    for (size_t i = 0; agree && i < x[k].data.size(); ++i)
      agree = std::fabs(x[k].data[i] - y[k].data[i]) <= 1e-12 * scale;
    if (!agree) {
      ZARIR::cout << "differ in record " << k << std::endl;
      return;
    }
  }
  ZARIR::cout << "same (" << x.size() << " records)" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string arg2 = argc > 2 ? argv[2] : "", arg3 = argc > 3 ? argv[3] : "";
  const probetest::Modes modes = {
      {"--wvf-sizes", [] { run(with([](Entry& e) { e.wvf_int = "2 2"; })); }},
      {"--wvf-two", [] { run(with([](Entry& e) { e.wvf_param = "1 2";
        e.wvf_int = "2 2";
        e.sl = false; })); }},
      {"--wvf-wide", [] { run(with([](Entry& e) { e.wvf_param = "17"; })); }},
      {"--max-p2", [] { run(with([](Entry& e) { e.max_p2 = 1000; })); }},
      {"--missing", [] { run(with([](Entry& e) { e.version = ""; })); }},
      {"--three-props", [] { run(with([](Entry& e) { e.ids = {"nn_s0", "nn_s1", "nn_s0"}; })); }},
      {"--no-props", [] { run(with([](Entry& e) { e.ids = {}; })); }},
      {"--gauge-unknown", [] { run(with([](Entry& e) { e.gauge_id = "nope"; })); }},
      {"--t-source-differs", [] { runWithSecond(record("<Mass>0.1</Mass>", "-1", 3, "1 0 1 6")); }},
      {"--bc-differs", [] { runWithSecond(record("<Mass>0.1</Mass>", "1")); }},
      {"--j-decay-range", [] { runWithFirst(record("<Mass>0.1</Mass>", "-1", 5)); }},
      {"--t-source-range", [] { runWithFirst(record("<Mass>0.1</Mass>", "-1", 3, "1 0 1 16")); }},
      {"--no-mass", [] { runWithSecond(record("")); }},
      {"--header", [] { runWithSecond("<SinkSmear/>"); }},
      {"--shell-kind", [] { run(with([](Entry& e) { e.wvf_kind = "JACOBI"; })); }},
      {"--same-file",
       [] {
         std::remove("nn_one.dat");  // a name of a file not there yet
         run(with([](Entry& e) { e.files = files("nn_one.dat", "./nn_one.dat"); }));
       }},
      {"--unwritable", [] { run(with([](Entry& e) { e.files = files("no_such_folder/q.dat", "nn_b.dat"); })); }},
      {"--write",
       [&] {
         Entry e;
         e.files = files(arg2 + ".qqq", arg2 + ".qqbar");
         run(e);
         ZARIR::cout << "written" << std::endl;
       }},
      {"--same", [&] { same(arg2, arg3); }},
  };
  return probetest::runProbeModes(argc, argv, {2, 2, 2, 16}, setUp, modes);
}
