// Fatal paths of the SEQSOURCE measurement, one per mode, on a 4^3 x 8
// lattice with a unit gauge field stored as "gauge" and, where a mode needs
// them, forward propagators stored with records made by hand; each mode
// that must end the job prints its message and aborts, so "probe done" on
// the standard output means it did not.
//   inline_seqsource_probe --MODE
#include <sstream>
#include <string>

#include "core/handle.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/named_gauge_field.h"
#include "probe_test_util.h"
#include "prop_meas_test_util.h"
#include "seqsource_meas_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace Veltra;
using namespace propmeastest;
using seqsourcemeastest::seqSourceEntry;

// The enclosing run element gives the output a single root for whatever the measurements write.
// When a measurement ends the job, the closing pop is not reached.
void run(const std::string& entries) {
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  runEntries(entries, out);
  ZAM::pop(out);
}

// A forward propagator stored under id whose source sits at t_srce and
// whose source header has the j_decay.
void storeForward(const std::string& id, const std::string& t_srce = "0 0 0 0", int j_decay = 3) {
  // The element is built once and used twice in the record, inside Source and beside it in
  // PropSource, so the two places cannot disagree. A mode asking for 6 gets 6 in both.
  const std::string j = "<j_decay>" + std::to_string(j_decay) + "</j_decay>";
  const std::string record =
      "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType>"
      "<obsvP>false</obsvP>" +
      wilsonAction() + cg() +
      "</ForwardProp><StateInfo/><PropSource><version>6</version><Source><version>2</version>"
      "<SourceType>POINT_SOURCE</SourceType>" +
      j + "<t_source>0</t_source><t_srce>" + t_srce + "</t_srce></Source>" + j +
      "<t_source>0</t_source></PropSource></Propagator>";
  // No solve takes place: the field is simply 1.0, and the record alone describes it as a
  // point-source propagator. t_source stays 0 in that record whatever t_srce is.
  ZAM::LatticePropagator q = 1.0;
  storeWith(id, q, "<propagator><id>0</id></propagator>", record);
}

// A propagator list with the single id p. Modes that use it store p first, except --unknown-prop,
// which omits that step on purpose.
const std::string kOne = "<elem>p</elem>";

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8},
      [] {
        // The set-up registers the measurements and stores the links under "gauge", the id that
        // --missing-ids names in its handwritten entry, so no mode has to store them itself.
        InlineAggregateEnv::registerAll();
        ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
        for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
        ZAM::XMLBufferWriter rec;
        rec.writeXML("<unit/>");
        storeGaugeField("gauge", u, rec);
      },
      {
          {"--no-props", [] { run(seqSourceEntry("PION", 2, pointSink(), "")); }},
          {"--t-sink-8",
           [] {
             // The time extent is 8, so valid slices are 0 to 7 and 8 is the first one past the
             // end. p is stored so that the sink slice is what gets refused.
             storeForward("p");
             run(seqSourceEntry("PION", 8, pointSink(), kOne));
           }},
          {"--t-sink-minus-1",
           [] {
             // The other edge of the same range: -1 lies just before slice 0.
             storeForward("p");
             run(seqSourceEntry("PION", -1, pointSink(), kOne));
           }},
          {"--unknown-prop", [] { run(seqSourceEntry("PION", 2, pointSink(), kOne)); }},
          {"--sink-smeared-prop",
           [] {
             ZAM::LatticePropagator q = 1.0;
             // The id is found and holds a propagator, but its record is rooted at SinkSmear
             // instead of Propagator.
             storeWith("p", q, "<sink_smear><id>0</id></sink_smear>",
                       "<SinkSmear><PropSink/><ForwardProp/><PropSource/></SinkSmear>");
             run(seqSourceEntry("PION", 2, pointSink(), kOne));
           }},
          {"--header-j-decay",
           [] {
             // Directions run from 0 to 3, so 6 is no direction of the lattice. The bad value
             // comes from the stored header.
             storeForward("p", "0 0 0 0", 6);
             run(seqSourceEntry("PION", 2, pointSink(), kOne));
           }},
          {"--unknown-kind",
           [] {
             storeForward("p");
             run(seqSourceEntry("NO_SUCH_KIND", 2, pointSink(), kOne));
           }},
          {"--unknown-sink",
           [] {
             storeForward("p");
             // The Sink group is complete, but its type is the name of a source.
             run(seqSourceEntry("PION", 2,
                                "<Sink><version>2</version><SinkType>POINT_SOURCE</SinkType>"
                                "<j_decay>3</j_decay></Sink>",
                                kOne));
           }},
          {"--nucleon-one-prop",
           [] {
             storeForward("p");
             // One propagator is listed for a nucleon kind; --t-srce-differ uses the same kind
             // with two.
             run(seqSourceEntry("NUCL_U_UNPOL", 2, pointSink(), kOne));
           }},
          {"--t-srce-differ",
           [] {
             storeForward("p");
             // p keeps the default 0 0 0 0, so the two source positions differ only in the time
             // coordinate, 0 against 1.
             storeForward("q", "0 0 0 1");
             run(seqSourceEntry("NUCL_U_UNPOL", 2, pointSink(), "<elem>p</elem><elem>q</elem>"));
           }},
          {"--duplicate",
           [] {
             storeForward("p");
             // The last argument repeats p, an id that storeForward has already put in use.
             run(seqSourceEntry("PION", 2, pointSink(), kOne, "p"));
           }},
          {"--missing-ids",
           [] {
             // Written out by hand because NamedObject must hold gauge_id alone, with neither
             // propagator ids nor an id for the result. The sink slice 0 is within range.
             run("<elem><Name>SEQSOURCE</Name><Param><version>2</version><SeqSource><version>1"
                 "</version><SeqSourceType>PION</SeqSourceType><j_decay>3</j_decay><t_sink>0"
                 "</t_sink><sink_mom>0 0 0</sink_mom></SeqSource></Param><PropSink><version>5"
                 "</version>" +
                 pointSink() +
                 "</PropSink><NamedObject><gauge_id>gauge</gauge_id></NamedObject>"
                 "</elem>");
           }},
      });
}
