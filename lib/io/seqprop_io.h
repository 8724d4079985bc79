// The header groups of sequential sources and propagators and of the
// meson and baryon contraction blocks, built on the forward-propagator
// headers of qprop_io.h. They are declared records too and follow the rules
// given there (collective; groups at `path`, "." the open group; an
// unsupported version prints "<Name> parameter version <v> unsupported."
// and ends the job through ZAM::fatal).
//
// SeqSource_t         seqsrc (the SeqSource group, key SeqSourceType),
//                     sink_mom (3 entries, 0), t_sink, j_decay (-1): the
//                     last three are copies of the elements of the same
//                     names inside SeqSource.
//   read: versions 1 (seq_src, sink_mom and t_sink directly in the header;
//     rebuilt as version 2 with j_decay 3, printed between "seqsrc_xml = XX"
//     and "XX", and read again) and 2. write: version 2, the SeqSource text.
// VeltraSeqProp_t     quarkSpinType (FULL), invParam, seq_src, sink_mom,
//                     t_sink (-1).
//   read: versions 3 (nonRelSeqProp: true gives UPPER, false FULL) and 4.
//     write: version 4, quarkSpinType, seq_src, InvertParam, t_sink,
//     sink_mom.
// SequentialSource_t  sink_header, seqsource_header, forward_props.
//   read: SeqSourceSinkSmear, SeqSource, ForwardProps (any number of elem).
//   write: version 1 and those groups.
// SequentialProp_t    seqprop_header and the members of SequentialSource_t.
//   read: SeqProp, then as SequentialSource_t; write: version 1, SeqProp,
//     then as SequentialSource_t.
// QQbarMescomp_t      Dirac_basis (true), forward_props (2 entries).
// QQQBarcomp_t        Dirac_basis (true), forward_props (3 entries).
//   read QQbarMescomp_t: Dirac_basis and ForwardProps; QQQBarcomp_t:
//     version 1 (also when absent: Propagator1..3, Dirac_basis false) or 2
//     (as QQbarMescomp_t). Another number of propagators prints
//     "QQbarMescomp: unexpected number of forward_props = <n>" (or
//     "QQQBarcomp: ...") and ends the job through ZAM::fatal.
//   write: version 2, Dirac_basis, ForwardProps.
#ifndef VELTRA_SEQPROP_IO_H
#define VELTRA_SEQPROP_IO_H

#include <string>

#include "io/qprop_io.h"

namespace Veltra {

struct SeqSource_t {
  SeqSource_t();

  GroupXML_t seqsrc;
  ZAM::multi1d<int> sink_mom;
  int t_sink = -1;
  int j_decay = -1;
  static const RecordLayout<SeqSource_t>& layout();
};
VELTRA_RECORD_IO(SeqSource_t)

struct VeltraSeqProp_t {
  QuarkSpinType quarkSpinType = QUARK_SPIN_TYPE_FULL;
  GroupXML_t invParam;
  std::string seq_src;
  ZAM::multi1d<int> sink_mom;
  int t_sink = -1;
  static const RecordLayout<VeltraSeqProp_t>& layout();
};
VELTRA_RECORD_IO(VeltraSeqProp_t)

struct SequentialSource_t {
  PropSinkSmear_t sink_header;
  SeqSource_t seqsource_header;
  ZAM::multi1d<ForwardProp_t> forward_props;
  static const RecordLayout<SequentialSource_t>& layout();
};
VELTRA_RECORD_IO(SequentialSource_t)

struct SequentialProp_t {
  VeltraProp_t seqprop_header;
  PropSinkSmear_t sink_header;
  SeqSource_t seqsource_header;
  ZAM::multi1d<ForwardProp_t> forward_props;
  static const RecordLayout<SequentialProp_t>& layout();
};
VELTRA_RECORD_IO(SequentialProp_t)

struct QQbarMescomp_t {
  QQbarMescomp_t();

  bool Dirac_basis = true;
  ZAM::multi1d<ForwardProp_t> forward_props;
  static const RecordLayout<QQbarMescomp_t>& layout();
};
VELTRA_RECORD_IO(QQbarMescomp_t)

struct QQQBarcomp_t {
  QQQBarcomp_t();

  bool Dirac_basis = true;
  ZAM::multi1d<ForwardProp_t> forward_props;
  static const RecordLayout<QQQBarcomp_t>& layout();
};
VELTRA_RECORD_IO(QQQBarcomp_t)

}  // namespace Veltra

#endif
