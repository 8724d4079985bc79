// Building blocks (see building_blocks_w.h).
#include "meas/hadron/building_blocks_w.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "init/run_files.h"
#include "meas/hadron/gamma_traces_w.h"
#include "zam_stdio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::LatticePropagator;
using ZAM::multi1d;
using ZAM::multi2d;

namespace {

const char* const kName = "BuildingBlocks";

// Depth-first enumeration of the paths that continue path, which has n links. Each step puts the
// propagator of the candidate at depth n + 1 of the walker, where write and the recursion use it
// before the next candidate replaces it; depth n stays untouched as the common base. previous_sign
// and previous_mu describe the last link of path.
void walk(unsigned short L, const LinkPattern& pattern, LinkPathWalker& walker,
          const multi1d<unsigned short>& path, int previous_sign, int previous_mu) {
  const int n = path.size();
  if (n >= L) return;
  ZAM::StopWatch level_timer;
  level_timer.start();
  multi1d<unsigned short> candidate(n + 1);
  for (int k = 0; k < n; ++k) candidate[k] = path[k];
  ZAM::StopWatch shift_timer;
  double shift_seconds = 0;
  int shift_calls = 0;
  // Forward steps (codes 0..3, sign +1), then backward ones (4..7, sign -1);
  // the step that retraces the previous link is skipped.
  for (int sign : {+1, -1})
    for (int mu = 0; mu < 4; ++mu) {
      // After code 2 (sign +1, mu 2), code 6 is skipped. The outermost call passes sign 0 and mu
      // -1, which match no step, so there are 8 first links and at most 7 after each: L = 2 gives
      // at most 8 + 56 = 64 paths.
      if (previous_sign == -sign && previous_mu == mu) continue;
      const unsigned short code = static_cast<unsigned short>(sign > 0 ? mu : mu + 4);
      candidate[n] = code;
      bool write_path = true, extend_path = true;
      pattern(write_path, extend_path, candidate);
      // A path that is extended but not written still needs its step, since the longer paths start
      // from its propagator; the shift is saved only when both flags are false.
      if (!write_path && !extend_path) continue;
      shift_timer.reset();
      shift_timer.start();
      walker.step(n + 1, code);
      shift_timer.stop();
      shift_seconds += shift_timer.getTimeInSeconds();
      ++shift_calls;
      if (write_path) walker.write(candidate);
      if (extend_path) walk(L, pattern, walker, candidate, sign, mu);
    }
  level_timer.stop();
  // Reported once for each path whose continuations were tried, not once per depth; the last
  // argument includes the time of the deeper calls.
  walker.levelDone(shift_seconds, shift_calls, level_timer.getTimeInSeconds());
}

// Seconds since the watch started, the watch going on.
double lap(ZAM::StopWatch& w) {
  w.stop();
  const double s = w.getTimeInSeconds();
  w.start();
  return s;
}

// The position of slice t in a record.
int recordPosition(int t, int t_src, int nt, bool time_reverse, bool translate) {
  // With nt = 8, t_src = 2 and t = 5, translation gives 3, time reversal gives -1, both together
  // give -3, and neither leaves 5. As % keeps the sign of its left operand, the return line adds
  // nt and takes the remainder again: -1 becomes 7 and -3 becomes 5.
  int p = t;
  if (translate && time_reverse)
    p = t_src - t;
  else if (translate)
    p = t - t_src;
  else if (time_reverse)
    p = 2 * t_src - t;
  return ((p % nt) + nt) % nt;
}

// The run of one call: the files, the counters and the path propagators of
// every level of the enumeration.
class BlockWriter : public PathPropagatorWalker {
 public:
  // Keeps references to B, gammas, phases and canon, so these must outlive the object. The vectors
  // are sized from names and not from nq_, because members are initialised in the order of their
  // declaration and nq_ comes after them.
  BlockWriter(const multi1d<LatticePropagator>& B, const LatticePropagator& F,
              const multi1d<LatticeColorMatrix>& U, const multi1d<int>& gammas,
              const SftMom& phases, const SftMom& canon, const multi2d<std::string>& names,
              int T1, int T2, int t_src, bool time_reverse, bool translate)
      : PathPropagatorWalker(U, F), B_(B), gammas_(gammas), phases_(phases), canon_(canon),
        T1_(T1), T2_(T2), t_src_(t_src), time_reverse_(time_reverse), translate_(translate),
        files_(names.size2() * names.size1()), path_count_(names.size2(), 0),
        mom_count_(names.size2() * names.size1(), 0), nq_(names.size1()) {
    for (int f = 0; f < names.size2(); ++f)
      for (int q = 0; q < nq_; ++q) files_[f * nq_ + q].reset(new ZAM::BinaryWriter(names(f, q)));
    const int nt = phases.numTimeSlices();
    // A record has as many slots as the highest position in T1..T2 needs. Without time reversal,
    // nt = 8, t_src = 2 and the range 2..5 give positions 0..3 and 4 slots when translated;
    // untranslated, the positions are 2..5 and there are 6 slots, the first two zero.
    npos_ = 0;
    for (int t = T1; t <= T2; ++t)
      npos_ = std::max(npos_, recordPosition(t, t_src, nt, time_reverse, translate) + 1);
  }

