// The parameter groups and the frame of the named-object measurements
// (see named_obj_frame.h).
#include "meas/inline/io/named_obj_frame.h"

#include <ostream>
#include <sstream>
#include <vector>

#include "core/enum_io/enum_volfmt_io.h"
#include "init/run_files.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// What a failed read of a named-object entry prints after the record's name.
const char* const kReadWords = "caught Exception reading XML: ";

}  // namespace

const RecordLayout<ObjIdType_t>& ObjIdType_t::layout() {
  static const RecordLayout<ObjIdType_t> l = RecordLayout<ObjIdType_t>("ObjIdType_t")
                                                 .member("object_id", &ObjIdType_t::object_id)
                                                 .check(checks::objectId())
                                                 .member("object_type", &ObjIdType_t::object_type);
  return l;
}

const RecordLayout<ObjId_t>& ObjId_t::layout() {
  static const RecordLayout<ObjId_t> l =
      RecordLayout<ObjId_t>("ObjId_t")
          .member("object_id", &ObjId_t::object_id)
          .check(checks::objectId());
  return l;
}

const RecordLayout<ObjFile_t>& ObjFile_t::layout() {
  static const RecordLayout<ObjFile_t> l =
      RecordLayout<ObjFile_t>("ObjFile_t").member("file_name", &ObjFile_t::file_name);
  return l;
}

const RecordLayout<ObjVolfmtFile_t>& ObjVolfmtFile_t::layout() {
  using F = ObjVolfmtFile_t;
  static const RecordLayout<F> l =
      RecordLayout<F>("ObjVolfmtFile_t")
          .member("file_name", &F::file_name)
          // A step: the volume format's reader and writer are this program's,
          // which a member of a type of the data-parallel layer does not find.
          .step([](ZAM::XMLReader& xml, F& f, int) { read(xml, "file_volfmt", f.file_volfmt); },
                [](ZAM::XMLWriter& xml, const F& f) { write(xml, "file_volfmt", f.file_volfmt); });
  return l;
}

namespace {

// The slab: trunc counts only when given once, and the three slab elements
// are read only when it is true; nothing of it is written back.
void readSlab(ZAM::XMLReader& top, ObjSlabFile_t& slab, int) {
  slab.trunc = false;
  slab.j_decay = 3;
  slab.t_start = 0;
  slab.t_end = ZAM::Layout::lattSize()[3] - 1;
  if (top.count("trunc") == 1) ZAM::read(top, "trunc", slab.trunc);
  if (!slab.trunc) return;
  ZAM::read(top, "t_start", slab.t_start);
  ZAM::read(top, "t_end", slab.t_end);
  ZAM::read(top, "j_decay", slab.j_decay);
}

int lastDirection(const ObjSlabFile_t&) { return ZAM::Nd - 1; }
int lastSlice(const ObjSlabFile_t& slab) { return ZAM::Layout::lattSize()[slab.j_decay] - 1; }

// Refuses a truncated slab whose `element` lies outside 0..last(slab).
checks::Check<ObjSlabFile_t> elementInside(const char* element, int ObjSlabFile_t::*m,
                                           int (*last)(const ObjSlabFile_t&)) {
  return checks::refuse<ObjSlabFile_t>(
      [m, last](const ObjSlabFile_t& slab) {
        return slab.trunc && (slab.*m < 0 || slab.*m > last(slab));
      },
      [element, m, last](const std::string& record, const std::string& tag,
                         const ObjSlabFile_t& slab) {
        std::ostringstream os;
        os << record << ": " << kReadWords << tag << "/" << element << " = " << slab.*m
           << " lies outside 0.." << last(slab);
        return os.str();
      });
}

}  // namespace

const RecordLayout<ObjSlabFile_t>& ObjSlabFile_t::layout() {
  static const RecordLayout<ObjSlabFile_t> l = RecordLayout<ObjSlabFile_t>("ObjSlabFile_t")
                                                   .member("file_name", &ObjSlabFile_t::file_name)
                                                   .step(readSlab, nullptr);
  return l;
}

checks::Check<ObjSlabFile_t> slabInsideLattice() {
  // In this order: the slices are counted along j_decay, so it goes first.
  const std::vector<checks::Check<ObjSlabFile_t>> each = {
      elementInside("j_decay", &ObjSlabFile_t::j_decay, lastDirection),
      elementInside("t_start", &ObjSlabFile_t::t_start, lastSlice),
      elementInside("t_end", &ObjSlabFile_t::t_end, lastSlice)};
  return [each](const std::string& record, const std::string& tag,
                const ObjSlabFile_t& slab) -> std::string {
    for (const auto& check : each) {
      const std::string refusal = check(record, tag, slab);
      if (!refusal.empty()) return refusal;
    }
    return std::string();
  };
}

MeasurementShape namedObjShape(const std::string& key, const std::string& group,
                               const std::string& record) {
  MeasurementShape shape;
  shape.key = key;
  shape.group = group;
  shape.read_prefix = record + ": ";
  shape.read_words = kReadWords;
  shape.end = MeasurementShape::kSuccess;
  return shape;
}

void announceObject(MeasurementRun& run, const char* action, const std::string& announcement,
                    const std::string& object_id) {
  ZARIR::cout << run.key() << action << std::endl;
  ZARIR::cout << announcement << std::endl;
  ZAM::write(run.xml(), "object_id", object_id);
}

void writingFile(MeasurementRun& run, const std::string& file) {
  checkFileToWrite(run.key(), file);
}

void readingFile(const std::string& file) { noteFileRead(file, "a file this run has read"); }

const GuardWords kNamedObjWords = {": cast error", ": error message: "};

void ObjTimer::report(const char* completion) const {
  ZARIR::cout << completion << swatch_.getTimeInSeconds() << " secs" << std::endl;
}

}  // namespace Veltra
