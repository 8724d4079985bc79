// Writes the gauge field of the TRELVO end-to-end runs as a lattice record
// file with writeGauge:
//
//   trelvo_gauge_probe FILE VOLFMT     (VOLFMT: SINGLEFILE, MULTIFILE or PARTFILE)
//
// Lattice 4^3 x 8, the field of permutation_gauge_test_util.h (single precision holds
// it exactly, and the run's plaquettes are exact rationals worked out
// independently of the program). File XML: <trelvo_test> with id 42; record
// XML: <gauge_record> naming the volume format.
#include <cstdio>
#include <optional>
#include <string>

#include "core/enum_io/enum_volfmt_io.h"
#include "io/vorn_gauge_io.h"
#include "permutation_gauge_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace ZAM;

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  if (argc != 3) {
    ZARIR::cerr << "usage: trelvo_gauge_probe FILE SINGLEFILE|MULTIFILE|PARTFILE" << std::endl;
    ZAM_abort(2);
  }
  const std::string file = argv[1], format = argv[2];
  // (Naming the map's registration links it in.)
  const std::optional<ZAM_volfmt_t> found =
      Veltra::ZAMVolfmtEnv::registered ? Veltra::theZAMVolfmtMap::Instance().lookUpEnum(format)
                                       : std::nullopt;
  if (!found) {
    ZARIR::cerr << "trelvo_gauge_probe: unknown volume format " << format << std::endl;
    ZAM_abort(2);
  }
  const ZAM_volfmt_t volfmt = *found;
  multi1d<int> nrow(Nd);
  nrow[0] = 4;
  nrow[1] = 4;
  nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();

  multi1d<LatticeColorMatrix> u;
  permutation_gauge::fill(u);

  XMLBufferWriter file_xml, record_xml;
  push(file_xml, "trelvo_test");
  write(file_xml, "id", 42);
  write(file_xml, "kind", std::string("signed permutations"));
  pop(file_xml);
  push(record_xml, "gauge_record");
  write(record_xml, "volfmt", format);
  pop(record_xml);
  Veltra::writeGauge(file_xml, record_xml, u, file, volfmt, ZAM_SERIAL);
  ZARIR::cout << "wrote " << file << std::endl;
  ZAM_finalize();
  return 0;
}
