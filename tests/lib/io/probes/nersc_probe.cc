// NERSC gauge files in a process of their own, so tests can compare files
// written on different process counts and check the messages and exit
// codes of the fatal paths. Lattice 4^3 x 8, the SU(3) test field.
//
//   write FILE        writes the test field with a fixed header record
//                     (no date, host or time in it), prints "written"
//   read FILE         readArchiv into an XML record, prints "read ok",
//                     the checksum and the mean plaquette
//   case NAME FILE    writes the test field, edits the header (or cuts the
//                     data) as NAME says and reads the file back; every
//                     case is fatal, so "survived" means a missing check
//   write-bad NAME FILE  a writer failure: boundary (a boundary entry 0),
//                     newline (a line end in a header value)
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "io/nersc_io.h"
#include "nersc_test_util.h"
#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using nersc_test::Lines;
using nersc_test::splitFile;

namespace {

ArchivGauge_t fixedHeader() {
  ArchivGauge_t h;
  h.ensemble_id = "probe_ensemble";
  h.creator_hardware = "probe_host";
  h.creation_date = "Thu Jan  1 00:00:00 1970";
  h.archive_date = h.creation_date;
  h.sequence_number = 3;
  return h;
}

std::string full(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

void replace(Lines& l, const std::string& key, const std::string& with) {
  for (std::string& s : l)
    if (s.compare(0, key.size(), key) == 0) {
      s = with;
      return;
    }
}
void erase(Lines& l, const std::string& key) {
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].compare(0, key.size(), key) == 0) {
      l.erase(l.begin() + static_cast<long>(i));
      return;
    }
}
void insert(Lines& l, const std::string& line) { l.insert(l.end() - 1, line); }

// Writes the test field, then (primary node) rewrites the file with the
// case's edit of its header lines and data.
void makeCase(const std::string& name, const std::string& file) {
  multi1d<LatticeColorMatrix> u;
  nersc_test::su3Field(u);
  ArchivGauge_t h = fixedHeader();
  writeArchiv(h, u, file);
  const double plaq = h.w_plaq, link = h.link;
  typedef std::function<void(Lines&, std::string&)> Edit;
  const std::map<std::string, Edit> edits = {
      {"no-begin", [](Lines& l, std::string&) { l[0] = "BEGIN_HEADER "; }},
      {"datatype-unknown",
       [](Lines& l, std::string&) { replace(l, "DATATYPE", "DATATYPE = 4D_SU3_GAUGE_2x3"); }},
      {"datatype-su4",
       [](Lines& l, std::string&) { replace(l, "DATATYPE", "DATATYPE = 4D_SU4_GAUGE"); }},
      {"datatype-crlf",
       [](Lines& l, std::string&) { replace(l, "DATATYPE", "DATATYPE = 4D_SU3_GAUGE\r"); }},
      {"float-unknown",
       [](Lines& l, std::string&) { replace(l, "FLOATING_POINT", "FLOATING_POINT = IEEE16"); }},
      {"no-equals", [](Lines& l, std::string&) { insert(l, "GARBAGE"); }},
      {"empty-line", [](Lines& l, std::string&) { insert(l, "   "); }},
      {"no-end",
       [](Lines& l, std::string& d) {
         l.pop_back();
         d.clear();
       }},
      {"long-line",
       [](Lines& l, std::string&) { insert(l, "ENSEMBLE_LABEL = " + std::string(200, 'x')); }},
      {"dimension-5", [](Lines& l, std::string&) { replace(l, "DIMENSION_4", "DIMENSION_5 = 8"); }},
      {"dimension-0", [](Lines& l, std::string&) { replace(l, "DIMENSION_1", "DIMENSION_0 = 4"); }},
      {"dimension-five-lines", [](Lines& l, std::string&) { insert(l, "DIMENSION_1 = 4"); }},
      {"dimension-missing", [](Lines& l, std::string&) { erase(l, "DIMENSION_3"); }},
      {"dimension-mismatch",
       [](Lines& l, std::string&) { replace(l, "DIMENSION_4", "DIMENSION_4 = 16"); }},
      {"dimension-huge",
       [](Lines& l, std::string&) { replace(l, "DIMENSION_4", "DIMENSION_4 = 4294967304"); }},
      {"boundary-index",
       [](Lines& l, std::string&) { replace(l, "BOUNDARY_2", "BOUNDARY_7 = ANTIPERIODIC"); }},
      {"checksum-mismatch", [](Lines& l, std::string&) { replace(l, "CHECKSUM", "CHECKSUM = 1"); }},
      {"checksum-missing", [](Lines& l, std::string&) { erase(l, "CHECKSUM"); }},
      {"checksum-too-large",
       [](Lines& l, std::string&) { replace(l, "CHECKSUM", "CHECKSUM = 1ffffffff"); }},
      {"plaquette-off",
       [plaq](Lines& l, std::string&) {
         replace(l, "PLAQUETTE", "PLAQUETTE = " + full(plaq + 1.1e-5));
       }},
      {"plaquette-nan", [](Lines& l, std::string&) { replace(l, "PLAQUETTE", "PLAQUETTE = nan"); }},
      {"link-off",
       [link](Lines& l, std::string&) {
         replace(l, "LINK_TRACE", "LINK_TRACE = " + full(link - 1.1e-5));
       }},
      {"link-nan", [](Lines& l, std::string&) { replace(l, "LINK_TRACE", "LINK_TRACE = nan"); }},
      {"data-short", [](Lines&, std::string& d) { d.resize(d.size() - 100); }},
  };
  const auto it = edits.find(name);
  if (it == edits.end()) {
    std::fprintf(stderr, "nersc_probe: unknown case %s\n", name.c_str());
    ZAM::ZAM_abort(2);
  }
  if (ZAM::Layout::primaryNode()) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Lines lines;
    std::string data;
    splitFile(bytes, lines, data);
    it->second(lines, data);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    out << data;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  multi1d<int> nrow(4);
  nrow[0] = nrow[1] = nrow[2] = 4;
  nrow[3] = 8;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();

  multi1d<LatticeColorMatrix> u;
  if (args.size() == 2 && args[0] == "write") {
    nersc_test::su3Field(u);
    ArchivGauge_t h = fixedHeader();
    writeArchiv(h, u, args[1]);
    ZARIR::cout << "written" << std::endl;
  } else if (args.size() == 2 && args[0] == "read") {
    ZAM::XMLReader xml;
    readArchiv(xml, u, args[1]);
    std::string chk;
    ZAM::read(xml, "/NERSC/checksum", chk);
    double w, s, t, link;
    MesPlq(u, w, s, t, link);
    ZARIR::cout << "read ok: checksum " << chk << " plaquette " << w << std::endl;
  } else if (args.size() == 3 && args[0] == "case") {
    makeCase(args[1], args[2]);
    readArchiv(u, args[2]);
    ZARIR::cout << "survived" << std::endl;
  } else if (args.size() == 3 && args[0] == "write-bad") {
    nersc_test::su3Field(u);
    ArchivGauge_t h = fixedHeader();
    if (args[1] == "boundary") h.boundary[2] = 0;
    if (args[1] == "newline") h.ensemble_label = "two\nDIMENSION_1 = 8";
    writeArchiv(h, u, args[2]);
    ZARIR::cout << "survived" << std::endl;
  } else {
    std::fprintf(stderr, "nersc_probe: bad arguments\n");
    ZAM::ZAM_abort(2);
  }
  ZAM::ZAM_finalize();
  return 0;
}
