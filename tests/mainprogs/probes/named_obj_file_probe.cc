// Files around the runs of the named-object measurements, on a 4^3 x 8
// lattice, independent of the measurements' own readers and writers:
//
//   named_obj_file_probe fixtures
//       writes, in the working directory, the lattice record files the runs
//       read: ferm.lime (LatticeFermion, seed 21), prop.lime
//       (LatticePropagator, seed 22), gauge.lime (4 fields of SU(3) links,
//       nersc_test::su3Fill of seed 23), all double precision, and eigen.lime (an EigenInfo of
//       3 eigenpairs); each with the file XML <fixture><kind>K</kind>
//       </fixture> and the record XML <fixture_record><kind>K</kind>
//       </fixture_record>; source.lime, the propagator of seed 22 with a
//       MakeSource record. Broken files for the readers' refusals:
//       precision_i.lime (a fermion record of precision "I"),
//       eigen_negative.lime (n_vec -2) and eigen_no_count.lime (no n_vec).
//   named_obj_file_probe check FILE KIND PREC SEED
//       reads FILE (KIND fermion, prop, gauge or eigen) and compares it
//       with the fixture of SEED: bit for bit (PREC D) or with the double
//       images of its single-precision numbers (PREC F); prints "check ok
//       FILE: file kind K, record kind K" or the mismatch, exit 1. KIND
//       yprop reads a YONT propagator file and prints "check ok FILE:
//       kappa K".
//   named_obj_file_probe ildg FILE PRECISION PLAQ LINK TOL
//       reads FILE as another program reads an ILDG file, through its ILDG
//       records only: format record (field, precision, extents), logical
//       file name, and the binary data, whose links give the mean plaquette
//       and link trace, each within TOL of PLAQ and LINK; prints "ildg ok
//       FILE: lfn NAME, plaquette P link L".
//   named_obj_file_probe same FILE1 FILE2
//       FILE1 and FILE2 hold the same LIME records (types, flags, bytes),
//       but for the date in the private record XML, which says when each
//       was written; prints "same records" or the first difference, exit 1.
//   named_obj_file_probe preloaded INPUT
//       runs the measurement entries of INPUT (root InlineMeasurements) with
//       the objects no run can make: "no_links" (a gauge field of no
//       fields) and "uneven" (an EigenInfo of 2 eigenvalues and 1
//       eigenvector); prints "probe done" after the last.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "ildg_test_util.h"
#include "io/eigen_info.h"
#include "io/yont_qprop_io.h"
#include "lrl.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/io/inline_io_aggregate.h"
#include "nersc_test_util.h"
#include "vornio_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace ZAM;
using vornio_test::fill;
using vornio_test::sameBits;
using vornio_test::wordValue;
typedef multi1d<LatticeColorMatrix> GaugeField;

