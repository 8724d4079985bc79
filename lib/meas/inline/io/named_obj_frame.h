// What the eleven named-object measurements share: their parameter groups
// and the frame of their runs.
//
// Parameter groups of a list entry (below the entry's element):
//  ObjIdType_t      NamedObject: object_id, object_type
//  ObjId_t          NamedObject: object_id
//  ObjFile_t        File: file_name
//  ObjVolfmtFile_t  File: file_name, file_volfmt (by its string: SINGLEFILE,
//                   MULTIFILE, PARTFILE; required)
//  ObjSlabFile_t    File: file_name, the optional trunc (false), and when
//                   trunc is given once and true, t_start, t_end and j_decay
//                   (read in this order); otherwise j_decay 3, t_start 0
//                   and t_end the lattice extent along 3 less one (so the
//                   layout must exist). j_decay outside 0..3 and slices
//                   outside 0..extent - 1 along it are refused where read,
//                   naming the element and its value. Written back as
//                   file_name alone.
//  NoGroup_t        a member without that group
//  read(xml, path, group)   collective: the group at path; reader failures
//      pass through as std::string (a missing or unreadable file_volfmt
//      ends the job inside the volume-format reader, code 1).
//  write(xml, path, group)  the group at path holding its elements.
//
// NamedObjMeasParams<NamedObject_t, File_t>  the parameter record of one
//  member: frequency, named_obj, file. The default record has frequency 0
//  and empty strings. Made from (xml, path, record_name), collective: the
//  entry's Frequency when it holds exactly one, else 1, then the NamedObject
//  group, then the File group; a text exception ends the job through
//  ZAM::fatal with record_name, ": caught Exception reading XML: " and the
//  text. write(xml, name) writes the NamedObject and File groups inside
//  the group `name` (Frequency is not written).
//
// The frame of a run:
//  NamedObjMeasText  the member's words: output group, action word, the
//      words after the key for a cast error and for a text exception.
//  runNamedObjMeas(name, text, update_no, xml_out, announce, object_id, work)
//      collective: opens the group with update_no; prints name and the
//      action word, then `announce` (one or more lines; nothing when empty);
//      writes object_id into the group unless it is null; runs work(). A
//      std::bad_cast from work ends the job through ZAM::fatal with name and
//      the cast words, a text exception with name, the text words and the
//      text (guardedStep; anything else passes through). Then confirms the output has
//      reached its file, prints name and ": ran successfully" and closes the
//      group.
//  ObjTimer  the watch of the timed members: start() and stop() around the
//      file work, then report(completion) prints completion, the seconds
//      and " secs" on ZARIR::cout.
//  timedWork(completion, work)  work() between start and stop, then the
//      report.
#ifndef VELTRA_NAMED_OBJ_FRAME_H
#define VELTRA_NAMED_OBJ_FRAME_H

#include <string>
#include <utility>

#include "meas/inline/measurement_frame.h"
#include "zam_timer.h"
#include "zam_vornio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct NoGroup_t {};
struct ObjIdType_t {
  std::string object_id;
  std::string object_type;
};
struct ObjId_t {
  std::string object_id;
};
struct ObjFile_t {
  std::string file_name;
};
struct ObjVolfmtFile_t {
  std::string file_name;
  ZAM::ZAM_volfmt_t file_volfmt = ZAM::ZAM_SINGLEFILE;
};
struct ObjSlabFile_t {
  std::string file_name;
  bool trunc = false;
  int t_start = 0;
  int t_end = 0;
  int j_decay = 3;
};

void read(ZAM::XMLReader& xml, const std::string& path, ObjIdType_t& group);
void read(ZAM::XMLReader& xml, const std::string& path, ObjId_t& group);
void read(ZAM::XMLReader& xml, const std::string& path, ObjFile_t& group);
void read(ZAM::XMLReader& xml, const std::string& path, ObjVolfmtFile_t& group);
void read(ZAM::XMLReader& xml, const std::string& path, ObjSlabFile_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path, const ObjIdType_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path, const ObjId_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path, const ObjFile_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path, const ObjVolfmtFile_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path, const ObjSlabFile_t& group);

namespace named_obj_detail {
inline void readGroup(ZAM::XMLReader&, const std::string&, NoGroup_t&) {}
template <class G>
void readGroup(ZAM::XMLReader& xml, const std::string& path, G& group) {
  read(xml, path, group);
}
inline void writeGroup(ZAM::XMLWriter&, const std::string&, const NoGroup_t&) {}
template <class G>
void writeGroup(ZAM::XMLWriter& xml, const std::string& path, const G& group) {
  write(xml, path, group);
}
}  // namespace named_obj_detail

template <class NamedObj, class File>
struct NamedObjMeasParams {
  typedef NamedObj NamedObject_t;
  typedef File File_t;

  unsigned long frequency = 0;
  NamedObject_t named_obj;
  File_t file;

  void write(ZAM::XMLWriter& xml, const std::string& name) const {
    ZAM::push(xml, name);
    named_obj_detail::writeGroup(xml, "NamedObject", named_obj);
    named_obj_detail::writeGroup(xml, "File", file);
    ZAM::pop(xml);
  }

 protected:
  NamedObjMeasParams() {}
  NamedObjMeasParams(ZAM::XMLReader& xml_in, const std::string& path, const char* record_name) {
    try {
      ZAM::XMLReader paramtop(xml_in, path);
      frequency = readFrequency(paramtop);
      named_obj_detail::readGroup(paramtop, "NamedObject", named_obj);
      named_obj_detail::readGroup(paramtop, "File", file);
    } catch (const std::string& e) {
      ZAM::fatal(record_name, ": caught Exception reading XML: ", e);
    }
  }
};

template <class NamedObj, class File>
void write(ZAM::XMLWriter& xml, const std::string& name,
           const NamedObjMeasParams<NamedObj, File>& params) {
  params.write(xml, name);
}

struct NamedObjMeasText {
  const char* group;
  const char* action;
  const char* cast_words;
  const char* text_words;
};

namespace named_obj_detail {
void openRun(const std::string& name, const NamedObjMeasText& text, unsigned long update_no,
             ZAM::XMLWriter& xml_out, const std::string& announce, const std::string* object_id);
void closeRun(const std::string& name, ZAM::XMLWriter& xml_out);
}  // namespace named_obj_detail

template <class Work>
void runNamedObjMeas(const std::string& name, const NamedObjMeasText& text, unsigned long update_no,
                     ZAM::XMLWriter& xml_out, const std::string& announce,
                     const std::string* object_id, Work&& work) {
  named_obj_detail::openRun(name, text, update_no, xml_out, announce, object_id);
  guardedStep(name, text.cast_words, text.text_words, std::forward<Work>(work));
  named_obj_detail::closeRun(name, xml_out);
}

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
