// Writes the gauge field of the TRELVO end-to-end runs as a lattice record
// file with writeGauge:
//
//   trelvo_gauge_probe FILE VOLFMT     (VOLFMT: SINGLEFILE, MULTIFILE or PARTFILE)
//
// Lattice 4^3 x 8. Every link is an SU(3) matrix with entries 0, +-1 and
// +-i only (a signed permutation matrix times a diagonal matrix of powers
// of i, both picked from the site and direction), so single precision holds
// it exactly and the run's plaquettes are exact rationals, worked out
// independently of the program. File XML: <trelvo_test> with id 42; record
// XML: <gauge_record> naming the volume format.
#include <cstdio>
#include <string>

#include "io/enum_io/enum_volfmt_io.h"
#include "io/vorn_gauge_io.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace ZAM;

namespace {

// Permutations (row r has its 1 in column perm[r]); the last three are odd
// and are negated to keep the determinant 1.
const int kPerm[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
const int kSign[6] = {1, 1, 1, -1, -1, -1};
const int kPick[8] = {0, 0, 0, 1, 3, 0, 2, 5};
const double kRe[4] = {1, 0, -1, 0};  // i^n
const double kIm[4] = {0, 1, 0, -1};

void link(const int* c, int mu, double* w) {
  const int p = kPick[(c[0] + 3 * c[1] + c[2] * c[3] + 2 * mu) % 8];
  const int a = (c[0] * c[1] + mu) % 4;
  const int b = (c[2] + c[3] * mu) % 4;
  const int phase[3] = {a, b, ((-(a + b)) % 4 + 4) % 4};
  for (int k = 0; k < 18; ++k) w[k] = 0;
  for (int r = 0; r < 3; ++r) {
    const int col = kPerm[p][r];
    w[2 * (3 * r + col)] = kSign[p] * kRe[phase[col]];
    w[2 * (3 * r + col) + 1] = kSign[p] * kIm[phase[col]];
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  if (argc != 3) {
    ZARIR::cerr << "usage: trelvo_gauge_probe FILE SINGLEFILE|MULTIFILE|PARTFILE" << std::endl;
    ZAM_abort(2);
  }
  const std::string file = argv[1], format = argv[2];
  ZAM_volfmt_t volfmt = ZAM_SINGLEFILE;
  // (Naming the map's registration links it in.)
  try {
    if (!Veltra::ZAMVolfmtEnv::registered) throw 0;
    volfmt = Veltra::theZAMVolfmtMap::Instance().lookUpEnum(format);
  } catch (...) {
    ZARIR::cerr << "trelvo_gauge_probe: unknown volume format " << format << std::endl;
    ZAM_abort(2);
  }
  multi1d<int> nrow(Nd);
  nrow[0] = 4;
  nrow[1] = 4;
  nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();

  multi1d<LatticeColorMatrix> u(Nd);
  int c[Nd];
  for (int mu = 0; mu < Nd; ++mu)
    for (int i = 0; i < Layout::sitesOnNode(); ++i) {
      Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
      link(c, mu, reinterpret_cast<double*>(&u[mu].elem(i)));
    }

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
