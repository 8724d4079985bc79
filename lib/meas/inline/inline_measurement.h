// The skeleton every inline measurement is written on. A measurement is a
// class that declares its shape (key, output group, the rules of its frame)
// and its parameter record, and writes only its computation; the skeleton
// reads the entry, applies the xml_file rule, opens and closes the output
// group, guards the named-object lookups and prints the end lines after
// the output is confirmed written.
//
//   class InlineFoo : public InlineMeasurement<InlineFooParams> {
//    public:
//     static const MeasurementShape& shape();
//     InlineFoo(ZAM::XMLReader& xml, const std::string& path)
//         : InlineMeasurement(shape(), xml, path) {}
//    private:
//     void compute(MeasurementRun& run) override;
//   };
//   bool InlineFooEnv::registerAll() { return registerMeasurement<InlineFoo>(name, {...}); }
//
// MeasurementShape (one per measurement, static):
//  key            the factory key, the first word of the measurement's lines
//  group          the output group
//  own_file       whether a non-empty xml_file member of the parameters
//                 takes the block to a file of its own (the main output then
//                 holds group with update_no and xml_file)
//  read_prefix, read_words  a text exception while the entry is read prints
//                 read_prefix, read_words and the text, and ends the job
//                 with code 1
//  frequency      optional (Frequency when exactly one, else 1) or required
//  end            kTimed: "KEY: total time = S secs", "KEY: ran successfully";
//                 kSuccess: the success line alone; kNoEnd: nothing. Both
//                 come after the group is closed and its output confirmed
//                 written (a failed write ends the job before them).
//  success_line   replaces "KEY: ran successfully" when not empty.
//  opening        kOpenFirst: the group opens (with update_no) before
//                 compute runs; kOpenAtFirstWrite: at compute's first call
//                 of xml() or of a head piece, so that what compute does
//                 before (a fetch whose failure passes to the caller or ends
//                 the job) leaves the output as it was. A compute that writes
//                 nothing still gets its group.
//  A shape is declared in one expression: MeasurementShape::of(key, group)
//  and the settings that differ from the defaults, chained: ownFile(),
//  readPrefix(p), readWords(w), requiredFrequency(), ending(e),
//  successLine(s), openAtFirstWrite().
//
// measurementParamsLayout<P>(record)  the layout (named record) of
// parameters made of the groups Param (P::param) and NamedObject
// (P::named_obj), in that order, as most measurements' are; further
// entries (an optional xml_file, cross-member checks) may follow.
//
// Construction (collective): reads the entry at path: the Frequency, then
// the parameter record (a declared record, or any type with a read found by
// name) from the entry's own element, in the reading context "measurement
// KEY" (core/param_record.h): the text errors of the reading and the
// version refusals end with " (measurement KEY)".
//
// operator()(update_no, xml_out) (collective, final): marks the
// measurement as running (MeasurementInProgress, core/measurement_context.h);
// with own_file and a non-empty xml_file, the stub in xml_out and a new
// file for the block; then starts the timer, opens the group and writes update_no (by the
// opening rule), runs compute(run), closes the group and prints the end
// lines.
//
// MeasurementRun, what compute() is given:
//  key(), updateNo(), xml()  the key, the update number, the block's writer
//      (xml() opens the group first when it is not open yet)
//  openGroup()               opens the group and writes update_no, once;
//      later calls do nothing
//  guarded(words, step)      step(); a std::bad_cast prints key and
//      words.cast, a text exception key, words.text and the text; both end
//      the job with code 1 (the one guard of every lookup and factory call)
//  gaugeField(id, guard)     the gauge field stored under id, by reference,
//      its record XML kept for the head (gaugeXML()). Guard::mapCall (the
//      default) ends a failed lookup with "KEY: map call failed: " and the
//      map's text (another kind: "KEY: caught dynamic cast error");
//      Guard::words(w) the same with other words; Guard::passThrough()
//      lets the map's exception reach the program's handler.
//  writeProgramInfo(), writeInput(), writeConfigInfo(), writeOutputVersion(n),
//  writeObservables()        the pieces of the head: ProgramInfo, the
//      parameters as read under Input, the record XML of the fetched gauge
//      field as Config_info, Output_version, its plaquettes as Observables
//  writeHead(n)              the five in that order.
#ifndef VELTRA_INLINE_MEASUREMENT_H
#define VELTRA_INLINE_MEASUREMENT_H

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/param_record.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/measurement_frame.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct MeasurementShape {
  enum Frequency { kOptionalFrequency, kRequiredFrequency };
  enum End { kTimed, kSuccess, kNoEnd };
  enum Opening { kOpenFirst, kOpenAtFirstWrite };

  std::string key;
  std::string group;
  bool own_file = false;
  std::string read_prefix;
  std::string read_words = "Caught Exception reading XML: ";
  Frequency frequency = kOptionalFrequency;
  End end = kTimed;
  std::string success_line;
  Opening opening = kOpenFirst;

  static MeasurementShape of(std::string key, std::string group) {
    MeasurementShape m;
    m.key = std::move(key);
    m.group = std::move(group);
    return m;
  }
  MeasurementShape& ownFile() {
    own_file = true;
    return *this;
  }
  MeasurementShape& readPrefix(std::string prefix) {
    read_prefix = std::move(prefix);
    return *this;
  }
  MeasurementShape& readWords(std::string words) {
    read_words = std::move(words);
    return *this;
  }
  MeasurementShape& requiredFrequency() {
    frequency = kRequiredFrequency;
    return *this;
  }
  MeasurementShape& ending(End e) {
    end = e;
    return *this;
  }
  MeasurementShape& successLine(std::string line) {
    success_line = std::move(line);
    return *this;
  }
  MeasurementShape& openAtFirstWrite() {
    opening = kOpenAtFirstWrite;
    return *this;
  }
};

