// The parameter groups and the run frame of the named-object measurements
// (see named_obj_frame.h).
#include "meas/inline/io/named_obj_frame.h"

#include <ostream>
#include <sstream>

#include "io/enum_io/enum_volfmt_io.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"

namespace Veltra {

void read(ZAM::XMLReader& xml, const std::string& path, ObjIdType_t& group) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "object_id", group.object_id);
  ZAM::read(top, "object_type", group.object_type);
}

void read(ZAM::XMLReader& xml, const std::string& path, ObjId_t& group) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "object_id", group.object_id);
}

void read(ZAM::XMLReader& xml, const std::string& path, ObjFile_t& group) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "file_name", group.file_name);
}

void read(ZAM::XMLReader& xml, const std::string& path, ObjVolfmtFile_t& group) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "file_name", group.file_name);
  read(top, "file_volfmt", group.file_volfmt);
}

namespace {

// Throws unless lo <= value <= hi, naming the element.
void checkRange(const char* element, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return;
  std::ostringstream os;
  os << "File/" << element << " = " << value << " lies outside " << lo << ".." << hi;
  throw os.str();
}

}  // namespace

void read(ZAM::XMLReader& xml, const std::string& path, ObjSlabFile_t& group) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "file_name", group.file_name);
  group.trunc = false;
  group.j_decay = 3;
  group.t_start = 0;
  group.t_end = ZAM::Layout::lattSize()[3] - 1;
  if (top.count("trunc") == 1) ZAM::read(top, "trunc", group.trunc);
  if (group.trunc) {
    ZAM::read(top, "t_start", group.t_start);
    ZAM::read(top, "t_end", group.t_end);
    ZAM::read(top, "j_decay", group.j_decay);
    // The three choose the slices written: checked here, before any run.
    checkRange("j_decay", group.j_decay, 0, ZAM::Nd - 1);
    const int extent = ZAM::Layout::lattSize()[group.j_decay];
    checkRange("t_start", group.t_start, 0, extent - 1);
    checkRange("t_end", group.t_end, 0, extent - 1);
  }
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ObjIdType_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "object_id", group.object_id);
  ZAM::write(xml, "object_type", group.object_type);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ObjId_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "object_id", group.object_id);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ObjFile_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "file_name", group.file_name);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ObjVolfmtFile_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "file_name", group.file_name);
  write(xml, "file_volfmt", group.file_volfmt);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ObjSlabFile_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "file_name", group.file_name);
  ZAM::pop(xml);
}

namespace named_obj_detail {

void openRun(const std::string& name, const NamedObjMeasText& text, unsigned long update_no,
             ZAM::XMLWriter& xml_out, const std::string& announce, const std::string* object_id) {
  ZAM::push(xml_out, text.group);
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << name << text.action << std::endl;
  if (!announce.empty()) ZARIR::cout << announce << std::endl;
  if (object_id != nullptr) ZAM::write(xml_out, "object_id", *object_id);
}

void closeRun(const std::string& name, ZAM::XMLWriter& xml_out) {
  confirmWritten(xml_out);
  ZARIR::cout << name << ": ran successfully" << std::endl;
  ZAM::pop(xml_out);
}

}  // namespace named_obj_detail

void ObjTimer::report(const char* completion) const {
  ZARIR::cout << completion << swatch_.getTimeInSeconds() << " secs" << std::endl;
}

}  // namespace Veltra
