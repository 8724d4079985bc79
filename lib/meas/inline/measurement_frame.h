// The frame every inline measurement shares: reading its list entry,
// fetching its named objects, the opening and closing of its output block,
// the separate XML file it may write to, its timing lines and its
// registration. A measurement is then its parameters and its computation.
//
// Reading an entry
//  readFrequency(entry)  collective: the entry's Frequency when exactly one
//      such element exists below the reader's context, else 1.
//  frequencyValue(entry)  the Frequency element itself; a value outside
//      0..2147483647 throws "Invalid value for Frequency. Should be between
//      0 and 2147483647  but is N" (the reader's kind of failure).
//  readEntry(read)  runs read(); a text exception from it prints "Caught
//      Exception reading XML: " and the text (and the reading context,
//      core/param_record.h), and ends the job through ZAM::fatal.
//  readEntry(prefix, read)  the same with prefix before the message (for
//      example "COULOMB_GAUGEFIX: ").
//  readEntry(prefix, words, read)  the same with words in place of "Caught
//      Exception reading XML: ".
//  readVersion(xml, prefix, accepted)  collective: the integer `version`
//      below the reader's context, which must be one of `accepted`;
//      otherwise prints prefix, the number and " unsupported." (and the
//      reading context) and ends the job through ZAM::fatal (prefix is the record's own wording, for example
//      "InlinePlaquetteParams::Param_t: "). Reader failures pass through.
//  unsupportedVersion(prefix, version)  that message and end, for readers
//      that convert between versions themselves.
//  readDirection(xml, element, key)  collective: the integer `element`
//      below the reader's context, which must be a lattice direction 0..3;
//      otherwise prints key, ": ", element, " = ", the value and " is not a
//      direction 0..3" and ends the job through ZAM::fatal. Reader failures
//      pass through.
//  directionCheck(key)  the check (core/param_record.h) of a declared
//      record's direction member in readDirection's words: a value outside
//      0..3 is refused with key, ": ", the tag, " = ", the value and " is not
//      a direction 0..3" (the record's name is not part of the message).
//
// Named objects
//  guardedStep(key, cast_words, text_words, step)  runs step() and gives
//      back what it returns; a text exception prints key, text_words and the
//      text, a std::bad_cast key and cast_words; both end the job with code
//      1. Other exceptions pass through.
//  mapCall(key, step)  guardedStep with ": caught dynamic cast error" and
//      ": map call failed: ", for the steps a measurement guards: fetches
//      from the named-object map and the factory calls made with what they
//      fetched.
//  mapCall(key, wording, step)  the same with wording in place of ": map
//      call failed: " (for example ": caught error: ").
//
// The output block
//  writeOutputVersion(xml, out_version)  the group Output_version holding
//      out_version.
//  inOwnXMLFile(group, xml_file, update_no, xml_out, body)  collective:
//      with an empty xml_file, body(xml_out); otherwise the block in xml_out
//      holds only the group `group` with update_no and xml_file (the name
//      makeXMLFileName gives), and body writes to a new XML file of that
//      name, closed before inOwnXMLFile returns.
//  confirmWritten(xml)  collective: makes sure what was written to xml has
//      reached its file (flushing xml when it is a file writer; a failed
//      write ends the job there), so that no run is called a success whose
//      output was lost.
//  MeasurementTimer  started when made. finish(key, xml, success_line)
//      runs confirmWritten(xml), then prints key, ": total time = ", the
//      seconds and " secs", and key and ": ran successfully" (or
//      success_line when it is not empty) on ZARIR::cout.
//
// The skeleton that measurements are written on, and their registration,
// are in inline_measurement.h.
#ifndef VELTRA_MEASUREMENT_FRAME_H
#define VELTRA_MEASUREMENT_FRAME_H

#include <functional>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/caught_error.h"
#include "core/param_record.h"
#include "meas/inline/abs_inline_measurement.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_timer.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

unsigned long readFrequency(ZAM::XMLReader& entry);
unsigned long frequencyValue(ZAM::XMLReader& entry);

template <class Read>
void readEntry(const std::string& prefix, const std::string& words, Read&& read) {
  try {
    read();
  } catch (const std::string& e) {
    fatalCaughtInContext(prefix, words, e);
  }
}

template <class Read>
void readEntry(const std::string& prefix, Read&& read) {
  readEntry(prefix, "Caught Exception reading XML: ", read);
}

template <class Read>
void readEntry(Read&& read) {
  readEntry(std::string(), read);
}

int readVersion(ZAM::XMLReader& xml, const std::string& prefix, std::initializer_list<int> accepted);
[[noreturn]] void unsupportedVersion(const std::string& prefix, int version);
int readDirection(ZAM::XMLReader& xml, const std::string& element, const std::string& key);
checks::Check<int> directionCheck(const std::string& key);

template <class Step>
auto guardedStep(const std::string& key, const char* cast_words, const char* text_words,
                 Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_cast&) {
    fatalCaught(key, cast_words);
  } catch (const std::string& e) {
    fatalCaught(key, text_words, e);
  }
}

template <class Step>
auto mapCall(const std::string& key, Step&& step) -> decltype(step()) {
  return guardedStep(key, ": caught dynamic cast error", ": map call failed: ",
                     std::forward<Step>(step));
}

template <class Step>
auto mapCall(const std::string& key, const char* wording, Step&& step) -> decltype(step()) {
  return guardedStep(key, ": caught dynamic cast error", wording, std::forward<Step>(step));
}

void writeOutputVersion(ZAM::XMLWriter& xml, int out_version);

void confirmWritten(ZAM::XMLWriter& xml);

namespace frame_detail {
// The head of the block in the main output when a measurement writes its
// own file; returns the file's name.
std::string ownFileHead(const std::string& group, const std::string& xml_file,
                        unsigned long update_no, ZAM::XMLWriter& xml_out);
}  // namespace frame_detail

template <class Body>
void inOwnXMLFile(const std::string& group, const std::string& xml_file, unsigned long update_no,
                  ZAM::XMLWriter& xml_out, Body&& body) {
  if (xml_file.empty()) {
    body(xml_out);
    return;
  }
  ZAM::XMLFileWriter own(frame_detail::ownFileHead(group, xml_file, update_no, xml_out));
  body(own);
  own.close();
}

class MeasurementTimer {
 public:
  MeasurementTimer();
  void finish(const std::string& key, ZAM::XMLWriter& xml,
              const std::string& success_line = std::string());

 private:
  ZAM::StopWatch swatch_;
};

}  // namespace Veltra

#endif
