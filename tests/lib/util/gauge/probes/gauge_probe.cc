// Paths of the gauge utilities that end the job, one per mode, and a
// fingerprint of the random starts for comparison between node counts.
// A mode that must end the job prints its message and aborts, so "probe
// done" on the standard output means it did not.
//   gauge_probe MODE
//   --unitarity-bad       unitarityCheck with one link 1.001 times SU(3)
//   --unitarity-nan       unitarityCheck with one NaN element
//   --unitarity-good      unitarityCheck on SU(3) links (must pass)
//   --expmat-unknown      expmat with method 2
//   --expsu3-violation    expsu3 in label mode on matrices too large for
//                         the series
//   --su2extract-size     su2Extract into three fields
//   --su2-index-3         sunFill with subgroup index 3
//   --su2-index-negative  su2Extract with subgroup index -1
//   --tensor-anti | --tensor-sym | --tensor-e   an index out of bounds
//   --sftmom-origin       averaging with an origin offset off j_decay
//   --sftmom-mom-offset   averaging with a momentum offset
//   --start hot|weak --write FILE | --compare FILE
//       seed 11 on a 4^3 x 8 lattice, the disordered or weak-field start;
//       node 0 writes (or compares with FILE) the CRC-32 of the whole
//       field gathered in lexicographic site order, directions 0..3 after
//       one another, and the mean plaquette. A comparison needs the same
//       checksum and the plaquette within 1e-13 relative; it prints
//       "match" or ends with code 1.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "util/ft/sftmom.h"
#include "util/gauge/expmat.h"
#include "util/gauge/hotst.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/reunit.h"
#include "util/gauge/su2_subgroups.h"
#include "util/gauge/tensors3d.h"
#include "util/gauge/weak_field.h"
#include "zam.h"
#include "zam_crc32.h"
#include "zam_internal.h"
#include "zam_random.h"
#include "zam_stdio.h"

namespace {

void lattice(int n3) {
  ZAM::multi1d<int> nrow(4);
  nrow[0] = nrow[1] = nrow[2] = 4;
  nrow[3] = n3;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
}

int lexIndex(int node, int i) {
  int x[4];
  ZAM::Layout::siteCoordsOf(node, i, x);
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  return x[0] + L[0] * (x[1] + L[1] * (x[2] + L[2] * x[3]));
}

// Unit links but for one site (global number 37) in direction 2.
ZAM::multi1d<ZAM::LatticeColorMatrix> oneBadLink(double scale, bool nan) {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  const int node = ZAM::Layout::nodeNumber();
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    if (lexIndex(node, i) != 37) continue;
    auto& m = u[2].elem(i).elem();
    for (int c = 0; c < 3; ++c) m.elem(c, c) = ZAM::RComplex<double>(scale, 0.0);
    if (nan) m.elem(1, 2) = ZAM::RComplex<double>(std::nan(""), 0.0);
  }
  return u;
}

// The CRC-32 of the field gathered on node 0 in lexicographic order.
uint32_t gatheredChecksum(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  typedef ZAM::LatticeColorMatrix::Subtype_t Site;
  const int nsites = ZAM::Layout::sitesOnNode();
  const size_t site_bytes = sizeof(Site);
  const size_t block = site_bytes * size_t(nsites) * ZAM::Nd;
  std::vector<unsigned char> whole;
  if (ZAM::Layout::primaryNode()) whole.resize(site_bytes * size_t(ZAM::Layout::vol()) * ZAM::Nd);
  std::vector<unsigned char> buf(block);
  for (int node = 0; node < ZAM::Layout::numNodes(); ++node) {
    if (ZAM::Layout::nodeNumber() == node)
      for (int mu = 0; mu < ZAM::Nd; ++mu)
        std::memcpy(&buf[site_bytes * size_t(nsites) * size_t(mu)], u[mu].getF(),
                    site_bytes * size_t(nsites));
    ZAM::Internal::route(buf.data(), node, 0, block);
    if (ZAM::Layout::primaryNode())
      for (int mu = 0; mu < ZAM::Nd; ++mu)
        for (int i = 0; i < nsites; ++i)
          std::memcpy(&whole[site_bytes * (size_t(mu) * size_t(ZAM::Layout::vol()) +
                                           size_t(lexIndex(node, i)))],
                      &buf[site_bytes * (size_t(nsites) * size_t(mu) + size_t(i))], site_bytes);
  }
  return ZAMUtil::crc32(0, whole.data(), whole.size());
}

