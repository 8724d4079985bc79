// The hadron sequential-source interface: the source of the backward
// (sequential) propagator of a three-point function, built at the sink
// from forward propagators, and the factory of its kinds.
//
// HadronSeqSource<T>, T = LatticePropagator (the one instance):
//  operator()(u, forward_headers, forward_props) const  the kind's source;
//      the headers and propagators at the same positions. Collective.
//  project(src, t_srce, sink_mom, t_sink, j_decay) const
//      S(x) = delta(x_jdecay, t_sink) exp(+i sum_mu 2 pi p_mu (x_mu -
//      t_srce_mu) / L_mu) gamma5 src(x)^dagger gamma5, mu over the
//      directions other than j_decay in increasing order, p_mu the next
//      entry of sink_mom. src is read only on time slice t_sink, so a kind
//      may fill only that slice (SinkTimeSlice). j_decay outside 0..3 ends
//      the job with "hadSeqSourceProject: j_decay out of bounds" before
//      any field work; sink_mom must hold exactly 3 entries (else the job
//      ends naming its size) and t_srce 4; a t_sink outside the lattice
//      gives the zero propagator.
//  getTSrce(headers) const  hadSeqSourceGetTSrce(headers).
//  getBC(headers) const     hadSeqSourceGetBC(headers).
// hadSeqSourceGetTSrce(headers)  the source coordinate of header 0 (the
//      t_srce of its Source group): Nd entries, each inside the lattice,
//      else the job ends naming the entry; every further header must give
//      the same, else "hadSeqSourceGetTSrce: the t_srce in the forward
//      props are not all equal" ends the job. The header readers' text
//      errors pass through.
// hadSeqSourceGetBC(headers)  the fermion boundary conditions of the
//      action of header 0 (getFermActBoundary), Nd entries, the same in
//      every header, else "hadSeqSourceGetBC: the bc in the forward props
//      are not all equal".
// SinkTimeSlice(j_decay, t_sink)  this node's sites of time slice t_sink
//      along j_decay (none when t_sink lies outside the lattice); j_decay
//      outside 0..3 ends the job as project does. sites() is a subset for
//      whole-field statements; the object must outlive its uses.
// SinkTimeSlice(j_decay, t_first, t_last)  the same for the slices
//      t_first..t_last (none when t_first > t_last).
// registerSeqSourceKinds(registered, {{key, create}, ...})  the
//      registration of a family: the first call (flag false) enters every
//      pair in the order given, sets the flag and returns the AND of the
//      factory's answers; later calls return true and enter nothing.
// TheHadronSeqSourceFactory  key (SeqSourceType) -> creation function
//      (XMLReader&, path of the SeqSource group) returning a new
//      HadronSeqSource<LatticePropagator> that the caller owns; an unknown
//      key prints the factory-miss lines and throws their text.
// Every failure above ends the job through ZAM::fatal (code 1).
#ifndef VELTRA_HADRON_SEQSOURCE_H
#define VELTRA_HADRON_SEQSOURCE_H

#include <initializer_list>
#include <string>

#include "core/objfactory.h"
#include "io/qprop_io.h"
#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"

namespace Veltra {

template <class T>
class HadronSeqSource {
 public:
  virtual ~HadronSeqSource() {}

  virtual T operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       const ZAM::multi1d<ForwardProp_t>& forward_headers,
                       const ZAM::multi1d<T>& forward_props) const = 0;

  virtual T project(const T& src_prop, const ZAM::multi1d<int>& t_srce,
                    const ZAM::multi1d<int>& sink_mom, int t_sink, int j_decay) const;

  virtual ZAM::multi1d<int> getTSrce(const ZAM::multi1d<ForwardProp_t>& forward_headers) const;

  virtual ZAM::multi1d<int> getBC(const ZAM::multi1d<ForwardProp_t>& forward_headers) const;
};

ZAM::multi1d<int> hadSeqSourceGetTSrce(const ZAM::multi1d<ForwardProp_t>& forward_headers);
ZAM::multi1d<int> hadSeqSourceGetBC(const ZAM::multi1d<ForwardProp_t>& forward_headers);

class SinkTimeSlice {
 public:
  SinkTimeSlice(int j_decay, int t_sink);
  SinkTimeSlice(int j_decay, int t_first, int t_last);
  const ZAM::UnorderedSubset& sites() const { return slice[1]; }

 private:
  ZAM::UnorderedSet slice;  // colour 1: the sink time slice, 0: the rest
};

typedef XMLFactory<HadronSeqSource<ZAM::LatticePropagator>> TheHadronSeqSourceFactory;

struct SeqSourceKind {
  const char* key;
  HadronSeqSource<ZAM::LatticePropagator>* (*create)(ZAM::XMLReader&, const std::string&);
};
bool registerSeqSourceKinds(bool& registered, std::initializer_list<SeqSourceKind> kinds);

}  // namespace Veltra

#endif
