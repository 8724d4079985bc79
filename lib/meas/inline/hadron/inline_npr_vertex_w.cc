// The NPR_VERTEX measurement (see inline_npr_vertex_w.h).
#include "meas/inline/hadron/inline_npr_vertex_w.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "init/run_files.h"
#include "io/qprop_io.h"
#include "io/vorn_record_file.h"
#include "meas/hadron/npr_vertex_w.h"
#include "meas/inline/hadron/building_blocks_meas_frame.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/gauge/mesplq.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineNprVertexEnv {
// Computes the vertex functions of one stored propagator and writes them to a record file. The
// layouts carry the entry's XML into the parameter structs and back out for the Input echo and the
// file header, and the shape fixes the names the measurement runs under. The run derives the links
// of the fermion state from the stored gauge field, then loads the propagator with its two
// headers, and opens the record file only once both inputs are there. Parameters, headers and
// configuration XML go into the file's own header, so the file can be read without the main
// output.
const std::string name = "NPR_VERTEX";
bool registerAll() {
  return registerMeasurement<InlineNprVertex>(name, {CreateFermStateEnv::registerAll});
}
}  // namespace InlineNprVertexEnv

// Starts with the null group, the same default the optional FermState reader falls back on, so cfs
// is usable even before an entry is read.
InlineNprVertexParams::Param_t::Param_t() : cfs(CreateFermStateEnv::nullXMLGroup()) {}

// Reading and writing walk the same list, and a null function marks a step with nothing to do in
// that direction. FermState is read second but is read-only there; the last step writes its XML,
// which puts it after links_max on output.
const RecordLayout<InlineNprVertexParams::Param_t>& InlineNprVertexParams::Param_t::layout() {
  using P = Param_t;
  // The version is read first but judged only after the FermState group,
  // so that a group its reader refuses stops the run with that reader's
  // words whatever the version.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineNprVertexParams::Param_t")
          .step([](ZAM::XMLReader& xml, P& p, int) { ZAM::read(xml, "version", p.version); },
                [](ZAM::XMLWriter& xml, const P&) { ZAM::write(xml, "version", 1); })
          .optionalGroup("FermState", &P::cfs, "Name", CreateFermStateEnv::nullXMLGroup)
          .readOnly()
          .step(
              [](ZAM::XMLReader&, P& p, int) {
                // Because other versions stop here, the literal 1 in the write step always agrees
                // with what was read.
                if (p.version != 1)
                  fatalInContext(InlineNprVertexEnv::name, ": input parameter version ",
                                 p.version, " unsupported.");
              },
              nullptr)
          .member("links_max", &P::links_max)
          .check(checks::inRange(0, kNprVertexMaxLinks))
          .step(nullptr, [](ZAM::XMLWriter& xml, const P& p) { xml.writeXML(p.cfs.xml); });
  return l;
}

const RecordLayout<InlineNprVertexParams::NamedObject_t>&
InlineNprVertexParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // Only the strings are taken here. The gauge field and propagator are looked up in compute(), so
  // a wrong id shows up during the run, not while the entry is read.
  static const RecordLayout<N> l = RecordLayout<N>("InlineNprVertexParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_id", &N::prop_id)
                                       .member("file_name", &N::file_name);
  return l;
}

const RecordLayout<InlineNprVertexParams>& InlineNprVertexParams::layout() {
  using P = InlineNprVertexParams;
  static const RecordLayout<P> l =
      measurementParamsLayout<P>("InlineNprVertexParams").optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineNprVertex::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineNprVertexEnv::name, "NprVertex")
                                        .ownFile()
                                        .readPrefix("InlineNprVertexParams: ");
  return s;
}

// The order of the writes to xml is the order of the elements in the output block, so moving a
// step also moves its element.
void InlineNprVertex::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  // The printout indexes four extents, so the code relies on a four-dimensional lattice.
  const ZAM::multi1d<int>& nrow = ZAM::Layout::lattSize();
  ZARIR::cout << " ExampleNprVertex" << std::endl;
  ZARIR::cout << "     volume: " << nrow[0] << " x " << nrow[1] << " x " << nrow[2] << " x "
              << nrow[3] << std::endl;

  run.writeProgramInfo();
  run.writeOutputVersion(2);

  ZARIR::cout << "Attempt to initialize the gauge field" << std::endl;
  const MeasurementRun::GaugeField& stored_u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << "cfs=XX" << params.param.cfs.xml << "XX" << std::endl;
  // U, not stored_u, is used from here on: both the plaquettes and the vertex functions see the
  // links as the fermion state presents them.
  ZAM::multi1d<ZAM::LatticeColorMatrix> U;
  run.guarded(kMapCallWords,
              [&] { U = CreateFermStateEnv::linksOf(params.param.cfs, stored_u); });

  run.writeInput();
  run.writeConfigInfo();
  MesPlq(xml, "Observables", U);

  ZARIR::cout << "Attempt to parse forward propagator" << std::endl;
  ZARIR::cout << "parsing forward propagator " << params.named_obj.prop_id << " ... "
              << std::endl;
  StoredProp F;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  // The lookup and both header reads share one guard, so an unreadable header is reported like a
  // missing propagator. The paths need a record rooted at Propagator; a SequentialProp record does
  // not have them.
  run.guarded(kForwardPropWords, [&] {
    fetchStoredProp(params.named_obj.prop_id, F);
    read(F.record_xml, "/Propagator/ForwardProp", prop_header);
    read(F.record_xml, "/Propagator/PropSource", source_header);
  });
  // One norm per slice along direction 3. With an extent of 32 there, PropCheck gets 32 numbers
  // while the log shows only that of slice 0.
  const ZAM::multi1d<ZAM::Real> norms = timeSliceNorms(F.field, 3);
  ZARIR::cout << "forward propagator check = " << toDouble(norms[0]) << std::endl;
  ZAM::push(xml, "ForwardProp");
  ZAM::write(xml, "PropXML", F.file_xml);
  ZAM::write(xml, "PropRecordXML", F.record_xml);
  ZAM::write(xml, "PropCheck", norms);
  ZAM::pop(xml);
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;

  ZARIR::cout << "calculating building blocks" << std::endl;
  const std::string& file_name = params.named_obj.file_name;
  checkFileToWrite(key, file_name);
  // The header must be complete before the writer is constructed, since the constructor takes it
  // as the file XML.
  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "NprVertex");
  write(file_xml, "Param", params.param);
  write(file_xml, "ForwardProp", prop_header);
  write(file_xml, "PropSource", source_header);
  ZAM::write(file_xml, "Config", run.gaugeXML());
  ZAM::pop(file_xml);
  RecordFileWriter file(file_xml, file_name, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL, std::string(),
                        RecordFileWriter::endsJob(key, file_name));

  ZAM::StopWatch timer;
  timer.start();
  // The cast loses nothing because the layout keeps links_max within 0..65535; 65536 would wrap to
  // 0.
  NprVertex(F.field, U, static_cast<unsigned short>(params.param.links_max), AllLinkPatterns,
            file);
  // Closing before the timer stops includes finishing the file in the printed time.
  file.close();
  timer.stop();
  ZARIR::cout << "finished calculating NprVertex" << "  time= " << timer.getTimeInSeconds()
              << " secs" << std::endl;
}

}  // namespace Veltra
