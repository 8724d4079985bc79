// Runs one lattice record file scenario that ends the job (or must be seen
// across jobs of different sizes), for the run tests of vornio.cmake:
//
//   vornio_probe MODE FILE
//     bad-volfmt        open a writer with volume format 3
//     bad-mode          open a writer with file mode 7
//     append            create FILE holding "keep", then open a writer on it
//                       in append mode (keep-check prints "kept" when FILE
//                       still holds "keep")
//     flip-single       write a propagator as a single file, flip one byte of
//     flip-multi        its data (in the last node's volume file for
//                       flip-multi), read it back
//     refuse-datatype   read a staggered propagator record (144 bytes a site)
//                       as an array of one colour-matrix field (144 bytes)
//     refuse-precision  read a record of precision "I" as a LatticeFermion
//     refuse-count      read a record of 6 Reals into an array of 5
//     refuse-size       read a LatticeFermion record as a LatticePropagator
//     past-end          read a second record from a file of one
//     missing           open a reader on FILE, which does not exist
//     unwritable        open a writer on FILE, which cannot be created
//     write-cross       write a double propagator, a single fermion and a
//                       double gauge field as a single file
//     read-cross        read them back and check every value; "read ok"
//
// Lattice 4x4x4x8. "survived" is printed when an abort did not happen.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "vorn.h"
#include "vornio_test_util.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_types.h"
#include "zam_vornio.h"

using namespace ZAM;
using namespace vornio_test;

namespace {

XMLBufferWriter& fileXML(XMLBufferWriter& xml) {
  push(xml, "probe_file");
  write(xml, "id", 1);
  pop(xml);
  return xml;
}

XMLBufferWriter& recordXML(XMLBufferWriter& xml) {
  push(xml, "probe_record");
  pop(xml);
  return xml;
}

template <class T>
void writeOne(const std::string& path, const T& object, ZAM_volfmt_t fmt = ZAM_SINGLEFILE) {
  XMLBufferWriter fx, rx;
  ZAMFileWriter w(fileXML(fx), path, fmt, ZAM_SERIAL);
  write(w, recordXML(rx), object);
}

template <class T>
void readOne(const std::string& path, T& object) {
  XMLReader fx, rx;
  ZAMFileReader r(fx, path, ZAM_SERIAL);
  read(r, rx, object);
}

// Flips one byte in the first field data record of a file (this node).
void flipDataByte(const std::string& path) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t at = 0;
  while (at + 144 <= b.size()) {
    uint64_t len = 0;
    for (int i = 0; i < 8; ++i) len = (len << 8) | static_cast<unsigned char>(b[at + 8 + i]);
    const std::string type(b.data() + at + 16, strnlen(b.data() + at + 16, 128));
    if (type == "trelvo-binary-data") {
      const size_t pos = at + 144 + 100;
      f.clear();
      f.seekp(static_cast<std::streamoff>(pos));
      const char flipped = static_cast<char>(b[pos] ^ 0x10);
      f.write(&flipped, 1);
      f.flush();
      std::printf("flipped byte %zu of %s\n", pos, path.c_str());
      return;
    }
    at += 144 + ((len + 7) / 8) * 8;
  }
  std::printf("no data record in %s\n", path.c_str());
}

VORN_Layout probeLayout(int latsize[4]) {
  for (int mu = 0; mu < Nd; ++mu) latsize[mu] = Layout::lattSize()[mu];
  VORN_Layout l;
  l.node_number = get_node_number;
  l.node_index = get_node_index;
  l.get_coords = get_coords;
  l.num_sites = get_sites_on_node;
  l.latsize = latsize;
  l.latdim = Nd;
  l.volume = static_cast<size_t>(Layout::vol());
  l.sites_on_node = static_cast<size_t>(Layout::sitesOnNode());
  l.this_node = Layout::nodeNumber();
  l.number_of_nodes = Layout::numNodes();
  return l;
}

void zeroSite(char* buf, size_t, int, void*) { std::memset(buf, 0, 192); }

// A file whose one record claims integer words of fermion size.
void writeIntegerRecord(const std::string& path) {
  int latsize[4];
  VORN_Layout layout = probeLayout(latsize);
  VORN_String* fx = VORN_string_create();
  VORN_String* rx = VORN_string_create();
  VORN_string_set(fx, "<?xml version=\"1.0\"?>\n<probe_file/>\n");
  VORN_string_set(rx, "<?xml version=\"1.0\"?>\n<probe_record/>\n");
  VORN_Writer* w = VORN_open_write(fx, path.c_str(), VORN_SINGLEFILE, &layout, nullptr);
  VORN_RecordInfo* info = VORN_create_record_info(VORN_FIELD, "Lattice", "I", 3, 4, 192, 1);
  if (w == nullptr || VORN_write(w, info, rx, zeroSite, 192, 4, nullptr) != 0) {
    std::printf("could not write the integer record\n");
    ZAM_abort(2);
  }
  VORN_destroy_record_info(info);
  VORN_close_write(w);
  VORN_string_destroy(fx);
  VORN_string_destroy(rx);
}

template <class T, class Conv>
int wrongWords(const OLattice<T>& f, double seed, Conv conv) {
  typedef typename WordType<T>::Type_t W;
  int bad = 0, c[Nd];
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    const W* w = reinterpret_cast<const W*>(&f.elem(i));
    for (size_t k = 0; k < wordsPerSite<T>(); ++k)
      if (w[k] != conv(wordValue(rankOf(c), k, seed))) ++bad;
  }
  return bad;
}

