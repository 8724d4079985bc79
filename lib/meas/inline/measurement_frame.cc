// The shared frame of the inline measurements (see measurement_frame.h).
#include "meas/inline/measurement_frame.h"

#include <climits>
#include <ostream>
#include <string>

#include "meas/inline/make_xml_file.h"
#include "zam_params.h"
#include "zam_stdio.h"

namespace Veltra {

unsigned long frequencyValue(ZAM::XMLReader& entry) {
  // Read signed: an unsigned read would take -1 for the largest count.
  long frequency = 0;
  ZAM::read(entry, "Frequency", frequency);
  // Zero passes, and so does 2147483647; -1 is refused. The thrown value is a std::string, the
  // type readEntry catches to end the job with its message.
  if (frequency < 0 || frequency > INT_MAX)
    throw "Invalid value for Frequency. Should be between 0 and " + std::to_string(INT_MAX) +
        "  but is " + std::to_string(frequency);
  return static_cast<unsigned long>(frequency);
}

// A repeated Frequency counts like a missing one and gives 1, while a single 0 is returned as 0.
unsigned long readFrequency(ZAM::XMLReader& entry) {
  return entry.count("Frequency") == 1 ? frequencyValue(entry) : 1;
}

void unsupportedVersion(const std::string& prefix, int version) {
  ZAM::fatal(withReadingContext(ZAM::fatal_detail::text(prefix, version, " unsupported.")));
}

int readVersion(ZAM::XMLReader& xml, const std::string& prefix,
                std::initializer_list<int> accepted) {
  int version = 0;
  ZAM::read(xml, "version", version);
  for (int v : accepted)
    if (v == version) return version;
  // Does not return, so the function needs no value after this line; unsupportedVersion is
  // declared noreturn in the header for that.
  unsupportedVersion(prefix, version);
}

namespace {

// The refusal of a direction outside 0..3, "" for one inside.
std::string directionRefusal(const std::string& key, const std::string& element, int dir) {
  // The bound is Nd but the message spells out 0..3, so both must change together.
  if (dir >= 0 && dir < ZAM::Nd) return std::string();
  return ZAM::fatal_detail::text(key, ": ", element, " = ", dir, " is not a direction 0..3");
}

}  // namespace

int readDirection(ZAM::XMLReader& xml, const std::string& element, const std::string& key) {
  int dir = 0;
  ZAM::read(xml, element, dir);
  const std::string refusal = directionRefusal(key, element, dir);
  if (!refusal.empty()) ZAM::fatal(refusal);
  return dir;
}

checks::Check<int> directionCheck(const std::string& key) {
  // The key is captured by value because the check outlives this call. It returns the refusal as
  // text instead of ending the job, leaving that to its caller.
  return [key](const std::string&, const std::string& tag, const int& dir) {
    return directionRefusal(key, tag, dir);
  };
}

void writeOutputVersion(ZAM::XMLWriter& xml, int out_version) {
  ZAM::push(xml, "Output_version");
  ZAM::write(xml, "out_version", out_version);
  ZAM::pop(xml);
}

namespace frame_detail {

std::string ownFileHead(const std::string& group, const std::string& xml_file,
                        unsigned long update_no, ZAM::XMLWriter& xml_out) {
  // Comes before the push, so a refused name ends the job before the group is opened in xml_out.
  const std::string name = makeXMLFileName(xml_file, update_no);
  ZAM::push(xml_out, group);
  ZAM::write(xml_out, "update_no", update_no);
  ZAM::write(xml_out, "xml_file", name);
  ZAM::pop(xml_out);
  return name;
}

}  // namespace frame_detail

MeasurementTimer::MeasurementTimer() {
  swatch_.reset();
  swatch_.start();
}

void confirmWritten(ZAM::XMLWriter& xml) {
  // The pointer cast gives null for any other kind of writer, such as a buffer, and then nothing
  // is done.
  if (auto* file = dynamic_cast<ZAM::XMLFileWriter*>(&xml)) file->flush();
}

void MeasurementTimer::finish(const std::string& key, ZAM::XMLWriter& xml,
                              const std::string& success_line) {
  // A write that failed is found here, before the run is called a success.
  confirmWritten(xml);
  // Stopped after the flush, so the printed time includes it.
  swatch_.stop();
  ZARIR::cout << key << ": total time = " << swatch_.getTimeInSeconds() << " secs" << std::endl;
  if (success_line.empty())
    ZARIR::cout << key << ": ran successfully" << std::endl;
  else
    ZARIR::cout << success_line << std::endl;
}

}  // namespace Veltra
