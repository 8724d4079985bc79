// The shared frame of the QQQ and QQBAR measurements (see spin_block_meas.h).
#include "meas/inline/hadron/spin_block_meas.h"

#include "core/named_objmap.h"
#include "init/run_files.h"
#include "io/vorn_record_file.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/hadron/sink_prop_input.h"
#include "util/ferm/diractodr.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace spin_block_meas {

// Carries a block measurement from its output head to its record file. The propagator vector and
// headers filled by fetchBlockProps feed the other steps: blockReference takes one header,
// writeNormGroups reads the propagators, and rotateToDirac overwrites them. Whatever reads the
// vector after the rotation therefore sees the Dirac basis, so the place of that call matters. The
// head fetches the gauge field before it writes anything, so a failed fetch comes ahead of any
// output.
void writeBlockHead(MeasurementRun& run, const std::string& gauge_id, int out_version) {
  run.gaugeField(gauge_id);
  run.writeInput();
  run.writeProgramInfo();
  run.writeInput();
  run.writeConfigInfo();
  run.writeOutputVersion(out_version);
  run.writeObservables();
}

void fetchBlockProps(MeasurementRun& run, const ZAM::multi1d<std::string>& ids,
                     const GuardWords& words, bool announce, std::vector<ZAM::LatticePropagator>& q,
                     ZAM::multi1d<ForwardProp_t>& headers) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  q.resize(ids.size());
  headers.resize(ids.size());
  for (int i = 0; i < ids.size(); ++i) {
    if (announce) ZARIR::cout << run.key() << ": parse id = " << ids[i] << std::endl;
    // Lookup, copy and header read share one guard, so a missing object, a wrong type or an
    // unreadable header ends the job with the same words. The copy lets rotateToDirac change q[i]
    // without touching the stored propagator.
    run.guarded(words, [&] {
      q[i] = map.getData<ZAM::LatticePropagator>(ids[i]);
      ZAM::XMLReader file_xml, record_xml;
      map.get(ids[i]).getFileXML(file_xml);
      map.get(ids[i]).getRecordXML(record_xml);
      read(record_xml, "/SinkSmear", headers[i]);
    });
    if (announce) ZARIR::cout << run.key() << ": object successfully parsed" << std::endl;
  }
}

BlockReference blockReference(const std::string& key, const std::string& id,
                              const ForwardProp_t& header, const ZAM::multi1d<int>& bc) {
  // Only the three fields set here describe the propagator; wrapping them in a container lets
  // referenceOf apply its own checks and messages.
  SinkPropContainer_t s;
  s.forward_header = header;
  s.prop_id = id;
  s.bc = bc;
  const SinkReference ref = referenceOf(s, key);
  return BlockReference{ref.j_decay, ref.t0, ref.bc_spec};
}

void writeNormGroups(ZAM::XMLWriter& xml, const std::vector<ZAM::LatticePropagator>& q,
                     const SftMom& phases) {
  for (size_t i = 0; i < q.size(); ++i) {
    ZAM::push(xml, "SinkSmearedProp_correlator");
    ZAM::write(xml, "correlator_num", static_cast<int>(i));
    ZAM::write(xml, "sink_smeared_prop_corr", timeSliceNorms(q[i], phases));
    ZAM::pop(xml);
  }
}

void rotateToDirac(bool asked, bool& flag, std::vector<ZAM::LatticePropagator>& q) {
  if (!asked) return;
  // Set only when the rotation is asked for; otherwise flag keeps the caller's value.
  flag = true;
  const ZAM::SpinMatrix U = DiracToDRMat();
  const ZAM::SpinMatrix Ud = ZAM::adj(U);
  for (ZAM::LatticePropagator& x : q) {
    // Ud acts on the row spin index and U on the column one. Each call rotates again, so a second
    // call would not leave q unchanged.
    const ZAM::LatticePropagator left = Ud * x;
    x = left * U;
  }
}

void writeBlockFile(const std::string& key, const std::string& file, const std::string& file_root,
                    const std::string& record_root,
                    const std::function<void(ZAM::XMLWriter&)>& header,
                    ZAM::XMLBufferWriter& gauge_xml, const ZAM::multi1d<ZAM::Complex>& flat) {
  // Must come before the writer is constructed, since opening the file could already replace one
  // the run has read.
  checkFileToWrite(key, file);
  ZAM::XMLBufferWriter file_xml, record_xml;
  idFileXML(file_xml, file_root);
  ZAM::push(record_xml, record_root);
  header(record_xml);
  ZAM::write(record_xml, "Config_info", gauge_xml);
  ZAM::pop(record_xml);
  // The failure handler goes in with the constructor, so it covers the opening of the file as well
  // as the later record.
  RecordFileWriter to(file_xml, file, ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL, std::string(),
                      RecordFileWriter::endsJob(key, file));
  to.record(record_xml, flat);
  to.close();
}

}  // namespace spin_block_meas
}  // namespace Veltra
