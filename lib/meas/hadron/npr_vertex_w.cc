// The vertex functions of non-perturbative renormalisation (see
// npr_vertex_w.h).
#include "meas/hadron/npr_vertex_w.h"

#include "meas/hadron/building_blocks_w.h"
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

// The sixteen records of one path with the backward factor already formed.
void writeVertices(const LatticePropagator& Bbar, const LatticePropagator& Fp,
                   RecordFileWriter& file, const multi1d<int>& linkDirs) {
  ZAM::StopWatch timer;
  timer.start();
  for (int i = 0; i < 16; ++i) {
    ZAM::XMLBufferWriter record_xml;
    ZAM::push(record_xml, "Vertex");
    ZAM::write(record_xml, "linkDirs", linkDirs);
    ZAM::write(record_xml, "gamma", i);
    ZAM::pop(record_xml);
    const ZAM::Propagator V = ZAM::sum(Bbar * (ZAM::Gamma(i) * Fp));
    file.record(record_xml, V);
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
