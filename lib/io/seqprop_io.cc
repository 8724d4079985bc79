// Sequential and contraction header groups (see seqprop_io.h): the
// layouts of the current versions, with the old versions as the records'
// own steps.
#include "io/seqprop_io.h"

#include <ostream>

#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

namespace {

// Version 1 kept seq_src, sink_mom and t_sink in the header itself: rebuilt
// as version 2 with j_decay 3, printed between the "XX" markers and read
// again.
void readSeqSourceVersion1(XMLReader& top, SeqSource_t& param, int) {
  // The old fields are moved into a nested SeqSource group because the version 2 layout looks for
  // sink_mom, t_sink and j_decay inside that group.
  XMLBufferWriter rebuilt;
  ZAM::push(rebuilt, "Param");
  // This must be 2: with 1, readRecord below would choose this same step again and never finish.
  ZAM::write(rebuilt, "version", 2);
  ZAM::push(rebuilt, "SeqSource");
  // This version belongs to the SeqSource group and travels with its text; it does not select the
  // record layout.
  ZAM::write(rebuilt, "version", 1);
  std::string seq_src;
  ZAM::read(top, "seq_src", seq_src);
  ZAM::write(rebuilt, "SeqSourceType", seq_src);
  ZAM::multi1d<int> sink_mom;
  ZAM::read(top, "sink_mom", sink_mom);
  ZAM::write(rebuilt, "sink_mom", sink_mom);
  int t_sink = 0;
  ZAM::read(top, "t_sink", t_sink);
  ZAM::write(rebuilt, "t_sink", t_sink);
  ZAM::write(rebuilt, "j_decay", 3);
  // Both groups, SeqSource then Param, have to be closed before the buffer is parsed as a
  // document.
  ZAM::pop(rebuilt);
  ZAM::pop(rebuilt);
  ZARIR::cout << "seqsrc_xml = XX" << rebuilt.printCurrentContext() << "XX" << std::endl;
  XMLReader reader(rebuilt);
  // The nested read fills the whole record, seqsrc included. The outer read is still at version 1,
  // so the entries marked since(2) do not apply to it.
  readRecord(reader, "/Param", param);
}

// Version 3 said nonRelSeqProp: true is the upper spin components.
void readNonRelSeqProp(XMLReader& top, VeltraSeqProp_t& param, int) {
  bool nonRelSeqProp = false;
  ZAM::read(top, "nonRelSeqProp", nonRelSeqProp);
  // This stands in for the quarkSpinType entry, which applies from version 4; the other entries
  // are common to both versions.
  param.quarkSpinType = nonRelSeqProp ? QUARK_SPIN_TYPE_UPPER : QUARK_SPIN_TYPE_FULL;
}

// Version 1 of the baryon block named its three propagators and never
// used the Dirac basis.
void readNamedPropagators(XMLReader& top, QQQBarcomp_t& param, int) {
  // Set explicitly because the member's default is true.
  param.Dirac_basis = false;
  // The caller's array may have any size on entry, so it is sized before being indexed.
  param.forward_props.resize(3);
  read(top, "Propagator1", param.forward_props[0]);
  read(top, "Propagator2", param.forward_props[1]);
  read(top, "Propagator3", param.forward_props[2]);
}

// A block of n propagators: "<Record>: unexpected number of forward_props = m".
checks::Check<ZAM::multi1d<ForwardProp_t>> propagatorCount(int n) {
  // n is captured by value because the check is kept in a static layout and outlives this call.
  // With n = 3 and two entries read, 2 != 3 holds and the record is refused.
  return checks::refuse<ZAM::multi1d<ForwardProp_t>>(
      [n](const ZAM::multi1d<ForwardProp_t>& props) { return props.size() != n; },
      [](const std::string& record, const std::string&, const ZAM::multi1d<ForwardProp_t>& props) {
        return record + ": unexpected number of forward_props = " + std::to_string(props.size());
      });
}

}  // namespace

// ---- SeqSource_t and VeltraSeqProp_t -----------------------------------------

SeqSource_t::SeqSource_t() : sink_mom(ZAM::Nd - 1) {
  for (int i = 0; i < sink_mom.size(); ++i) sink_mom[i] = 0;
}