template <class P>
RecordLayout<P> measurementParamsLayout(const std::string& record) {
  return RecordLayout<P>(record).member("Param", &P::param).member("NamedObject", &P::named_obj);
}

// The words of a guarded step after the key.
struct GuardWords {
  const char* cast;
  const char* text;
};
extern const GuardWords kMapCallWords;  // ": caught dynamic cast error", ": map call failed: "

class MeasurementRun {
 public:
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

  // How a lookup fails: guarded with words, or passed to the caller.
  class Guard {
   public:
    static Guard mapCall() { return Guard(kMapCallWords, true); }
    static Guard words(const GuardWords& w) { return Guard(w, true); }
    static Guard passThrough() { return Guard(kMapCallWords, false); }
    const GuardWords& wordsUsed() const { return words_; }
    bool guards() const { return guards_; }

   private:
    Guard(const GuardWords& w, bool g) : words_(w), guards_(g) {}
    GuardWords words_;
    bool guards_;
  };

  MeasurementRun(const MeasurementShape& shape, unsigned long update_no, ZAM::XMLWriter& xml,
                 std::function<void(ZAM::XMLWriter&)> write_input);

  const std::string& key() const { return shape_.key; }
  unsigned long updateNo() const { return update_no_; }
  ZAM::XMLWriter& xml() {
    openGroup();
    return xml_;
  }
  void openGroup();

  template <class Step>
  auto guarded(const GuardWords& words, Step&& step) -> decltype(step()) {
    return guardedStep(shape_.key, words.cast, words.text, std::forward<Step>(step));
  }

  const GaugeField& gaugeField(const std::string& id, const Guard& guard = Guard::mapCall());
  ZAM::XMLBufferWriter& gaugeXML();

  void writeProgramInfo();
  void writeInput();
  void writeConfigInfo();
  void writeOutputVersion(int out_version);
  void writeObservables();
  void writeHead(int out_version);

 private:
  const GaugeField& fetchedGaugeField() const;

  const MeasurementShape& shape_;
  unsigned long update_no_;
  ZAM::XMLWriter& xml_;
  std::function<void(ZAM::XMLWriter&)> write_input_;
  bool opened_ = false;
  const GaugeField* u_ = nullptr;
  std::unique_ptr<ZAM::XMLBufferWriter> gauge_xml_;
};

namespace skeleton_detail {

// The Frequency of the entry below top, by the shape's rule.
unsigned long readFrequency(ZAM::XMLReader& top, const MeasurementShape& shape);

// The block in xml_out, or in an own file; the end lines.
void run(const MeasurementShape& shape, const std::string* xml_file, unsigned long update_no,
         ZAM::XMLWriter& xml_out, const std::function<void(MeasurementRun&)>& compute,
         const std::function<void(ZAM::XMLWriter&)>& write_input);

template <class P, class = void>
struct HasXMLFile : std::false_type {};
template <class P>
struct HasXMLFile<P, std::void_t<decltype(std::declval<P&>().xml_file)>> : std::true_type {};

}  // namespace skeleton_detail

template <class Params>
class InlineMeasurement : public AbsInlineMeasurement {
 public:
  InlineMeasurement(const MeasurementShape& shape, ZAM::XMLReader& xml, const std::string& path)
      : shape_(shape) {
    const ReadingContext context("measurement " + shape.key);
    readEntry(shape.read_prefix, shape.read_words, [&] {
      ZAM::XMLReader top(xml, path);
      frequency_ = skeleton_detail::readFrequency(top, shape);
      record_detail::readValue(xml, path, params);
    });
  }

  unsigned long getFrequency() const override { return frequency_; }

  void operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) final {
    const std::string* xml_file = nullptr;
    if constexpr (skeleton_detail::HasXMLFile<Params>::value) xml_file = &params.xml_file;
    skeleton_detail::run(
        shape_, xml_file, update_no, xml_out, [this](MeasurementRun& r) { compute(r); },
        [this](ZAM::XMLWriter& x) { record_detail::writeValue(x, "Input", params); });
  }

  const Params& parameters() const { return params; }

 protected:
  virtual void compute(MeasurementRun& run) = 0;

  Params params;

 private:
  const MeasurementShape& shape_;
  unsigned long frequency_ = 1;
};

// Registers M under name once: the prerequisites first (the registerAll of
// what its products need), then name in the measurement factory with a
// creation function making M(xml, path). The AND of all results; later
// calls return true at once.
template <class M>
bool registerMeasurement(const std::string& name,
                         std::initializer_list<bool (*)()> prerequisites = {}) {
  static bool registered = false;
  if (registered) return true;
  bool success = true;
  for (bool (*prerequisite)() : prerequisites) success &= prerequisite();
  success &= TheInlineMeasurementFactory::Instance().registerObject(
      name, [](ZAM::XMLReader& xml, const std::string& path) -> AbsInlineMeasurement* {
        return new M(xml, path);
      });
  registered = true;
  return success;
}

}  // namespace Veltra

#endif
