// Fatal paths of the propagator measurements, one per mode, on a 4^3 x 8
// lattice with a unit gauge field stored as "gauge"; each mode that must
// end the job prints its message and aborts, so "probe done" on the
// standard output means it did not.
//   prop_meas_probe --MODE
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "io/vorn_qprop_io.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "probe_test_util.h"
#include "prop_meas_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using namespace Veltra;
using namespace propmeastest;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// Makes the measurements of the entries (as the main program does) and
// runs them in order.
void run(const std::string& entries) {
  // The wrapper element supplies the root that the path "/InlineMeasurements" below needs, so
  // entries can be any number of elem elements joined together.
  std::istringstream is("<InlineMeasurements>" + entries + "</InlineMeasurements>");
  ZAM::XMLReader r(is);
  ZAM::multi1d<Handle<AbsInlineMeasurement>> list;
  // The whole list is built here before any measurement runs. An error raised while an entry is
  // being read therefore comes before an earlier entry has stored its result.
  ZAM::read(r, "/InlineMeasurements", list);
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  // Order matters: a later entry finds its input by the id under which an earlier one stored it,
  // as solve does with the result of makeSrc. The 0 is the update number.
  for (int k = 0; k < list.size(); ++k) (*list[k])(0, out);
  ZAM::pop(out);
}

// The scalar becomes the unit matrix in spin and colour on every site, a known value that
// --read-self can compare against without any stored reference.
ZAM::LatticePropagator unitProp() {
  ZAM::LatticePropagator q = 1.0;
  return q;
}

std::string makeSrc(const std::string& id) {
  return makeSource("MAKE_SOURCE", pointSource("0 0 0 0"), "gauge", id);
}
// The two ids are independent, so a mode can pass the same one twice to make the output collide
// with its own source.
std::string solve(const std::string& source_id, const std::string& prop_id,
                  const std::string& action = wilsonAction()) {
  return propagator("PROPAGATOR", propParam(action), source_id, prop_id);
}

// The record of a solved propagator whose source header has the j_decay.
std::string propagatorRecord(int j_decay) {
  // j_decay goes into the source header only; the action and the inverter stay the usual ones, so
  // a bad direction is the one odd thing in the record.
  return "<Propagator><ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType>"
         "<obsvP>false</obsvP>" +
         wilsonAction() + cg() + "</ForwardProp><StateInfo/>" + propSourceHeader(j_decay) +
         "</Propagator>";
}

// Writes a small file into the folder `dir` (made if missing).
void touch(const std::string& path) {
  // An ofstream makes no folders, so the parent folder must exist before the call. The temporary
  // closes at the end of the statement, so the file is complete on return. Only the primary node
  // writes.
  if (ZAM::Layout::primaryNode()) std::ofstream(path) << "x\n";
}

// A source whose squared norm overflows: every entry 1e300, as a file
// with a valid checksum may hold.
template <class T>
T hugeField() {
  T f;
  // The random fill gives the entries different values, and the factor below brings them to the
  // order of 1e300. In double precision each entry stays finite, but its square, about 1e600, is
  // past the largest double, about 1.8e308.
  ZAM::random(f);
  f *= ZAM::Real(1e300);
  return f;
}

