// The parameter record of the sequential sources that are projected onto
// one sink time slice and one sink momentum (the simple meson and the
// baryon kinds).
//
// SeqSourceSinkParams  sink_mom (three zeros), t_sink (-1), j_decay (-1).
//   read: the group at path holds version (1 only, else "Params: parameter
//     version V unsupported." and the end of the job), j_decay, t_sink and
//     sink_mom, all required (a missing one is the reader's text, which
//     passes to the caller). sink_mom must hold exactly 3 entries, one per
//     direction other than j_decay, else the job ends naming its size.
//   write: the group `name` holding version 1, j_decay, t_sink, sink_mom.
#ifndef VELTRA_SEQSOURCE_SINK_PARAMS_H
#define VELTRA_SEQSOURCE_SINK_PARAMS_H

#include "core/param_record.h"
#include "zam_multi.h"

namespace Veltra {

struct SeqSourceSinkParams {
  SeqSourceSinkParams();

  ZAM::multi1d<int> sink_mom;
  int t_sink = -1;
  int j_decay = -1;
  static const RecordLayout<SeqSourceSinkParams>& layout();
};
VELTRA_RECORD_IO(SeqSourceSinkParams)

}  // namespace Veltra

#endif
