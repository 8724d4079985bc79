// What the eleven named-object measurements share beyond the measurement
// skeleton (meas/inline/inline_measurement.h): their parameter groups, their
// parameter records, shape and constructor written once, the words of their
// guarded steps, and the timing line of their file work.
//
// Parameter groups, declared records (core/param_record.h) of an entry's
// NamedObject or File element; reader failures pass through as std::string:
//  ObjIdType_t      NamedObject: object_id, object_type
//  ObjId_t          NamedObject: object_id
//  ObjFile_t        File: file_name
//  ObjVolfmtFile_t  File: file_name, file_volfmt (by its string: SINGLEFILE,
//                   MULTIFILE, PARTFILE; required: an unregistered string
//                   throws the volume-format reader's text, a missing or
//                   unreadable element ends the job inside it, code 1)
//  ObjSlabFile_t    File: file_name, the optional trunc (false), and when
//                   trunc is given once and true, t_start, t_end and j_decay
//                   (read in this order); otherwise j_decay 3, t_start 0
//                   and t_end the lattice extent along 3 less one (so the
//                   layout must exist). Written back as file_name alone.
//  slabInsideLattice()  the check of an ObjSlabFile_t member (a trunc slab):
//                   j_decay 0..Nd-1, then t_start and t_end 0..extent-1
//                   along j_decay; the first one outside refuses with
//                   "RECORD: caught Exception reading XML: TAG/ELEMENT = V
//                   lies outside LO..HI" (RECORD the record holding the
//                   member, TAG its element), the words a failed read of
//                   the entry prints.
//
// The frame of a measurement, written once
//  NamedObjParams<Self, Obj, File>  the members named_obj (an Obj, the
//      entry's NamedObject) and file (a File, its File) of the parameter
//      record Self, and Self::layout(): namedObjLayout<Self> named
//      Self::kRecord. A record with checks of its own declares its own
//      layout(), which hides this one.
//  NamedObjMeasurement<Self, Params>  the base of the named-object
//      measurement Self (on the skeleton, inline_measurement.h): shape(),
//      namedObjShape of Self::kKey, Self::kGroup and the name of Params'
//      record, and the constructor (xml, path) that reads the entry. Self
//      declares kKey (the key; its Env's name is made from it) and kGroup,
//      inherits the constructor and writes compute.
//  namedObjShape(key, group, record)  the shape of a named-object
//      measurement: output group `group`, no Input block, a read failure
//      printing record, ": caught Exception reading XML: " and the text,
//      and the end "KEY: ran successfully" alone (no time line).
//  namedObjLayout<P>(record)  the layout of a record P with the members
//      named_obj and file (its own or inherited): NamedObject, then File.
//
// The steps of a run
//  announceObject(run, action, announcement, object_id)  the opening of a
//      run on one object: prints the key and `action`, then `announcement`
//      (one or more lines), and writes object_id into the block.
//  writingFile(run, file)  collective, before a writer opens file: refuses
//      (checkFileToWrite, init/run_files.h) a file that is the input, the
//      output, the configuration or a file the run has read.
//  readingFile(file)  notes file as read, so that no later writer of the run
//      replaces it.
//  kNamedObjWords  ": cast error", ": error message: ", the words of the
//      guarded work of every member but VORN_READ_NAMED_OBJECT (which keeps
//      the map-call words, kMapCallWords).
//  ObjTimer  the watch of the timed members: start() and stop() around the
//      file work, then report(completion) prints completion, the seconds
//      and " secs" on ZARIR::cout.
//  timedWork(completion, work)  work() between start and stop, then the
//      report.
#ifndef VELTRA_NAMED_OBJ_FRAME_H
#define VELTRA_NAMED_OBJ_FRAME_H

#include <string>

#include "core/param_record.h"
#include "meas/inline/inline_measurement.h"
#include "zam_timer.h"
#include "zam_vornio.h"

namespace Veltra {

struct ObjIdType_t {
  std::string object_id;
  std::string object_type;
  static const RecordLayout<ObjIdType_t>& layout();
};
VELTRA_RECORD_IO(ObjIdType_t)

struct ObjId_t {
  std::string object_id;
  static const RecordLayout<ObjId_t>& layout();
};
VELTRA_RECORD_IO(ObjId_t)

struct ObjFile_t {
  std::string file_name;
  static const RecordLayout<ObjFile_t>& layout();
};
VELTRA_RECORD_IO(ObjFile_t)

struct ObjVolfmtFile_t {
  std::string file_name;
  ZAM::ZAM_volfmt_t file_volfmt = ZAM::ZAM_SINGLEFILE;
  static const RecordLayout<ObjVolfmtFile_t>& layout();
};
VELTRA_RECORD_IO(ObjVolfmtFile_t)

struct ObjSlabFile_t {
  std::string file_name;
  bool trunc = false;
  int t_start = 0;
  int t_end = 0;
  int j_decay = 3;
  static const RecordLayout<ObjSlabFile_t>& layout();
};
VELTRA_RECORD_IO(ObjSlabFile_t)

checks::Check<ObjSlabFile_t> slabInsideLattice();

template <class P>
RecordLayout<P> namedObjLayout(const char* record) {
  // The member types are named so that members of a base of P convert.
  return RecordLayout<P>(record)
      .template member<decltype(P::named_obj)>("NamedObject", &P::named_obj)
      .template member<decltype(P::file)>("File", &P::file);
}

template <class Self, class Obj, class File>
struct NamedObjParams {
  Obj named_obj;
  File file;
  static const RecordLayout<Self>& layout() {
    static const RecordLayout<Self> l = namedObjLayout<Self>(Self::kRecord);
    return l;
  }
};

MeasurementShape namedObjShape(const std::string& key, const std::string& group,
                               const std::string& record);

template <class Self, class Params>
class NamedObjMeasurement : public InlineMeasurement<Params> {
 public:
  static const MeasurementShape& shape() {
    static const MeasurementShape s =
        namedObjShape(Self::kKey, Self::kGroup, Params::layout().recordName());
    return s;
  }
  NamedObjMeasurement(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement<Params>(shape(), xml, path) {}
};

void announceObject(MeasurementRun& run, const char* action, const std::string& announcement,
                    const std::string& object_id);
void writingFile(MeasurementRun& run, const std::string& file);
void readingFile(const std::string& file);

extern const GuardWords kNamedObjWords;

class ObjTimer {
 public:
  ObjTimer() { swatch_.reset(); }
  void start() { swatch_.start(); }
  void stop() { swatch_.stop(); }
  void report(const char* completion) const;

 private:
  ZAM::StopWatch swatch_;
};

template <class Work>
void timedWork(const char* completion, Work&& work) {
  ObjTimer timer;
  timer.start();
  work();
  timer.stop();
  timer.report(completion);
}

}  // namespace Veltra

#endif
