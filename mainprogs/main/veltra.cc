// The veltra program: one run of inline measurements on a gauge field.
//
//   veltra [-i input.xml] [-o output.xml] [-l log.xml] [-cwd dir]
//          [data-parallel options: -geom g0 g1 g2 g3, -kiv-geom ..., -V]
//
// The run, on every node in the same order:
//  1. start the data-parallel layer and read the options; register every
//     measurement and print "Linkage = 1";
//  2. read the input file (root veltra: Param with nrow and
//     InlineMeasurements, Cfg, optional RNG/Seed, default seed 11);
//  3. refuse an output file that is the configuration file, open the
//     output file and write veltra/Input (a copy of the input), lay
//     the lattice out, write ProgramInfo, seed the generator and write
//     RNG/Seed;
//  4. start the gauge field (gauge start-up), write Config_info (file_xml,
//     gauge_xml) and the plaquette block Observables;
//  5. create every measurement of the list before running any, store the
//     field as the default gauge field, run each once with update number 0,
//     each inside one elem of InlineObservables, and erase the field again;
//  6. close the output, stop the layer and return 0 from main; the
//     singletons die after that, once message passing has stopped (no
//     destructor communicates).
// Failures end every node through ZAM::fatal with code 1 (code 0 after
// "--help", through ZAM::fatalStatus); an exception escaping the input
// reading or the measurements becomes a fatal line beginning "VELTRA: "
// (an input file that does not parse adds " (input file NAME)"), and the
// exception's own message becomes the cause of the output's Failure
// element (core/caught_error.h).
//
// The input records and these functions are global, as the program's own.
// The records are declared (core/param_record.h), each with a read and a
// write:
//  Params_t        nrow (exactly 4 extents, each at least 1) and the
//      InlineMeasurements element kept as XML text, which its reader
//      prints after "InlineMeasurements are: "; written back as read.
//  Inline_input_t  Param, Cfg and the seed (RNG, 11 when absent); any text
//      exception of its reader, the lookup of its element included, ends
//      the job through ZAM::fatal with "Error reading XML : " and the text.
//  linkageHack()                     registers every measurement; true when
//      every registration succeeded.
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "core/caught_error.h"
#include "core/handle.h"
#include "core/param_record.h"
#include "init/gauge_startup.h"
#include "init/run_files.h"
#include "init/veltra_init.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/default_gauge_field.h"
#include "util/gauge/mesplq.h"
#include "util/info/proginfo.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_random.h"
#include "zam_stdio.h"
#include "zam_timer.h"
#include "zam_types.h"
#include "zam_xmlio.h"

using ZAM::XMLReader;
using ZAM::multi1d;

struct Params_t {
  multi1d<int> nrow;
  std::string inline_measurement_xml;
  static const Veltra::RecordLayout<Params_t>& layout();
};
VELTRA_RECORD_IO(Params_t)

struct Inline_input_t {
  Params_t param;
  Veltra::Cfg_t cfg;
  ZAM::Seed rng_seed;
  static const Veltra::RecordLayout<Inline_input_t>& layout();
};
VELTRA_RECORD_IO(Inline_input_t)

namespace {

// The lattice extents: exactly Nd, each at least 1.
Veltra::checks::Check<multi1d<int>> latticeSize() {
  return Veltra::checks::refuse<multi1d<int>>(
      [](const multi1d<int>& nrow) { return nrow.size() != ZAM::Nd; },
      [](const std::string&, const std::string&, const multi1d<int>& nrow) {
        std::ostringstream os;
        os << "nrow has " << nrow.size() << " extents; the lattice needs " << ZAM::Nd;
        return os.str();
      });
}

int firstShortExtent(const multi1d<int>& nrow) {
  for (int mu = 0; mu < nrow.size(); ++mu)
    if (nrow[mu] < 1) return mu;
  return -1;
}

Veltra::checks::Check<multi1d<int>> positiveExtents() {
  return Veltra::checks::refuse<multi1d<int>>(
      [](const multi1d<int>& nrow) { return firstShortExtent(nrow) >= 0; },
      [](const std::string&, const std::string&, const multi1d<int>& nrow) {
        const int mu = firstShortExtent(nrow);
        std::ostringstream os;
        os << "nrow: extent " << nrow[mu] << " in direction " << mu << " is not at least 1";
        return os.str();
      });
}

// The measurement list, kept as the text of its element and printed.
void readMeasurementList(XMLReader& top, Params_t& p, int) {
  XMLReader measurements(top, "InlineMeasurements");
  std::ostringstream inline_os;
  measurements.print(inline_os);
  p.inline_measurement_xml = inline_os.str();

  ZARIR::cout << "InlineMeasurements are: " << std::endl;
  ZARIR::cout << p.inline_measurement_xml << std::endl;
}

void writeMeasurementList(ZAM::XMLWriter& xml, const Params_t& p) {
  xml.writeXML(p.inline_measurement_xml);
}

}  // namespace

const Veltra::RecordLayout<Params_t>& Params_t::layout() {
  static const Veltra::RecordLayout<Params_t> l =
      Veltra::RecordLayout<Params_t>("Params_t")
          .member("nrow", &Params_t::nrow)
          .textCheck(latticeSize())
          .textCheck(positiveExtents())
          .step(readMeasurementList, writeMeasurementList);
  return l;
}

