// SPECTRUM_QLL on a 4^3 x 8 lattice with a random gauge field and two
// random propagators (a point and a shell source) stored with their
// records, the same on any node grid.
//   static_light_probe --MODE          a fatal path: each such mode prints
//       its message and ends the job, so "probe done" means it did not;
//   static_light_probe --write FILE    runs the measurement with every sink
//       and link smearing into the XML file FILE and prints "written";
//   static_light_probe --fixture FILE  writes the point-source propagator
//       as a lattice record file with its record XML, prints "written";
//   static_light_probe --spec-MODE     a fatal path of STATIC_LIGHT_SPECTRUM
//       on sink-smeared copies of the propagators;
//   static_light_probe --spec-write FILE  runs STATIC_LIGHT_SPECTRUM with
//       every flag on a pair of one propagator and one of two sources into
//       FILE and prints "written";
//   static_light_probe --same A B      compares two such files: the same
//       elements and texts outside ProgramInfo and the file's own name,
//       numbers agreeing to 1e-12 of their size; prints "same" or the
//       first difference.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "probe_test_util.h"
#include "static_light_spec_test_util.h"
#include "static_light_test_util.h"
#include "zam.h"
#include "zam_vornio.h"

namespace {

using namespace qlltest;

const char* const kQsrc = "1 2 3 2";

void setUp() {
  storeGauge("g", gaugetest::gaugeFrom(29, gaugetest::randomSU3));
  storeProp("pt", gaugetest::randomField<ZAM::LatticePropagator>(91), propRecord("POINT_SOURCE", kQsrc));
  storeProp("sh", gaugetest::randomField<ZAM::LatticePropagator>(92),
            propRecord("SHELL_SOURCE", kQsrc, 3, fermAct("<m_q>0.05</m_q>")));
}

void run(const std::string& text) { runInBuffer(text); }

// STATIC_LIGHT_SPECTRUM: the gauge field of setUp as sl_gauge and two
// point-sink propagators from two sources on slice 2, sl_a and sl_b.
void setUpSpec() {
  storeGauge("sl_gauge", gaugetest::gaugeFrom(29, gaugetest::randomSU3));
  spectest::storeProp("sl_a", gaugetest::randomField<ZAM::LatticePropagator>(93),
                      slspectest::recordAt(slspectest::kSrc1));
  spectest::storeProp("sl_b", gaugetest::randomField<ZAM::LatticePropagator>(94),
                      slspectest::recordAt(slspectest::kSrc2));
}
// A run of every flag on sl_a stored with the record r.
void runSpecWith(const spectest::Record& r) {
  setUpSpec();
  spectest::storeProp("sl_a", ZAM::LatticePropagator(ZAM::zero), r);
  run(slspectest::entry(slspectest::kAll, {{"sl_a", "sl_a"}}));
}
spectest::Record specRecord(void (*change)(spectest::Record&)) {
  spectest::Record r = slspectest::recordAt(slspectest::kSrc1);
  change(r);
  return r;
}

// A run of one propagator stored with the given record.
void runWith(const std::string& record, const std::string& param) {
  storeProp("x", ZAM::LatticePropagator(ZAM::zero), record);
  run(entry(3, param, "g", ids({"x"})));
}

const std::string kAll = param3(true, true, true, "1.5", "2", kQsrc, 1);

// kAll with another link_smear_fact.
std::string withSmearFact(const std::string& fact) {
  return std::regex_replace(kAll, std::regex("<link_smear_fact>[^<]*</link_smear_fact>"),
                            "<link_smear_fact>" + fact + "</link_smear_fact>");
}

std::string fileText(const std::string& name) {
  std::ifstream f(name);
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  s = std::regex_replace(s, std::regex("<ProgramInfo>[\\s\\S]*?</ProgramInfo>"), "");
  return std::regex_replace(s, std::regex("<xml_file>[^<]*</xml_file>"), "");
}

bool number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

void same(const std::string& a, const std::string& b) {
  const std::regex sep("[<>\\s]+");
  const std::string ta = fileText(a), tb = fileText(b);
  std::sregex_token_iterator ia(ta.begin(), ta.end(), sep, -1), ib(tb.begin(), tb.end(), sep, -1),
      end;
  int numbers = 0;
  for (; ia != end && ib != end; ++ia, ++ib) {
    const std::string x = *ia, y = *ib;
    double u, v;
    if (number(x, u) && number(y, v)) {
      ++numbers;
      if (!(std::fabs(u - v) <= 1e-12 * std::max(std::fabs(u), 1e-3))) {
        ZARIR::cout << "differ: " << x << " " << y << std::endl;
        return;
      }
    } else if (x != y) {
      ZARIR::cout << "differ: " << x << " " << y << std::endl;
      return;
    }
  }
  if (ia != end || ib != end) {
    ZARIR::cout << "differ in length" << std::endl;
    return;
  }
  ZARIR::cout << "same (" << numbers << " numbers)" << std::endl;
}

// The point-source propagator of setUp as a lattice record file with its
// record, for runs of the program that read it.
void writePropFile(const std::string& file) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  ZAM::push(file_xml, "fixture");
  ZAM::pop(file_xml);
  record_xml.writeXML(propRecord("POINT_SOURCE", kQsrc));
  ZAM::ZAMFileWriter w(file_xml, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
  write(w, record_xml, Veltra::TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>("pt"));
  if (w.bad()) ZAM::fatal("could not write ", file);
  close(w);
  ZARIR::cout << "written" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string arg2 = argc > 2 ? argv[2] : "", arg3 = argc > 3 ? argv[3] : "";
  const probetest::Modes modes = {
      {"--version", [] { made(entry(4, kAll, "g", ids({"pt"}))); }},
      {"--wvf-sizes", [] { made(entry(3, param3(true, true, true, "1.5 2", "2", kQsrc), "g", ids({"pt"}))); }},
      {"--qsrc-size", [] { made(entry(3, param3(true, true, true, "1", "1", "1 2 3"), "g", ids({"pt"}))); }},
      {"--qsrc-outside",
       [] { made(entry(3, param3(true, true, true, "1", "1", "1 2 3 8"), "g", ids({"pt"}))); }},
      {"--wvf-huge",
       [] { made(entry(3, param3(true, true, true, "1.5 -1e300", "2 2", kQsrc), "g", ids({"pt", "sh"}))); }},
      {"--wvf-wide",
       [] { made(entry(3, param3(true, true, true, "8.5 1.5", "2 2", kQsrc), "g", ids({"pt", "sh"}))); }},
      {"--smear-fact-huge", [] { made(entry(3, withSmearFact("1e300"), "g", ids({"pt"}))); }},
      {"--missing", [] { made(entry(2, "<Wl_snk>true</Wl_snk>", "g", ids({"pt"}))); }},
      {"--bad-kind",
       [] { made(entry(3, param3(true, true, true, "1", "1", kQsrc, 0, "SOMETHING"), "g", ids({"pt"}))); }},
      {"--gauge-unknown", [] { run(entry(3, kAll, "nope", ids({"pt"}))); }},
      {"--gauge-type", [] { run(entry(3, kAll, "pt", ids({"pt"}))); }},
      {"--prop-count", [] { run(entry(3, kAll, "g", ids({"pt", "sh"}))); }},
      {"--prop-unknown", [] { run(entry(3, kAll, "g", ids({"nope"}))); }},
      {"--prop-type", [] { run(entry(3, kAll, "g", ids({"g"}))); }},
      {"--prop-header", [] { runWith("<Propagator><PropSource/></Propagator>", kAll); }},
      {"--j-decay", [] { runWith(propRecord("POINT_SOURCE", kQsrc, 2), kAll); }},
      {"--no-mass", [] { runWith(propRecord("POINT_SOURCE", kQsrc, 3, fermAct("")), kAll); }},
      {"--source-type", [] { runWith(propRecord("RAND_Z2_WALL_SOURCE", kQsrc), kAll); }},
      {"--shell-kind",
       [] { run(entry(3, param3(false, true, false, "1", "1", kQsrc, 0, "GAUSSIAN"), "g", ids({"pt"}))); }},
      {"--no-boundary",
       [] {
         runWith(propRecord("POINT_SOURCE", kQsrc, 3,
                            "<FermionAction><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1"
                            "</Mass></FermionAction>"),
                 kAll);
       }},
      {"--write",
       [&] {
         run(entry(3, param3(true, true, true, "1.5 2.0", "2 1", kQsrc, 1), "g", ids({"pt", "sh"}),
                   "<xml_file>" + arg2 + "</xml_file>"));
         ZARIR::cout << "written" << std::endl;
       }},
      {"--spec-version", [] { made(slspectest::entry(slspectest::kAll, {}, 2)); }},
      {"--spec-missing", [] { made(slspectest::entry("<MesonP>true</MesonP>", {})); }},
      {"--spec-gauge-unknown",
       [] { run(std::regex_replace(slspectest::entry(slspectest::kAll, {}), std::regex("sl_gauge"), "nope")); }},
      {"--spec-j-decay", [] { runSpecWith(specRecord([](spectest::Record& r) { r.j_decay = 2; })); }},
      {"--spec-source-type",
       [] { runSpecWith(specRecord([](spectest::Record& r) { r.source_type = "RAND_Z2_WALL_SOURCE"; })); }},
      {"--spec-no-mass", [] { runSpecWith(specRecord([](spectest::Record& r) { r.mass = ""; })); }},
      {"--spec-write",
       [&] {
         setUpSpec();
         run(slspectest::entry(slspectest::kAll, {{"sl_a", "sl_a"}, {"sl_a", "sl_b"}}, 1,
                               "<xml_file>" + arg2 + "</xml_file>"));
         ZARIR::cout << "written" << std::endl;
       }},
      {"--same", [&] { same(arg2, arg3); }},
      {"--fixture", [&] { writePropFile(arg2); }},
  };
  return probetest::runProbeModes(argc, argv, {4, 4, 4, 8}, setUp, modes);
}