namespace {

[[noreturn]] void failed(const std::string& what) {
  ZARIR::cerr << "named_obj_file_probe: " << what << std::endl;
  ZAM_abort(1);
}

XMLBufferWriter& kindXML(XMLBufferWriter& xml, const char* root, const std::string& kind) {
  push(xml, root);
  write(xml, "kind", kind);
  pop(xml);
  return xml;
}

const int kEigenPairs = 3;
double eigenvalue(int i, int seed) { return wordValue(i, 0, seed); }

// ---- Fixtures ------------------------------------------------------------------------------

template <class T>
void writeFixture(const std::string& file, const std::string& kind, const T& object) {
  XMLBufferWriter file_xml, record_xml;
  ZAMFileWriter w(kindXML(file_xml, "fixture", kind), file, ZAM_SINGLEFILE, ZAM_SERIAL);
  write(w, kindXML(record_xml, "fixture_record", kind), object);
  if (w.bad()) failed("could not write " + file);
  close(w);
}

// An EigenInfo file: largest eigenvalue with the count XML, eigenvalues,
// eigenvectors. `count_xml` is the first record's XML.
void writeEigenFile(const std::string& file, XMLBufferWriter& count_xml, int n_vec) {
  XMLBufferWriter file_xml, record_xml;
  ZAMFileWriter w(kindXML(file_xml, "fixture", "eigen"), file, ZAM_SINGLEFILE, ZAM_SERIAL);
  multi1d<Real> largest(1);
  largest[0] = 7.25;
  write(w, count_xml, largest);
  multi1d<Real> values(n_vec > 0 ? n_vec : 1);
  for (int i = 0; i < values.size(); ++i) values[i] = eigenvalue(i, 24);
  write(w, kindXML(record_xml, "fixture_record", "eigen"), values);
  for (int i = 0; i < n_vec; ++i) {
    LatticeFermion v;
    fill(v, 25 + i);
    XMLBufferWriter dummy;
    push(dummy, "dummy_record_xml");
    pop(dummy);
    write(w, dummy, v);
  }
  if (w.bad()) failed("could not write " + file);
  close(w);
}

void countXML(XMLBufferWriter& xml, int n_vec) {
  push(xml, "NumElem");
  write(xml, "n_vec", n_vec);
  pop(xml);
}

// A fermion record whose precision letter is "I": the fermion fixture with
// the precision of its record info rewritten (the file writer writes only
// D and F).
void writePrecisionI(const std::string& file, const LatticeFermion& ferm) {
  writeFixture(file, "precision I", ferm);
  if (!Layout::primaryNode()) return;
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string from = "<precision>D</precision>";
  const size_t at = bytes.find(from);
  if (at == std::string::npos) failed("no precision in " + file);
  f.seekp(static_cast<std::streamoff>(at + from.find('D')));
  f.put('I');
  if (!f.flush()) failed("could not rewrite " + file);
}

void fixtures() {
  LatticeFermion ferm;
  LatticePropagator prop;
  GaugeField u(Nd);
  fill(ferm, 21);
  fill(prop, 22);
  nersc_test::su3Fill(u, 23);
  writeFixture("ferm.lime", "fermion", ferm);
  writeFixture("prop.lime", "prop", prop);
  writeFixture("gauge.lime", "gauge", u);
  XMLBufferWriter c1, c2, c3;
  countXML(c1, kEigenPairs);
  writeEigenFile("eigen.lime", c1, kEigenPairs);
  countXML(c2, -2);
  writeEigenFile("eigen_negative.lime", c2, 0);
  push(c3, "NumElem");
  pop(c3);
  writeEigenFile("eigen_no_count.lime", c3, 0);
  writePrecisionI("precision_i.lime", ferm);
  Veltra::writeYontQprop(prop, "prop.yont", 0.125);
  XMLBufferWriter mass_file, mass_record;
  push(mass_record, "Propagator");
  push(mass_record, "ForwardProp");
  push(mass_record, "FermionAction");
  write(mass_record, "FermAct", std::string("WILSON"));
  write(mass_record, "Mass", 0.1);
  pop(mass_record);
  pop(mass_record);
  pop(mass_record);
  ZAMFileWriter w(kindXML(mass_file, "fixture", "prop"), "prop_mass.lime", ZAM_SINGLEFILE,
                  ZAM_SERIAL);
  write(w, mass_record, prop);
  close(w);
  // A source as the source measurement stores it: the record's root is
  // MakeSource, with the source header first.
  XMLBufferWriter source_file, source_record;
  source_record.writeXML(
      "<MakeSource><PropSource><version>6</version><Source><version>1</version>"
      "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"
      "</Source></PropSource><RNG><Seed>11</Seed></RNG></MakeSource>");
  ZAMFileWriter ws(kindXML(source_file, "fixture", "source"), "source.lime", ZAM_SINGLEFILE,
                   ZAM_SERIAL);
  write(ws, source_record, prop);
  close(ws);
  ZARIR::cout << "fixtures written" << std::endl;
}

// ---- Checks of written files ------------------------------------------------------------------

// The fixture of `seed` as a file of precision `prec` gives it back.
template <class T, class TF>
T expected(double seed, bool single) {
  T f;
  fill(f, seed);
  if (single) {
    TF image;
    image = f;
    f = image;
  }
  return f;
}

bool allNodes(bool ok) {
  int bad = ok ? 0 : 1;
  Internal::globalSum(bad);
  return bad == 0;
}

std::string kindOf(XMLReader& xml, const std::string& path) {
  std::string k;
  read(xml, path, k);
  return k;
}

void check(const std::string& file, const std::string& kind, const std::string& prec, int seed) {
  const bool single = prec == "F";
  if (kind == "yprop") {
    XMLReader record_xml;
    LatticePropagator q;
    Veltra::readYontQprop(record_xml, q, file);
    if (!allNodes(sameBits(q, expected<LatticePropagator, LatticePropagatorF>(seed, single))))
      failed("check: " + file + " does not hold the fixture of seed " + std::to_string(seed));
    double kappa = 0;
    read(record_xml, "/yont_prop/Kappa", kappa);
    ZARIR::cout << "check ok " << file << ": kappa " << kappa << std::endl;
    return;
  }
  XMLReader file_xml, record_xml;
  ZAMFileReader r(file_xml, file, ZAM_SERIAL);
  bool ok = true;
  if (kind == "fermion") {
    LatticeFermion f;
    read(r, record_xml, f);
    ok = sameBits(f, expected<LatticeFermion, LatticeFermionF>(seed, single));
  } else if (kind == "prop") {
    LatticePropagator q;
    read(r, record_xml, q);
    ok = sameBits(q, expected<LatticePropagator, LatticePropagatorF>(seed, single));
  } else if (kind == "gauge") {
    GaugeField u(Nd);
    read(r, record_xml, u);
    GaugeField want(Nd);
    nersc_test::su3Fill(want, seed);
    for (int mu = 0; mu < Nd; ++mu) {
      if (single) {
        LatticeColorMatrixF image;
        image = want[mu];
        want[mu] = image;
      }
      ok = ok && sameBits(u[mu], want[mu]);
    }
  } else if (kind == "eigen") {
    multi1d<Real> largest(1), values(kEigenPairs);
    XMLReader count_xml, dummy;
    read(r, count_xml, largest);
    int n_vec = 0;
    read(count_xml, "/NumElem/n_vec", n_vec);
    ok = n_vec == kEigenPairs && largest[0].elem().elem().elem().elem() == 7.25;
    read(r, record_xml, values);
    for (int i = 0; i < kEigenPairs; ++i) {
      ok = ok && values[i].elem().elem().elem().elem() == eigenvalue(i, seed);
      LatticeFermion v;
      read(r, dummy, v);
      ok = ok && sameBits(v, expected<LatticeFermion, LatticeFermionF>(seed + 1 + i, false));
    }
  } else {
    failed("unknown kind " + kind);
  }
  close(r);
  if (!allNodes(ok))
    failed("check: " + file + " does not hold the fixture of seed " + std::to_string(seed));
  ZARIR::cout << "check ok " << file << ": file kind " << kindOf(file_xml, "/fixture/kind")
              << ", record kind " << kindOf(record_xml, "/fixture_record/kind") << std::endl;
}

// ---- ILDG view ----------------------------------------------------------------------------------

void ildg(const std::string& file, int precision, double want_plaq, double want_link, double tol) {
  if (!Layout::primaryNode()) return;
  LRL_InFile* fr = LRL_open_read_file(file.c_str());
  if (fr == nullptr) failed("cannot open " + file);
  std::string format, lfn;
  std::vector<char> data;
  for (;;) {
    uint64_t size = 0;
    const char* type = nullptr;
    int status = 0;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    if (rec == nullptr) break;
    const std::string t = type;
    std::vector<char> bytes(size);
    if (size) LRL_read_bytes(rec, bytes.data(), size);
    LRL_close_read_record(rec);
    const std::string text(bytes.data(), strnlen(bytes.data(), bytes.size()));
    if (t == "ildg-format") format = text;
    if (t == "ildg-data-lfn") lfn = text;
    if (t == "ildg-binary-data") data = bytes;
  }
  LRL_close_read_file(fr);
  for (const std::string& part :
       {std::string("<field>su3gauge</field>"),
        "<precision>" + std::to_string(precision) + "</precision>", std::string("<lx>4</lx>"),
        std::string("<ly>4</ly>"), std::string("<lz>4</lz>"), std::string("<lt>8</lt>")})
    if (format.find(part) == std::string::npos) failed("ildg-format lacks " + part + ": " + format);
  if (lfn.empty()) failed("no ildg-data-lfn record");
  const int bytes = precision / 8;
  if (data.size() != static_cast<size_t>(512) * 4 * 18 * bytes)
    failed("ildg-binary-data holds " + std::to_string(data.size()) + " bytes");
  const int L[4] = {4, 4, 4, 8};
  const std::vector<ildg_test::Matrix> U = ildg_test::ildgLinks(data.data(), bytes, 512 * 4);
  const double plaq = ildg_test::meanPlaquette(U, L), link = ildg_test::meanLinkTrace(U);
  std::ostringstream os;
  os.precision(15);
  os << "plaquette " << plaq << " link " << link;
  if (!(std::fabs(plaq - want_plaq) <= tol) || !(std::fabs(link - want_link) <= tol))
    failed("ildg " + file + ": " + os.str());
  ZARIR::cout << "ildg ok " << file << ": lfn " << lfn << ", " << os.str() << std::endl;
}

// ---- Two files alike ---------------------------------------------------------------------------

void same(const std::string& a, const std::string& b) {
  if (!Layout::primaryNode()) return;
  std::vector<vornio_test::Rec> ra = vornio_test::records(a), rb = vornio_test::records(b);
  if (ra.empty() || ra.size() != rb.size())
    failed(a + " and " + b + " hold " + std::to_string(ra.size()) + " and " +
           std::to_string(rb.size()) + " records");
  auto undated = [](const vornio_test::Rec& r) {
    std::string t = r.text();
    const size_t from = t.find("<date>"), to = t.find("</date>");
    if (r.type == "trelvo-private-record-xml" && from != std::string::npos &&
        to != std::string::npos)
      t.erase(from, to - from);
    return t;
  };
  for (size_t i = 0; i < ra.size(); ++i) {
    const bool dated = ra[i].type == "trelvo-private-record-xml";
    if (ra[i].type != rb[i].type || ra[i].mb != rb[i].mb || ra[i].me != rb[i].me ||
        (dated ? undated(ra[i]) != undated(rb[i]) : ra[i].data != rb[i].data))
      failed("record " + std::to_string(i) + " (" + ra[i].type + ") differs");
  }
  ZARIR::cout << "same records" << std::endl;
}

// ---- Measurements with objects no run makes -----------------------------------------------

void preloaded(const std::string& input) {
  Veltra::InlineIOAggregateEnv::registerAll();
  Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
  map.create<GaugeField>("no_links");
  map.create<Veltra::EigenInfo>("uneven");
  Veltra::EigenInfo& info = map.getData<Veltra::EigenInfo>("uneven");
  info.getEvalues().resize(2);
  info.getEvalues() = 1.0;
  info.getEvectors().resize(1);
  XMLReader list_xml(input);
  multi1d<Veltra::Handle<Veltra::AbsInlineMeasurement>> list;
  read(list_xml, "/InlineMeasurements", list);
  XMLBufferWriter out;
  push(out, "out");
  for (int i = 0; i < list.size(); ++i) (*list[i])(0, out);
  pop(out);
  ZARIR::cout << "probe done" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  multi1d<int> nrow(Nd);
  nrow[0] = nrow[1] = nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "fixtures" && argc == 2) {
    fixtures();
  } else if (mode == "check" && argc == 6) {
    check(argv[2], argv[3], argv[4], std::atoi(argv[5]));
  } else if (mode == "ildg" && argc == 7) {
    ildg(argv[2], std::atoi(argv[3]), std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6]));
  } else if (mode == "same" && argc == 4) {
    same(argv[2], argv[3]);
  } else if (mode == "preloaded" && argc == 3) {
    preloaded(argv[2]);
  } else {
    failed(
        "usage: fixtures | check FILE KIND PREC SEED | ildg FILE PRECISION PLAQ LINK TOL | "
        "preloaded INPUT");
  }
  ZAM_finalize();
  return 0;
}
