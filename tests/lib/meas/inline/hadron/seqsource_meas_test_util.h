// The SEQSOURCE entry of the tests and the probe of the sequential-source
// measurement.
//   seqSourceEntry(kind, t_sink, sink, prop_ids, id)  a SEQSOURCE entry
//       with a SeqSource group of that kind (j_decay 3, sink_mom 0 0 0, the
//       version-1 record of the simple meson and baryon kinds), the Sink
//       group sink, the prop_ids elements as text and the seqsource_id.
#ifndef VELTRA_TESTS_SEQSOURCE_MEAS_TEST_UTIL_H
#define VELTRA_TESTS_SEQSOURCE_MEAS_TEST_UTIL_H

#include <string>

namespace seqsourcemeastest {

inline std::string seqSourceEntry(const std::string& kind, int t_sink, const std::string& sink,
                                  const std::string& prop_ids, const std::string& id = "seqsrc") {
  return "<elem><Name>SEQSOURCE</Name><Param><version>2</version><SeqSource><version>1</version>"
         "<SeqSourceType>" +
         kind + "</SeqSourceType><j_decay>3</j_decay><t_sink>" + std::to_string(t_sink) +
         "</t_sink><sink_mom>0 0 0</sink_mom></SeqSource></Param><PropSink><version>5</version>" +
         sink + "</PropSink><NamedObject><gauge_id>gauge</gauge_id><prop_ids>" + prop_ids +
         "</prop_ids><seqsource_id>" + id + "</seqsource_id></NamedObject></elem>";
}

}  // namespace seqsourcemeastest

#endif