  void write(const multi1d<unsigned short>& path) override {
    // The path length is the depth at which step left this path's propagator, so write must come
    // before another step at that depth.
    for (int f = 0; f < B_.size(); ++f) bkwdFrwdTr(f, pathPropagator(path.size()), path);
  }

  ZAM::BinaryWriter& file(int f, int q) { return *files_[f * nq_ + q]; }
  int pathCount(int f) const { return path_count_[f]; }
  int momCount(int f, int q) const { return mom_count_[f * nq_ + q]; }

 private:
  void bkwdFrwdTr(int f, const LatticePropagator& FP, const multi1d<unsigned short>& path) {
    ZAM::StopWatch total, io, part;
    total.start();
    double io_s = 0, gfg_s = 0, ip_s = 0, ft_s = 0;
    io.start();
    for (int q = 0; q < nq_; ++q) {
      ZAM::BinaryWriter& w = file(f, q);
      w.write(static_cast<unsigned short>(path.size()));
      for (int k = 0; k < path.size(); ++k) {
        unsigned short code = path[k];
        // Time reversal exchanges the forward and backward steps of direction 3, codes 3 and 7.
        // Only the written code changes; the propagator is that of the path as walked.
        if (time_reverse_ && (code == 3 || code == 7)) code = code == 3 ? 7 : 3;
        w.write(code);
      }
      // Counted inside the loop over the files, so one path adds nq_; BuildingBlocks divides by it
      // again.
      ++path_count_[f];
    }
    io_s += lap(io);
    const int nt = phases_.numTimeSlices();
    const int nk = phases_.numMomenta();
    // The sixteen traces of every momentum and slice in one site pass and
    // one global sum: forming Gamma(i) F_P Gamma(g), the inner product and
    // the projection are fused, so the whole pass counts as the forming
    // time and the other two report 0.
    part.start();
    const std::vector<double> traces =
        projectedGammaTraces(B_[f], FP, gammas_[f], phases_, time_reverse_);
    gfg_s = lap(part);
    std::vector<float> values(2 * npos_);
    for (int i = 0; i < 16; ++i) {
      io.reset();
      io.start();
      for (int k = 0; k < nk; ++k) {
        const multi1d<int> mom = phases_.momentum(k);
        // phases_ and the file columns may order the momenta differently, so the file is found
        // through the canonical index and not through k.
        const int q = canon_.momToNum(mom);
        if (q < 0)
          ZAM::fatal("BkwdFrwdTr", ": internal error: failed to find index of ordered momentum");
        ZAM::BinaryWriter& w = file(f, q);
        for (int c = 0; c < 3; ++c) w.write(static_cast<short>(mom[c]));
        ++mom_count_[f * nq_ + q];
        // The buffer is reused, and slots that no slice of T1..T2 reaches must be written as zero.
        std::fill(values.begin(), values.end(), 0.0f);
        // The traces run over gamma matrix, then momentum, then slice, with real and imaginary
        // part side by side: for nk = 3, nt = 8, i = 1 and k = 2 the row starts at 2 * (3 + 2) * 8
        // = 80.
        const double* row = &traces[2 * (static_cast<size_t>(i) * nk + k) * nt];
        for (int t = T1_; t <= T2_; ++t) {
          const int p = recordPosition(t, t_src_, nt, time_reverse_, translate_);
          values[2 * p] = static_cast<float>(row[2 * t]);
          values[2 * p + 1] = static_cast<float>(row[2 * t + 1]);
        }
        w.writeArray(reinterpret_cast<const char*>(values.data()), sizeof(float), values.size());
      }
      io_s += lap(io);
    }
    ZARIR::cout << "BkwdFrwdTr:  io time = " << io_s << " seconds" << std::endl;
    ZARIR::cout << "BkwdFrwdTr: gfg time = " << gfg_s / 16 << " seconds" << std::endl;
    ZARIR::cout << "BkwdFrwdTr:  ip time = " << ip_s / 16 << " seconds" << std::endl;
    ZARIR::cout << "BkwdFrwdTr:  ft time = " << ft_s / 16 << " seconds" << std::endl;
    ZARIR::cout << "BkwdFrwdTr: total time = " << lap(total) << " seconds" << std::endl;
  }