int run(const std::string& mode, const std::string& path) {
  if (mode == "bad-volfmt") {
    XMLBufferWriter fx;
    ZAMFileWriter w(fileXML(fx), path, static_cast<ZAM_volfmt_t>(3), ZAM_SERIAL);
  } else if (mode == "bad-mode") {
    XMLBufferWriter fx;
    ZAMFileWriter w(fileXML(fx), path, ZAM_SINGLEFILE, ZAM_SERIAL, static_cast<ZAM_filemode_t>(7));
  } else if (mode == "append") {
    if (Layout::primaryNode()) std::ofstream(path) << "keep\n";
    int dummy = 0;
    Internal::globalSum(dummy);
    XMLBufferWriter fx;
    ZAMFileWriter w(fileXML(fx), path, ZAM_SINGLEFILE, ZAM_SERIAL, ZAM_APPEND);
  } else if (mode == "keep-check") {
    std::ifstream in(path);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZARIR::cout << (s == "keep\n" ? "kept" : "changed") << std::endl;
    return 0;
  } else if (mode == "flip-single" || mode == "flip-multi") {
    const bool multi = mode == "flip-multi";
    LatticePropagator p;
    fill(p, 1);
    writeOne(path, p, multi ? ZAM_MULTIFILE : ZAM_SINGLEFILE);
    const int last = Layout::numNodes() - 1;
    if (multi && Layout::nodeNumber() == last) {
      char name[512];
      std::snprintf(name, sizeof name, "%s.vol%04d", path.c_str(), last);
      flipDataByte(name);
    } else if (!multi && Layout::primaryNode()) {
      flipDataByte(path);
    }
    std::fflush(stdout);
    int dummy = 0;
    Internal::globalSum(dummy);
    LatticePropagator back;
    readOne(path, back);
  } else if (mode == "refuse-datatype") {
    LatticeStaggeredPropagator q;
    fill(q, 1);
    writeOne(path, q);
    multi1d<LatticeColorMatrix> u(1);
    readOne(path, u);
  } else if (mode == "refuse-precision") {
    writeIntegerRecord(path);
    LatticeFermion f;
    readOne(path, f);
  } else if (mode == "refuse-count") {
    multi1d<Real> v(6);
    fill(v, 1);
    writeOne(path, v);
    multi1d<Real> w(5);
    readOne(path, w);
  } else if (mode == "refuse-size") {
    LatticeFermion f;
    fill(f, 1);
    writeOne(path, f);
    LatticePropagator p;
    readOne(path, p);
  } else if (mode == "past-end") {
    LatticeFermion f;
    fill(f, 1);
    writeOne(path, f);
    XMLReader fx, r1, r2;
    ZAMFileReader r(fx, path, ZAM_SERIAL);
    read(r, r1, f);
    ZARIR::cout << "first record read" << std::endl;
    read(r, r2, f);
  } else if (mode == "missing") {
    XMLReader fx;
    ZAMFileReader r(fx, path, ZAM_SERIAL);
  } else if (mode == "unwritable") {
    XMLBufferWriter fx;
    ZAMFileWriter w(fileXML(fx), path, ZAM_PARTFILE, ZAM_SERIAL);
  } else if (mode == "write-cross") {
    LatticePropagator p;
    LatticeFermionF f;
    multi1d<LatticeColorMatrix> u(Nd);
    fill(p, 1);
    fill(f, 2);
    fill(u, 3);
    XMLBufferWriter fx, rx;
    ZAMFileWriter w(fileXML(fx), path, ZAM_SINGLEFILE, ZAM_SERIAL);
    recordXML(rx);
    write(w, rx, p);
    write(w, rx, f);
    write(w, rx, u);
    ZARIR::cout << "write ok" << std::endl;
    return 0;
  } else if (mode == "read-cross") {
    LatticePropagator p;
    LatticeFermionF f;
    multi1d<LatticeColorMatrix> u(Nd);
    XMLReader fx, r1, r2, r3;
    ZAMFileReader r(fx, path, ZAM_SERIAL);
    read(r, r1, p);
    read(r, r2, f);
    read(r, r3, u);
    int id = 0;
    read(fx, "/probe_file/id", id);
    auto same = [](double v) { return v; };
    auto toFloat = [](double v) { return static_cast<float>(v); };
    int bad = wrongWords(p, 1, same) + wrongWords(f, 2, toFloat) + (id == 1 ? 0 : 1) +
              (r3.count("/probe_record") == 1 ? 0 : 1);
    for (int mu = 0; mu < Nd; ++mu) bad += wrongWords(u[mu], 3 + mu, same);
    Internal::globalSum(bad);
    ZARIR::cout << (bad == 0 ? "read ok" : "read FAILED") << std::endl;
    return bad == 0 ? 0 : 1;
  } else {
    ZARIR::cerr << "unknown mode " << mode << std::endl;
    return 2;
  }
  ZARIR::cout << "survived" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  if (argc != 3) {
    ZARIR::cerr << "usage: vornio_probe MODE FILE" << std::endl;
    ZAM_abort(2);
  }
  multi1d<int> nrow(Nd);
  nrow[0] = 4;
  nrow[1] = 4;
  nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();
  const int rc = run(argv[1], argv[2]);
  ZAM_finalize();
  return rc;
}
