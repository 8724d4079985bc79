// The skeleton of the inline measurements (see inline_measurement.h).
#include "meas/inline/inline_measurement.h"

#include <memory>
#include <ostream>

#include "core/measurement_context.h"
#include "meas/inline/io/named_gauge_field.h"
#include "util/gauge/mesplq.h"
#include "util/info/proginfo.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

// Runs a measurement's computation inside the frame its shape asks for: run picks the writer, and
// body times the work, opens the group, calls compute and closes the group before the end lines.
// MeasurementRun carries the state that compute shares with the head pieces: whether the group is
// open, and the last fetched gauge field with its record XML. gaugeField must succeed before
// gaugeXML, writeConfigInfo, writeObservables or writeHead, which otherwise end in ZAM::fatal.
const GuardWords kMapCallWords = {": caught dynamic cast error", ": map call failed: "};

// shape and xml are kept by reference and must outlive the run.
MeasurementRun::MeasurementRun(const MeasurementShape& shape, unsigned long update_no,
                               ZAM::XMLWriter& xml,
                               std::function<void(ZAM::XMLWriter&)> write_input)
    : shape_(shape), update_no_(update_no), xml_(xml), write_input_(std::move(write_input)) {}

void MeasurementRun::openGroup() {
  if (opened_) return;
  opened_ = true;
  // Writes through xml_ directly, since xml() itself calls this method.
  ZAM::push(xml_, shape_.group);
  ZAM::write(xml_, "update_no", update_no_);
}

const MeasurementRun::GaugeField& MeasurementRun::gaugeField(const std::string& id,
                                                             const Guard& guard) {
  // A second field replaces the first as the one the head describes.
  gauge_xml_.reset(new ZAM::XMLBufferWriter);
  // The explicit return type keeps the reference; without it the lambda would return a copy, whose
  // address could not serve as u_.
  const auto fetch = [&]() -> const GaugeField& { return namedGaugeField(id, *gauge_xml_); };
  u_ = guard.guards() ? &guarded(guard.wordsUsed(), fetch) : &fetch();
  return *u_;
}

const MeasurementRun::GaugeField& MeasurementRun::fetchedGaugeField() const {
  if (u_ == nullptr) ZAM::fatal(shape_.key, ": the head needs the gauge field, none was fetched");
  return *u_;
}

void MeasurementRun::writeProgramInfo() { proginfo(xml()); }

void MeasurementRun::writeInput() { write_input_(xml()); }

ZAM::XMLBufferWriter& MeasurementRun::gaugeXML() {
  // Called for its check alone: gauge_xml_ is null until the first fetch.
  fetchedGaugeField();
  return *gauge_xml_;
}

void MeasurementRun::writeConfigInfo() { ZAM::write(xml(), "Config_info", gaugeXML()); }

void MeasurementRun::writeOutputVersion(int out_version) {
  // The qualified name is needed because the member of the same name hides the free function.
  Veltra::writeOutputVersion(xml(), out_version);
}

void MeasurementRun::writeObservables() { MesPlq(xml(), "Observables", fetchedGaugeField()); }

void MeasurementRun::writeHead(int out_version) {
  writeProgramInfo();
  writeInput();
  writeConfigInfo();
  writeOutputVersion(out_version);
  writeObservables();
}

namespace skeleton_detail {

unsigned long readFrequency(ZAM::XMLReader& top, const MeasurementShape& shape) {
  if (shape.frequency == MeasurementShape::kOptionalFrequency) return Veltra::readFrequency(top);
  return frequencyValue(top);
}

namespace {

void body(const MeasurementShape& shape, unsigned long update_no, ZAM::XMLWriter& xml,
          const std::function<void(MeasurementRun&)>& compute,
          const std::function<void(ZAM::XMLWriter&)>& write_input) {
  MeasurementTimer timer;
  {
    MeasurementRun run(shape, update_no, xml, write_input);
    if (shape.opening == MeasurementShape::kOpenFirst) run.openGroup();
    compute(run);
    // Does nothing when the group is already open. For a compute that wrote nothing under
    // kOpenAtFirstWrite it opens the group now, since the pop below would otherwise have no
    // matching push.
    run.openGroup();
    ZAM::pop(xml);
  }
  switch (shape.end) {
    case MeasurementShape::kTimed:
      timer.finish(shape.key, xml, shape.success_line);
      break;
    case MeasurementShape::kSuccess:
      confirmWritten(xml);
      if (shape.success_line.empty())
        ZARIR::cout << shape.key << ": ran successfully" << std::endl;
      else
        ZARIR::cout << shape.success_line << std::endl;
      break;
    case MeasurementShape::kNoEnd:
      break;
  }
}

}  // namespace

void run(const MeasurementShape& shape, const std::string* xml_file, unsigned long update_no,
         ZAM::XMLWriter& xml_out, const std::function<void(MeasurementRun&)>& compute,
         const std::function<void(ZAM::XMLWriter&)>& write_input) {
  // Named so that it lives until run returns; an unnamed temporary would be destroyed before the
  // work starts.
  const MeasurementInProgress running(shape.key);
  if (shape.own_file && xml_file != nullptr) {
    // The block goes to the writer handed to the lambda, not to xml_out.
    inOwnXMLFile(shape.group, *xml_file, update_no, xml_out, [&](ZAM::XMLWriter& xml) {
      body(shape, update_no, xml, compute, write_input);
    });
  } else {
    body(shape, update_no, xml_out, compute, write_input);
  }
}

}  // namespace skeleton_detail

}  // namespace Veltra
