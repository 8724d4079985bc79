// The parameter record of the sequential sources projected at one sink
// slice (see seqsource_sink_params.h).
#include "meas/hadron/seqsource_sink_params.h"

#include "meas/smear/smearing_groups.h"
#include "zam_params.h"

namespace Veltra {

// Sets up a record whose momentum array has its full length, Nd - 1 = 3 zeros, from construction
// on, and describes to the record reader how to fill it; the size check there demands that same
// length.
SeqSourceSinkParams::SeqSourceSinkParams() : sink_mom(ZAM::Nd - 1) {
  for (int k = 0; k < sink_mom.size(); ++k) sink_mom[k] = 0;
}

const RecordLayout<SeqSourceSinkParams>& SeqSourceSinkParams::layout() {
  using P = SeqSourceSinkParams;
  // Built on the first call and shared after that.
  static const RecordLayout<P> l = RecordLayout<P>("Params")
                                       .version(paramsVersions({1}, 1))
                                       .member("j_decay", &P::j_decay)
                                       .member("t_sink", &P::t_sink)
                                       .member("sink_mom", &P::sink_mom)
                                       .check(checks::size(ZAM::Nd - 1));
  return l;
}

}  // namespace Veltra
