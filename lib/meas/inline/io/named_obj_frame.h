// What the eleven named-object measurements share beyond the measurement
// skeleton (meas/inline/inline_measurement.h): their parameter groups, the
// shape and words of their frame, and the timing line of their file work.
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
// The frame of a run
//  namedObjShape(key, group, record)  the shape of a named-object
//      measurement: output group `group`, no Input block, a read failure
//      printing record, ": caught Exception reading XML: " and the text,
//      and the end "KEY: ran successfully" alone (no time line).
//  namedObjLayout<P>(record)  the layout of a record P with the members
//      named_obj and file: NamedObject, then File.
//  announceObject(run, action, announcement, object_id)  the opening of a
//      run on one object: prints the key and `action`, then `announcement`
//      (one or more lines), and writes object_id into the block.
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
  return RecordLayout<P>(record).member("NamedObject", &P::named_obj).member("File", &P::file);
}

MeasurementShape namedObjShape(const std::string& key, const std::string& group,
                               const std::string& record);

void announceObject(MeasurementRun& run, const char* action, const std::string& announcement,
                    const std::string& object_id);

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