const Veltra::RecordLayout<Inline_input_t>& Inline_input_t::layout() {
  using I = Inline_input_t;
  static const Veltra::RecordLayout<I> l =
      Veltra::RecordLayout<I>("Inline_input_t")
          .guardWhole(Veltra::endOnText("Error reading XML : "))
          .member("Param", &I::param)
          .member("Cfg", &I::cfg)
          .optional("RNG", &I::rng_seed, 11);
  return l;
}

bool linkageHack() { return Veltra::InlineAggregateEnv::registerAll(); }

namespace {

// Runs `step`; whatever escapes it ends the run with a line beginning
// "VELTRA: " on the error stream and code 1, a const char* as a text.
// `text_context` goes into the text of a text exception (" reading XML"),
// `generic_context` into that of an exception of no known type.
template <class Step>
void guarded(const char* text_context, const char* generic_context, Step&& step) {
  try {
    step();
  } catch (const std::bad_cast&) {
    Veltra::fatalCaught("VELTRA: caught cast error");
  } catch (const std::string& e) {
    Veltra::fatalCaught("VELTRA: Caught Exception", text_context, ": ", e);
  } catch (const char* e) {
    Veltra::fatalCaught("VELTRA: Caught Exception", text_context, ": ", e != nullptr ? e : "");
  } catch (const std::exception& e) {
    Veltra::fatalCaught("VELTRA: Caught standard library exception: ", e.what());
  } catch (...) {
    Veltra::fatalCaught("VELTRA: caught generic exception", generic_context);
  }
}

// Steps 4 to 6 of the run; the input has been read.
void run(XMLReader& xml_in, Inline_input_t& input) {
  using namespace Veltra;

  // The output would replace the configuration before it is read.
  if (gaugeStartupReadsFile(input.cfg.cfg_type)) {
    if (sameFile(getXMLOutputFileName(), input.cfg.cfg_file))
      ZAM::fatal("Error: output file ", getXMLOutputFileName(), " is the configuration file ",
                 input.cfg.cfg_file);
    noteFileRead(input.cfg.cfg_file, "the configuration file");
  }

  ZAM::XMLFileWriter& xml_out = getXMLOutputInstance();
  ZAM::push(xml_out, "veltra");
  ZAM::write(xml_out, "Input", xml_in);

  ZAM::Layout::setLattSize(input.param.nrow);
  ZAM::Layout::create();

  proginfo(xml_out);

  ZAM::RNG::setrn(input.rng_seed);
  ZAM::write(xml_out, "RNG", input.rng_seed);

  ZAM::StopWatch swatch;
  swatch.reset();
  multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  XMLReader gauge_file_xml, gauge_xml;

  ZARIR::cout << "Attempt to read gauge field" << std::endl;
  swatch.start();
  gaugeStartup(gauge_file_xml, gauge_xml, u, input.cfg);
  swatch.stop();
  ZARIR::cout << "Gauge field successfully read: time= " << swatch.getTimeInSeconds() << " secs"
              << std::endl;

  ZAM::XMLBufferWriter config_xml;
  config_xml << gauge_xml;
  ZAM::push(xml_out, "Config_info");
  ZAM::write(xml_out, "file_xml", gauge_file_xml);
  ZAM::write(xml_out, "gauge_xml", gauge_xml);
  ZAM::pop(xml_out);

  MesPlq(xml_out, "Observables", u);

  // Guarded region B: creation and runs of the measurements.
  guarded("", " during measurement", [&] {
    std::istringstream list_is(input.param.inline_measurement_xml);
    XMLReader list_xml(list_is);
    multi1d<Handle<AbsInlineMeasurement>> the_meas;
    read(list_xml, "/InlineMeasurements", the_meas);

    ZARIR::cout << "There are " << the_meas.size() << " measurements " << std::endl;

    InlineDefaultGaugeField::reset();
    InlineDefaultGaugeField::set(u, config_xml);

    ZAM::push(xml_out, "InlineObservables");
    ZARIR::cout << "Doing " << the_meas.size() << " measurements" << std::endl;
    for (int m = 0; m < the_meas.size(); ++m) {
      // Every measurement runs once, whatever frequency it asks for.
      (void)the_meas[m]->getFrequency();
      ZAM::push(xml_out, "elem");
      (*the_meas[m])(0, xml_out);
      ZAM::pop(xml_out);
    }
    ZAM::pop(xml_out);

    InlineDefaultGaugeField::reset();
  });

  ZAM::pop(xml_out);
}

}  // namespace

int main(int argc, char** argv) {
  Veltra::initialize(&argc, &argv);

  ZARIR::cout << "Linkage = " << linkageHack() << std::endl;

  XMLReader xml_in;
  Inline_input_t input;

  // Guarded region A: opening and reading the input file.
  guarded(" reading XML", " reading XML", [&] {
    const std::string name = Veltra::getXMLInputFileName();
    try {
      xml_in.open(name);
    } catch (const std::string& e) {
      throw e + " (input file " + name + ")";
    }
    read(xml_in, "/veltra", input);
  });

  // What escapes the unguarded steps (layout, output head, gauge start-up)
  // ends the run the same way.
  guarded("", "", [&] { run(xml_in, input); });

  Veltra::finalize();
  return 0;
}