// Version 2 keeps the group as text and also copies three values out of it. Those copies are
// readOnly, so changing t_sink, sink_mom or j_decay in the record does not change what is written;
// the text in seqsrc has to change.
const RecordLayout<SeqSource_t>& SeqSource_t::layout() {
  using S = SeqSource_t;
  // Built on the first call and shared afterwards, so the returned reference stays valid. Versions
  // 1 and 2 are accepted, 2 is written.
  static const RecordLayout<S> l =
      RecordLayout<S>("SeqSource")
          .version(Versions{{1, 2}, 2}.refusal("SeqSource parameter version "))
          .step(readSeqSourceVersion1, nullptr)
          .until(1)
          .group("SeqSource", &S::seqsrc, "SeqSourceType")
          .since(2)
          .member("t_sink", &S::t_sink)
          .inside("SeqSource")
          .since(2)
          .readOnly()
          .member("sink_mom", &S::sink_mom)
          .inside("SeqSource")
          .since(2)
          .readOnly()
          .member("j_decay", &S::j_decay)
          .inside("SeqSource")
          .since(2)
          .readOnly();
  return l;
}

const RecordLayout<VeltraSeqProp_t>& VeltraSeqProp_t::layout() {
  using P = VeltraSeqProp_t;
  // The entries are written in the order of this chain. The step has a null writer and adds
  // nothing to the output. Unlike in SeqSource_t, t_sink and sink_mom are ordinary members here,
  // so their current values are written.
  static const RecordLayout<P> l =
      RecordLayout<P>("VeltraSeqProp")
          .version(Versions{{3, 4}, 4}.refusal("VeltraSeqProp parameter version "))
          .member("quarkSpinType", &P::quarkSpinType)
          .since(4)
          .step(readNonRelSeqProp, nullptr)
          .until(3)
          .member("seq_src", &P::seq_src)
          .group("InvertParam", &P::invParam, "invType")
          .member("t_sink", &P::t_sink)
          .member("sink_mom", &P::sink_mom);
  return l;
}

// ---- SequentialSource_t and SequentialProp_t ---------------------------------

const RecordLayout<SequentialSource_t>& SequentialSource_t::layout() {
  using S = SequentialSource_t;
  // The version is a constant: it is written, but no reading step depends on it. No check limits
  // the number of ForwardProps.
  static const RecordLayout<S> l = RecordLayout<S>("SequentialSource")
                                       .constant("version", 1)
                                       .member("SeqSourceSinkSmear", &S::sink_header)
                                       .member("SeqSource", &S::seqsource_header)
                                       .member("ForwardProps", &S::forward_props);
  return l;
}

const RecordLayout<SequentialProp_t>& SequentialProp_t::layout() {
  using S = SequentialProp_t;
  static const RecordLayout<S> l = RecordLayout<S>("SequentialProp")
                                       .constant("version", 1)
                                       .member("SeqProp", &S::seqprop_header)
                                       .member("SeqSourceSinkSmear", &S::sink_header)
                                       .member("SeqSource", &S::seqsource_header)
                                       .member("ForwardProps", &S::forward_props);
  return l;
}

// ---- QQbarMescomp_t and QQQBarcomp_t -----------------------------------------

QQbarMescomp_t::QQbarMescomp_t() : forward_props(2) {}
// A default block thus already has the three entries that the layout's check demands.
QQQBarcomp_t::QQQBarcomp_t() : forward_props(3) {}

const RecordLayout<QQbarMescomp_t>& QQbarMescomp_t::layout() {
  using Q = QQbarMescomp_t;
  // With a single form there is nothing to select by version; the check applies to the
  // ForwardProps entry before it.
  static const RecordLayout<Q> l = RecordLayout<Q>("QQbarMescomp")
                                       .constant("version", 2)
                                       .member("Dirac_basis", &Q::Dirac_basis)
                                       .member("ForwardProps", &Q::forward_props)
                                       .check(propagatorCount(2));
  return l;
}

const RecordLayout<QQQBarcomp_t>& QQQBarcomp_t::layout() {
  using Q = QQQBarcomp_t;
  // A header without a version counts as 1 and takes the Propagator1 to Propagator3 step. Each
  // since(2) covers just the entry before it, so it is repeated; dropping one would make version 1
  // headers look for an element that they do not have.
  static const RecordLayout<Q> l =
      RecordLayout<Q>("QQQBarcomp")
          .version(Versions{{1, 2}, 2}.whenAbsent(1).refusal("QQQBarcomp parameter version "))
          .step(readNamedPropagators, nullptr)
          .until(1)
          .member("Dirac_basis", &Q::Dirac_basis)
          .since(2)
          .member("ForwardProps", &Q::forward_props)
          .since(2)
          .check(propagatorCount(3));
  return l;
}

}  // namespace Veltra
