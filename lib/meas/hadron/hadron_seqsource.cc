// The hadron sequential-source interface: the header queries and the
// projection onto the sink time slice and momentum (see hadron_seqsource.h).
#include "meas/hadron/hadron_seqsource.h"

#include <cmath>
#include <ostream>

#include "core/param_record.h"
#include "core/veltra_constants.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"

namespace Veltra {

using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

// Colour 1 for the sites of the time slices first..last, 0 for the rest.
class SliceWindowFunc : public ZAM::SetFunc {
 public:
  SliceWindowFunc(int dir, int first, int last) : dir(dir), first(first), last(last) {}
  int operator()(const multi1d<int>& coord) const override {
    return coord[dir] >= first && coord[dir] <= last ? 1 : 0;
  }
  int numSubsets() const override { return 2; }

 private:
  int dir, first, last;
};

void requireDecayDirection(int j_decay) {
  // As an unsigned number: negative values are out of bounds too.
  if (static_cast<unsigned>(j_decay) >= static_cast<unsigned>(ZAM::Nd))
    ZAM::fatal("hadSeqSourceProject: j_decay out of bounds");
}

bool sameEntries(const multi1d<int>& a, const multi1d<int>& b) {
  if (a.size() != b.size()) return false;
  for (int k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// The common array `of` gives for every header; `function` and `what`
// word the mismatch.
template <class Of>
multi1d<int> commonOverHeaders(const multi1d<ForwardProp_t>& headers, Of of, const char* function,
                               const char* what) {
  const multi1d<int> first = of(headers[0]);
  for (int i = 1; i < headers.size(); ++i)
    if (!sameEntries(first, of(headers[i])))
      ZAM::fatal(function, ": the ", what, " in the forward props are not all equal");
  return first;
}

LatticePropagator hadSeqSourceProject(const LatticePropagator& src, const multi1d<int>& t_srce,
                                      const multi1d<int>& sink_mom, int t_sink, int j_decay) {
  requireDecayDirection(j_decay);
  checks::require(checks::size(ZAM::Nd - 1), "hadSeqSourceProject", "sink_mom", sink_mom);
  checks::require(checks::size(ZAM::Nd), "hadSeqSourceProject", "t_srce", t_srce);

  const SinkTimeSlice slice(j_decay, t_sink);
  const ZAM::UnorderedSubset& sites = slice.sites();
  const ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> g5;  // from the left
  const ZAM::Gamma g5right(ZAM::Ns * ZAM::Ns - 1);

  LatticePropagator result = ZAM::zero;
  bool moving = false;
  for (int k = 0; k < sink_mom.size(); ++k) moving = moving || sink_mom[k] != 0;
  if (!moving) {
    result[sites] = g5 * adj(src) * g5right;
    return result;
  }

  // exp(+i phi) on the slice only: phi accumulates, direction by direction,
  // the non-zero momentum components.
  const multi1d<int>& L = ZAM::Layout::lattSize();
  ZAM::LatticeComplex phase;
  forSubsetSites(sites, [&](int i) {
    int x[ZAM::Nd];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    double phi = 0;
    for (int mu = 0, k = 0; mu < ZAM::Nd; ++mu) {
      if (mu == j_decay) continue;
      if (sink_mom[k] != 0) phi += double((x[mu] - t_srce[mu]) * sink_mom[k]) * twopi / L[mu];
      ++k;
    }
    phase.elem(i).elem().elem() = ZAM::RComplex<double>(std::cos(phi), std::sin(phi));
  });
  result[sites] = phase * (g5 * adj(src) * g5right);
  return result;
}

}  // namespace

SinkTimeSlice::SinkTimeSlice(int j_decay, int t_sink) : SinkTimeSlice(j_decay, t_sink, t_sink) {}

SinkTimeSlice::SinkTimeSlice(int j_decay, int t_first, int t_last) {
  requireDecayDirection(j_decay);
  slice.make(SliceWindowFunc(j_decay, t_first, t_last));
}

multi1d<int> hadSeqSourceGetTSrce(const multi1d<ForwardProp_t>& forward_headers) {
  const multi1d<int> t_srce = commonOverHeaders(
      forward_headers, [](const ForwardProp_t& h) { return h.source_header.getTSrce(); },
      "hadSeqSourceGetTSrce", "t_srce");
  // The coordinate comes from a stored header: it indexes and offsets by
  // direction, so it must be a site of this lattice.
  checks::require(checks::site(), "hadSeqSourceGetTSrce", "t_srce", t_srce);
  return t_srce;
}

multi1d<int> hadSeqSourceGetBC(const multi1d<ForwardProp_t>& forward_headers) {
  const multi1d<int> bc = commonOverHeaders(
      forward_headers,
      [](const ForwardProp_t& h) { return getFermActBoundary(h.prop_header.fermact); },
      "hadSeqSourceGetBC", "bc");
  checks::require(checks::size(ZAM::Nd), "hadSeqSourceGetBC", "boundary", bc);
  return bc;
}

bool registerSeqSourceKinds(bool& registered, std::initializer_list<SeqSourceKind> kinds) {
  if (registered) return true;
  bool success = true;
  for (const SeqSourceKind& kind : kinds)
    success &= TheHadronSeqSourceFactory::Instance().registerObject(kind.key, kind.create);
  registered = true;
  return success;
}

template <class T>
T HadronSeqSource<T>::project(const T& src_prop, const multi1d<int>& t_srce,
                              const multi1d<int>& sink_mom, int t_sink, int j_decay) const {
  return hadSeqSourceProject(src_prop, t_srce, sink_mom, t_sink, j_decay);
}

template <class T>
multi1d<int> HadronSeqSource<T>::getTSrce(const multi1d<ForwardProp_t>& forward_headers) const {
  return hadSeqSourceGetTSrce(forward_headers);
}

template <class T>
multi1d<int> HadronSeqSource<T>::getBC(const multi1d<ForwardProp_t>& forward_headers) const {
  return hadSeqSourceGetBC(forward_headers);
}

template class HadronSeqSource<LatticePropagator>;

}  // namespace Veltra
