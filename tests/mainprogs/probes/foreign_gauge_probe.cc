// Writes the gauge field of permutation_gauge_test_util.h (4^3 x 8) in a foreign
// format, for the end-to-end runs that start from such files:
//
//   foreign_gauge FILE FORMAT
//
// FORMAT: MILC or MILC_LE (big-endian or byte-reversed, built here byte by
// byte from the format's layout), CPPACS or CPPACS_LE (likewise), YONT
// (writeYont, header banner "<veltra> & co"), KYU (writeKYU). The MILC
// time stamp is "Thu <Jan> & 1", so the runs show that file text reaches
// the output escaped. Prints "wrote FILE".
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "io/kyu_io.h"
#include "io/yont_io.h"
#include "permutation_gauge_test_util.h"
#include "zam.h"
#include "zam_stdio.h"

using namespace ZAM;

namespace {

// Numbers appended big-endian, or byte-reversed throughout.
struct Image {
  bool reversed;
  std::string bytes;
  void word(const void* p, int n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (int k = 0; k < n; ++k) bytes.push_back(static_cast<char>(b[reversed ? k : n - 1 - k]));
  }
  void i32(int32_t v) { word(&v, 4); }
  void f64(double v) { word(&v, 8); }
};

// Every site in lexicographic order, the four directions, 18 doubles each.
void siteLinks(Image& im) {
  const multi1d<int>& L = Layout::lattSize();
  for (int g = 0; g < Layout::vol(); ++g) {
    int c[4] = {g % L[0], (g / L[0]) % L[1], (g / (L[0] * L[1])) % L[2], g / (L[0] * L[1] * L[2])};
    for (int mu = 0; mu < 4; ++mu) {
      double w[18];
      permutation_gauge::link(c, mu, w);
      for (double v : w) im.f64(v);
    }
  }
}

void writeImage(const std::string& file, const std::string& bytes) {
  if (!Layout::primaryNode()) return;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    ZARIR::cerr << "foreign_gauge: cannot write " << file << std::endl;
    ZAM_abort(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZAM_initialize(&argc, &argv);
  if (argc != 3) {
    ZARIR::cerr << "usage: foreign_gauge FILE MILC|MILC_LE|CPPACS|CPPACS_LE|YONT|KYU" << std::endl;
    ZAM_abort(2);
  }
  const std::string file = argv[1], format = argv[2];
  multi1d<int> nrow(Nd);
  nrow[0] = nrow[1] = nrow[2] = 4;
  nrow[3] = 8;
  Layout::setLattSize(nrow);
  Layout::create();

  if (format == "MILC" || format == "MILC_LE") {
    Image im{format == "MILC_LE", ""};
    im.i32(20103);
    for (int d = 0; d < 4; ++d) im.i32(nrow[d]);
    std::string stamp = "Thu <Jan> & 1";
    stamp.resize(64, '\0');
    im.bytes += stamp;
    im.i32(0);
    im.i32(17);
    im.i32(23);
    siteLinks(im);
    writeImage(file, im.bytes);
  } else if (format == "CPPACS" || format == "CPPACS_LE") {
    Image im{format == "CPPACS_LE", ""};
    im.i32(19920410);
    std::string text(1020, ' ');
    text.replace(14, 2, " 4");
    text.replace(17, 2, " 8");
    im.bytes += text;
    siteLinks(im);
    writeImage(file, im.bytes);
  } else {
    multi1d<LatticeColorMatrix> u;
    permutation_gauge::fill(u);
    if (format == "YONT") {
      Veltra::YontGauge_t h;
      h.banner = "<veltra> & co";
      h.date = "01 Jan 70 00:00:00 UTC";
      Veltra::writeYont(h, u, file);
    } else if (format == "KYU") {
      Veltra::writeKYU(u, file);
    } else {
      ZARIR::cerr << "foreign_gauge: unknown format " << format << std::endl;
      ZAM_abort(2);
    }
  }
  ZARIR::cout << "wrote " << file << std::endl;
  ZAM_finalize();
  return 0;
}
