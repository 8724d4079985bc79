// The vertex functions of non-perturbative renormalisation (see
// npr_vertex_w.h).
#include "meas/hadron/npr_vertex_w.h"

#include <complex>
#include <vector>

#include "meas/hadron/building_blocks_w.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

const char* const kName = "NprVertex";

// Gamma(15) B^dagger Gamma(15), the backward factor of every record.
LatticePropagator gamma5Conjugate(const LatticePropagator& B) {
  const ZAM::Gamma g5(15);
  LatticePropagator Bbar = g5 * adj(B) * g5;
  return Bbar;
}

// The value 1, -1, i or -i of a gamma entry's phase.
std::complex<double> phaseValue(int phase) {
  using namespace ZAM::gamma_detail;
  return phase == kOne ? 1.0 : phase == kMinusOne ? -1.0 : phase == kI ? std::complex<double>(0, 1)
                                                                       : std::complex<double>(0, -1);
}

// The sixteen sums V_i = sum over x of Bbar(x) Gamma(i) Fp(x), in one pass
// over the sites. Row c of Gamma(i) holds ph_i(c) in column col_i(c), so
//   (Bbar Gamma(i) Fp)(a, b) = sum_c ph_i(c) Bbar(a, c) Fp(col_i(c), b):
// the summed colour products M(a, c, d, b) = sum_x Bbar(a, c) Fp(d, b)
// (256 of them, one global sum) give every V_i.
std::vector<ZAM::Propagator> vertexSums(const LatticePropagator& Bbar,
                                        const LatticePropagator& Fp) {
  static_assert(sizeof(LatticePropagator::Subtype_t) == 288 * sizeof(double),
                "a propagator site is 4x4 spin times 3x3 colour complex doubles");
  static_assert(sizeof(ZAM::Propagator) == 288 * sizeof(double),
                "a one-value propagator is laid out as a site");
  std::vector<double> M(256 * 18, 0.0);  // (a, c, d, b), then the colour matrix
  const double* b0 = reinterpret_cast<const double*>(&Bbar.elem(0));
  const double* f0 = reinterpret_cast<const double*>(&Fp.elem(0));
  const int volume = ZAM::Layout::sitesOnNode();
  for (int x = 0; x < volume; ++x) {
    const double* bx = b0 + 288 * static_cast<size_t>(x);
    const double* fx = f0 + 288 * static_cast<size_t>(x);
    for (int ac = 0; ac < 16; ++ac)
      for (int db = 0; db < 16; ++db) {
        const double* A = bx + 18 * ac;
        const double* B = fx + 18 * db;
        double* m = &M[18 * (16 * ac + db)];
        for (int r = 0; r < 3; ++r)
          for (int k = 0; k < 3; ++k) {
            double re = 0, im = 0;
            for (int j = 0; j < 3; ++j) {
              const double ar = A[2 * (3 * r + j)], ai = A[2 * (3 * r + j) + 1];
              const double br = B[2 * (3 * j + k)], bi = B[2 * (3 * j + k) + 1];
              re += ar * br - ai * bi;
              im += ar * bi + ai * br;
            }
            m[2 * (3 * r + k)] += re;
            m[2 * (3 * r + k) + 1] += im;
          }
      }
  }
  ZAM::Internal::globalSumArray(M.data(), static_cast<int>(M.size()));

  std::vector<ZAM::Propagator> V(16);
  for (int i = 0; i < 16; ++i) {
    double* v = reinterpret_cast<double*>(&V[i]);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int rk = 0; rk < 9; ++rk) {
          std::complex<double> sum = 0;
          for (int c = 0; c < 4; ++c) {
            const ZAM::gamma_detail::Entry& e = ZAM::gamma_detail::kGamma[i][c];
            const double* m = &M[18 * (16 * (4 * a + c) + 4 * e.col + b) + 2 * rk];
            sum += phaseValue(e.phase) * std::complex<double>(m[0], m[1]);
          }
          v[18 * (4 * a + b) + 2 * rk] = sum.real();
          v[18 * (4 * a + b) + 2 * rk + 1] = sum.imag();
        }
  }
  return V;
}