  const multi1d<LatticePropagator>& B_;
  const multi1d<int>& gammas_;
  const SftMom& phases_;
  const SftMom& canon_;
  int T1_, T2_, t_src_;
  bool time_reverse_, translate_;
  std::vector<std::unique_ptr<ZAM::BinaryWriter>> files_;
  std::vector<int> path_count_;
  std::vector<int> mom_count_;
  int nq_;
  int npos_;
};

// Runs before any file is opened, so a refused argument does not touch files on disk. names is
// indexed by flavour (size2) and then by momentum (size1).
void checkArguments(const multi1d<LatticePropagator>& B, const multi1d<int>& gammas,
                    const multi1d<int>& flavors, int L, const SftMom& phases,
                    const SftMom& canon, const multi2d<std::string>& names, int T1, int T2,
                    int t_src, const multi1d<int>& sink_mom) {
  if (names.size1() != canon.numMomenta())
    ZAM::fatal(kName, ": number of datafile names incompatible with number of momenta");
  if (names.size2() != B.size() || gammas.size() != B.size() || flavors.size() != B.size())
    ZAM::fatal(kName, ": ", B.size(), " backward propagators with ", names.size2(),
               " rows of file names, ", gammas.size(), " gamma insertions and ", flavors.size(),
               " flavours");
  if (L < 0 || L > kBuildingBlocksMaxLinks)
    ZAM::fatal(kName, ": links_max = ", L, " is outside 0..", kBuildingBlocksMaxLinks);
  const int nt = phases.numTimeSlices();
  if (T1 < 0 || T2 < T1 || T2 >= nt)
    ZAM::fatal(kName, ": the time range ", T1, "..", T2, " is not inside the time slices 0..",
               nt - 1);
  if (t_src < 0 || t_src >= nt)
    ZAM::fatal(kName, ": the source time slice ", t_src, " is outside 0..", nt - 1);
  if (sink_mom.size() != 3)
    ZAM::fatal(kName, ": the sink momentum has ", sink_mom.size(), " components, not 3");
  for (int f = 0; f < gammas.size(); ++f)
    if (gammas[f] < 0 || gammas[f] > 15)
      ZAM::fatal(kName, ": gamma insertion ", gammas[f], " is outside 0..15");
  // Two writers on one file would truncate and interleave each other.
  std::set<std::string> seen;
  for (int f = 0; f < names.size2(); ++f)
    for (int q = 0; q < names.size1(); ++q)
      if (!seen.insert(names(f, q)).second)
        ZAM::fatal(kName, ": the file name ", names(f, q), " is given to more than one file");
}

void writeFooter(ZAM::BinaryWriter& w, int flavor, const std::string& name, int gamma,
                 int decay_dir, int T1, int T2, int L, int paths, int moms,
                 const multi1d<int>& sink_mom) {
  typedef unsigned short u16;
  w.write(static_cast<short>(flavor));
  w.write(static_cast<u16>(0));
  // The zero-filled buffer is written whole, so the field takes 64 bytes for any name: a shorter
  // one is padded with zero bytes, a longer one is cut, and from 64 characters on there is no
  // terminator.
  char text[64] = {};
  name.copy(text, sizeof(text));
  w.writeArray(text, 1, sizeof(text));
  w.write(static_cast<short>(gamma));
  for (int mu = 0; mu < 4; ++mu) w.write(static_cast<u16>(ZAM::Layout::lattSize()[mu]));
  w.write(static_cast<short>(decay_dir));
  w.write(static_cast<short>(T1));
  w.write(static_cast<short>(T2));
  w.write(static_cast<u16>(L));
  w.write(static_cast<u16>(paths));
  w.write(static_cast<u16>(moms));
  for (int c = 0; c < 3; ++c) w.write(static_cast<short>(sink_mom[c]));
  // Read before it is written, so the stored value covers neither itself nor the two numbers after
  // it.
  const uint32_t crc = w.getChecksum();
  w.write(static_cast<unsigned int>(crc));
  w.write(static_cast<u16>(0));
  w.write(static_cast<u16>(3));
}

}  // namespace

void LinkPathWalker::levelDone(double step_seconds, int steps, double) {
  ZARIR::cout << "AddLinks: shift time = " << step_seconds << " seconds with shift calls = " << steps
              << std::endl;
}