int startFingerprint(const std::string& kind, const std::string& action,
                     const std::string& file) {
  lattice(8);
  ZAM::Seed s = 11;
  ZAM::RNG::setrn(s);
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  if (kind == "hot")
    Veltra::HotSt(u);
  else
    Veltra::weakField(u);
  const uint32_t crc = gatheredChecksum(u);
  double w, sp, tp, link;
  Veltra::MesPlq(u, w, sp, tp, link);

  int ok = 1;
  if (ZAM::Layout::primaryNode()) {
    if (action == "--write") {
      std::FILE* f = std::fopen(file.c_str(), "w");
      ok = f != nullptr && std::fprintf(f, "%08x %.17g\n", crc, w) > 0 && std::fclose(f) == 0;
    } else {
      unsigned ref_crc = 0;
      double ref_w = 0;
      std::FILE* f = std::fopen(file.c_str(), "r");
      ok = f != nullptr && std::fscanf(f, "%x %lg", &ref_crc, &ref_w) == 2;
      if (f) std::fclose(f);
      ok = ok && ref_crc == crc && std::fabs(w - ref_w) <= 1e-13 * std::fabs(ref_w);
      std::printf("checksum %08x plaquette %.17g reference %08x %.17g\n", crc, w, ref_crc, ref_w);
      if (ok) std::printf("match\n");
    }
  }
  ZAM::Internal::broadcast(ok);
  if (!ok) ZAM::ZAM_abort(1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string arg2 = argc > 2 ? argv[2] : "", arg3 = argc > 3 ? argv[3] : "",
                    arg4 = argc > 4 ? argv[4] : "";
  ZAM::ZAM_initialize(&argc, &argv);

  if (mode == "--start") {
    startFingerprint(arg2, arg3, arg4);
    ZARIR::cout << "probe done" << std::endl;
    ZAM::ZAM_finalize();
    return 0;
  }

  lattice(4);
  if (mode == "--unitarity-bad") {
    Veltra::unitarityCheck(oneBadLink(1.001, false));
  } else if (mode == "--unitarity-nan") {
    Veltra::unitarityCheck(oneBadLink(1.0, true));
  } else if (mode == "--unitarity-good") {
    Veltra::unitarityCheck(oneBadLink(1.0, false));
  } else if (mode == "--expmat-unknown") {
    ZAM::LatticeColorMatrix a = ZAM::zero;
    Veltra::expmat(a, static_cast<Veltra::ExpMat_t>(2));
  } else if (mode == "--expsu3-violation") {
    // A = i diag(4, -1, -3): c1 = 13, far beyond the twelfth-order series.
    ZAM::LatticeColorMatrix a = ZAM::zero;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      auto& m = a.elem(i).elem();
      m.elem(0, 0) = ZAM::RComplex<double>(0.0, 4.0);
      m.elem(1, 1) = ZAM::RComplex<double>(0.0, -1.0);
      m.elem(2, 2) = ZAM::RComplex<double>(0.0, -3.0);
    }
    Veltra::expsu3(a, Veltra::REUNIT_LABEL);
  } else if (mode == "--su2extract-size") {
    ZAM::multi1d<ZAM::LatticeReal> r(3);
    Veltra::su2Extract(r, ZAM::LatticeColorMatrix(1.0), 0, ZAM::all);
  } else if (mode == "--su2-index-3") {
    ZAM::multi1d<ZAM::LatticeReal> a(4);
    for (int k = 0; k < 4; ++k) a[k] = 0.5;
    ZAM::LatticeColorMatrix x;
    Veltra::sunFill(x, a, 3, ZAM::all);
  } else if (mode == "--su2-index-negative") {
    ZAM::multi1d<ZAM::LatticeReal> r(4);
    Veltra::su2Extract(r, ZAM::LatticeColorMatrix(1.0), -1, ZAM::mcb[0]);
  } else if (mode == "--tensor-anti") {
    Veltra::antiSymTensor3d(0, 1, 3);
  } else if (mode == "--tensor-sym") {
    Veltra::symTensor3d(-1, 0, 0);
  } else if (mode == "--tensor-e") {
    Veltra::ETensor3d(2, 0, 0);
  } else if (mode == "--sftmom-origin" || mode == "--sftmom-mom-offset") {
    ZAM::multi1d<int> origin(4), mom(3);
    origin = 0;
    mom = 0;
    if (mode == "--sftmom-origin")
      origin[1] = 1;
    else
      mom[2] = 1;
    Veltra::SftMom s(1, origin, mom, true, 3);
  } else {
    std::cerr << "gauge_probe: unknown mode " << mode << std::endl;
    ZAM::ZAM_abort(2);
  }
  ZARIR::cout << "probe done" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}