// Building the table runs no mode: the work, lattice fields included, sits inside the lambdas.
probetest::Modes modes() {
  return {
      {"--prop-huge-source",
       [] {
         // The header is an ordinary one with j_decay 3, the direction of extent 8, so only the
         // size of the field is unusual.
         storeWith("s", hugeField<ZAM::LatticePropagator>(), "<make_source><id>0</id></make_source>",
                   makeSourceRecord(3));
         run(solve("s", "p"));
       }},
      {"--propferm-huge-source",
       [] {
         storeWith("f", hugeField<ZAM::LatticeFermion>(), "<make_source><id>0</id></make_source>",
                   makeSourceRecord(3));
         run(propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "f", "p"));
       }},
      {"--sink-j-decay-input", [] { run(sinkSmear(pointSink(4), "p", "sm")); }},
      {"--sink-j-decay-lowest", [] { run(sinkSmear(pointSink(std::numeric_limits<int>::min()), "p", "sm")); }},
      {"--prop-sinksmear-source",
       [] {
         // The field has the right type; only the root of its record, SinkSmear, is not that of a
         // source.
         storeWith("s", unitProp(), "<sink_smear><id>0</id></sink_smear>",
                   "<SinkSmear><PropSink/></SinkSmear>");
         run(solve("s", "p"));
       }},
      {"--prop-duplicate", [] { run(makeSrc("src") + solve("src", "src")); }},
      {"--prop-unknown-action",
       [] { run(makeSrc("src") + solve("src", "p", wilsonAction("NO_SUCH_ACTION"))); }},
      {"--prop-fermion-source",
       [] {
         // The id "f" exists but holds a fermion, so the lookup meets a wrong type and not a
         // missing name.
         run(makeSource("MAKE_SOURCE_FERM", diluteSource(1), "gauge", "f") + solve("f", "p"));
       }},
      {"--prop-j-decay",
       [] {
         // Directions on this lattice run from 0 to 3, so 7 names none.
         storeWith("s", unitProp(), "<make_source><id>0</id></make_source>", makeSourceRecord(7));
         run(solve("s", "p"));
       }},
      {"--prop-unknown-gauge",
       [] {
         // The entry is spelled out because propagator() takes no gauge id. The source is made
         // with the good id, so only the solver meets "nosuch".
         run(makeSrc("src") + "<elem><Name>PROPAGATOR</Name>" + propParam(wilsonAction()) +
             "<NamedObject><gauge_id>nosuch</gauge_id><source_id>src</source_id><prop_id>p"
             "</prop_id></NamedObject></elem>");
       }},
      {"--propferm-duplicate",
       [] {
         run(makeSource("MAKE_SOURCE_FERM", diluteSource(1), "gauge", "f") +
             propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "f", "f"));
       }},
      {"--propferm-propagator-source",
       [] {
         run(makeSrc("src") + propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "src", "p"));
       }},
      {"--propferm-unknown-action",
       [] {
         run(makeSource("MAKE_SOURCE_FERM", diluteSource(1), "gauge", "f") +
             propagator("PROPAGATOR_FERM", propParam(wilsonAction("NO_SUCH_ACTION")), "f", "p"));
       }},
      {"--sink-j-decay",
       [] {
         // Here the bad direction comes from the stored record, while the sink parameters keep
         // their default.
         storeWith("p", unitProp(), "<propagator><id>0</id></propagator>", propagatorRecord(9));
         run(sinkSmear(pointSink(), "p", "sm"));
       }},
      {"--sink-duplicate",
       [] {
         storeWith("p", unitProp(), "<propagator><id>0</id></propagator>", propagatorRecord(3));
         run(sinkSmear(pointSink(), "p", "p"));
       }},
      {"--sink-sequential",
       [] {
         storeWith("p", unitProp(), "<propagator><id>0</id></propagator>",
                   "<SequentialProp><SeqProp/></SequentialProp>");
         run(sinkSmear(pointSink(), "p", "sm"));
       }},
      {"--sink-unknown-key",
       [] {
         storeWith("p", unitProp(), "<propagator><id>0</id></propagator>", propagatorRecord(3));
         // POINT_SOURCE is the name of a source, given here where a sink type is expected; the
         // stored propagator and its record are ordinary.
         run(sinkSmear("<Sink><version>2</version><SinkType>POINT_SOURCE</SinkType><j_decay>3"
                       "</j_decay></Sink>",
                       "p", "sm"));
       }},
      {"--makesource-duplicate", [] { run(makeSrc("src") + makeSrc("src")); }},
      {"--makesource-ferm-point",
       [] { run(makeSource("MAKE_SOURCE_FERM", pointSource("0 0 0 0"), "gauge", "f")); }},
      {"--makesource-missing-id",
       [] {
         run("<elem><Name>MAKE_SOURCE</Name><Param><version>6</version>" +
             pointSource("0 0 0 0") + "</Param><NamedObject><gauge_id>gauge</gauge_id>"
             "</NamedObject></elem>");
       }},
      {"--qpropadd-fermion",
       [] {
         // "A" is a proper propagator, which leaves the fermion "f" as the only wrong operand.
         storeWith("A", unitProp(), "<a/>", "<a/>");
         run(makeSource("MAKE_SOURCE_FERM", diluteSource(1), "gauge", "f") +
             qpropAdd("A", "f", "S"));
       }},
      {"--qpropadd-duplicate",
       [] {
         storeWith("A", unitProp(), "<a/>", "<a/>");
         run(qpropAdd("A", "A", "A"));
       }},
      {"--qpropadd-unknown", [] { run(qpropAdd("nosuch", "nosuch", "S")); }},
      {"--qpropvorn-version", [] { run(qpropVorn("in", "out", "SINGLEFILE", 2)); }},
      {"--applyferm-version",
       [] { run(applyFermState("<FermState><Name>SIMPLE_FERM_STATE</Name></FermState>", "l", 2)); }},
      {"--applyferm-unknown-state",
       [] { run(applyFermState("<FermState><Name>NO_SUCH_STATE</Name></FermState>", "l")); }},
      // The temporary name is taken (a folder with a file in it), so the
      // write over the input fails: the input must survive it.
      {"--qpropvorn-onto-input-fails",
       [] {
         ZAM::XMLBufferWriter fx, rx;
         fx.writeXML("<kept/>");
         rx.writeXML("<Propagator/>");
         // This file is both input and output of the measurement below. Its file XML and unit
         // field are what --read-self looks for afterwards.
         writeQprop(fx, rx, unitProp(), "qv_self.lime", ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
         // The folder must exist before touch puts a file in it. The result is ignored, so a
         // folder left by an earlier run does no harm.
         if (ZAM::Layout::primaryNode()) ::mkdir("qv_self.lime.qpropvorn-tmp", 0755);
         // A folder with a file in it can be neither opened for writing as a file nor replaced by
         // a rename, so the name stays blocked.
         touch("qv_self.lime.qpropvorn-tmp/blocker");
         run(qpropVorn("qv_self.lime", "qv_self.lime", "SINGLEFILE"));
       }},
      // After that failure: the input reads back as it was written.
      {"--read-self",
       [] {
         // This mode stores nothing itself: it needs the file left in the same working directory
         // by a run of --qpropvorn-onto-input-fails.
         ZAM::XMLReader fx, rx;
         ZAM::LatticePropagator q;
         readQprop(fx, rx, q, "qv_self.lime", ZAM::ZAM_SERIAL);
         std::ostringstream os;
         fx.printCurrentContext(os);
         // An untouched input gives a squared norm of 0, since the same unit field was written.
         const ZAM::LatticePropagator d = q - unitProp();
         ZARIR::cout << "file xml " << os.str() << "\ndifference " << ZAM::norm2(d) << std::endl;
       }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // modes() is evaluated before runProbeModes is entered, so a lattice field built outside a
  // lambda would come before the lattice extents are handed over.
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8},
      registerWithUnitGauge, modes());
}