// The sixteen records of one path with the backward factor already formed.
void writeVertices(const LatticePropagator& Bbar, const LatticePropagator& Fp,
                   RecordFileWriter& file, const multi1d<int>& linkDirs) {
  ZAM::StopWatch timer;
  timer.start();
  const std::vector<ZAM::Propagator> V = vertexSums(Bbar, Fp);
  for (int i = 0; i < 16; ++i) {
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "Vertex");
    ZAM::write(record_xml, "linkDirs", linkDirs);
    ZAM::write(record_xml, "gamma", i);
    ZAM::pop(record_xml);
    file.record(record_xml, V[i]);
  }
  timer.stop();
  ZARIR::cout << "BkwdFrwd: total time = " << timer.getTimeInSeconds() << " seconds" << std::endl;
}

// The walk of the building-block paths writing the vertices of each path;
// the pattern sees the path as ints.
class VertexWriter : public PathPropagatorWalker {
 public:
  VertexWriter(const LatticePropagator& Bbar, const LatticePropagator& F,
               const multi1d<LatticeColorMatrix>& U, RecordFileWriter& file)
      : PathPropagatorWalker(U, F), Bbar_(Bbar), file_(file) {}

  void write(const multi1d<unsigned short>& path) override {
    writeVertices(Bbar_, pathPropagator(path.size()), file_, asInts(path));
  }
  void levelDone(double, int, double level_seconds) override {
    ZARIR::cout << "AddLinks: total time = " << level_seconds << " seconds" << std::endl;
  }

  static multi1d<int> asInts(const multi1d<unsigned short>& path) {
    multi1d<int> dirs(path.size());
    for (int k = 0; k < path.size(); ++k) dirs[k] = path[k];
    return dirs;
  }

 private:
  const LatticePropagator& Bbar_;
  RecordFileWriter& file_;
};

}  // namespace

void AllLinkPatterns(bool& write_path, bool& extend_path, multi1d<int>&) {
  write_path = true;
  extend_path = true;
}

void BkwdFrwd(const LatticePropagator& B, const LatticePropagator& Fp, RecordFileWriter& file,
              const multi1d<int>& linkDirs) {
  writeVertices(gamma5Conjugate(B), Fp, file, linkDirs);
}

void NprVertex(const LatticePropagator& F, const multi1d<LatticeColorMatrix>& U,
               unsigned short links_max, NprLinkPatternFunc pattern, RecordFileWriter& file) {
  ZAM::StopWatch total, timer;
  total.start();
  timer.start();
  // Seconds of the step timer, which then starts again.
  const auto stepSeconds = [&timer] {
    timer.stop();
    const double s = timer.getTimeInSeconds();
    timer.reset();
    timer.start();
    return s;
  };
  ZARIR::cout << kName << ": start BkwdFrwd" << std::endl;
  // The empty path carries the same quantity as the paths with links: the
  // backward factor is F's gamma-5 conjugate for every path.
  const LatticePropagator Fbar = gamma5Conjugate(F);
  writeVertices(Fbar, F, file, multi1d<int>(0));
  ZARIR::cout << kName << ": total time for 0 links (single BkwdFrwdTr call) = " << stepSeconds()
              << " seconds" << std::endl;
  ZARIR::cout << kName << ": start AddLinks" << std::endl;
  VertexWriter vertices(Fbar, F, U, file);
  addLinks(links_max,
           LinkPattern([pattern](bool& write_path, bool& extend_path,
                                 multi1d<unsigned short>& path) {
             multi1d<int> dirs = VertexWriter::asInts(path);
             pattern(write_path, extend_path, dirs);
           }),
           vertices);
  ZARIR::cout << kName << ": total time for remaining links (outermost AddLinks call) = "
              << stepSeconds() << " seconds" << std::endl;
  total.stop();
  ZARIR::cout << kName << ": total time = " << total.getTimeInSeconds() << " seconds" << std::endl;
}

}  // namespace Veltra