LatticePropagator linkStep(const multi1d<LatticeColorMatrix>& U, const LatticePropagator& P,
                           unsigned short code) {
  // Codes 0..3 multiply by the adjoint link and then shift, so link and field come from the same
  // neighbouring site; codes 4..7 shift the field first and then multiply by the link of the site
  // itself.
  if (code < 4) return ZAM::shift(adj(U[code]) * P, ZAM::BACKWARD, code);
  return U[code - 4] * ZAM::shift(P, ZAM::FORWARD, code - 4);
}

// The propagator after depth links lives in levels_[depth - 1] and is built from the one at depth
// - 1, which must therefore be current. Paths of equal length reuse the slot, so memory grows with
// the longest path and not with the number of paths.
void PathPropagatorWalker::step(int depth, unsigned short code) {
  while (static_cast<int>(levels_.size()) < depth) levels_.emplace_back();
  levels_[depth - 1] = linkStep(U_, pathPropagator(depth - 1), code);
}

void addLinks(unsigned short L, LinkPatternFunc pattern, LinkPathWalker& walker) {
  addLinks(L, LinkPattern(pattern), walker);
}

void addLinks(unsigned short L, const LinkPattern& pattern, LinkPathWalker& walker) {
  // With L = 0 this returns at once. The path without links is not passed to write here; that is
  // left to the caller.
  walk(L, pattern, walker, multi1d<unsigned short>(0), 0, -1);
}

void BuildingBlocks(const multi1d<LatticePropagator>& B, const LatticePropagator& F,
                    const multi1d<LatticeColorMatrix>& U, const multi1d<int>& GammaInsertions,
                    const multi1d<int>& Flavors, unsigned short MaxNLinks,
                    LinkPatternFunc LinkPattern, const SftMom& Phases,
                    const SftMom& PhasesCanonical, const multi2d<std::string>& names, short T1,
                    short T2, short Tsrc, const std::string& SeqSourceType,
                    const multi1d<int>& SnkMom, short DecayDir, bool TimeReverse,
                    bool Translate) {
  ZAM::StopWatch total, timer;
  total.start();
  timer.start();
  checkArguments(B, GammaInsertions, Flavors, MaxNLinks, Phases, PhasesCanonical, names, T1, T2,
                 Tsrc, SnkMom);
  for (int f = 0; f < names.size2(); ++f)
    for (int q = 0; q < names.size1(); ++q) checkFileToWrite(kName, names(f, q));

  BlockWriter blocks(B, F, U, GammaInsertions, Phases, PhasesCanonical, names, T1, T2, Tsrc,
                     TimeReverse, Translate);
  ZARIR::cout << kName << ": time to open files = " << lap(timer) << " seconds" << std::endl;

  ZARIR::cout << kName << ": start BkwdFrwdTr" << std::endl;
  // The walk begins with one link, so the empty path is written here. This also makes the path
  // count at least 1, which the division for the footer needs.
  blocks.write(multi1d<unsigned short>(0));
  ZARIR::cout << kName << ": total time for 0 links (single BkwdFrwdTr call) = " << lap(timer)
              << " seconds" << std::endl;

  ZARIR::cout << kName << ": start AddLinks" << std::endl;
  addLinks(MaxNLinks, LinkPattern, blocks);
  ZARIR::cout << kName << ": total time for remaining links (outermost AddLinks call) = "
              << lap(timer) << " seconds" << std::endl;

  const int nq = names.size1();
  for (int f = 0; f < names.size2(); ++f)
    for (int q = 0; q < nq; ++q) {
      const int paths = blocks.pathCount(f) / nq;
      ZAM::BinaryWriter& w = blocks.file(f, q);
      // The momentum counter grows by 16 per path, one for each gamma matrix: 65 paths with one
      // momentum in the file give 1040 / (16 * 65) = 1.
      writeFooter(w, Flavors[f], SeqSourceType, GammaInsertions[f], DecayDir, T1, T2, MaxNLinks,
                  paths, blocks.momCount(f, q) / (16 * paths), SnkMom);
      w.close();
    }
  ZARIR::cout << kName << ": time to write footer = " << lap(timer) << " seconds" << std::endl;
  ZARIR::cout << kName << ": total time = " << lap(total) << " seconds" << std::endl;
}

void CVSBuildingBlocks(ZAM::TextWriter& text) {
  text << "CVSBuildingBlocks_hh = " << "veltra building_blocks_w.h 1" << "\n";
  text << "CVSBuildingBlocks_cc = " << "veltra building_blocks_w.cc 1" << "\n";
}

}  // namespace Veltra
