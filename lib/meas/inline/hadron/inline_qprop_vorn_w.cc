// The QPROPVORN measurement (see inline_qprop_vorn_w.h).
#include "meas/inline/hadron/inline_qprop_vorn_w.h"

#include <sys/stat.h>

#include <cstdio>
#include <ostream>

#include "core/enum_io/enum_volfmt_io.h"
#include "init/run_files.h"
#include "io/vorn_qprop_io.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQpropVORNEnv {
const std::string name = "QPROPVORN";
bool registerAll() { return registerMeasurement<InlineQpropVORN>(name); }
}  // namespace InlineQpropVORNEnv

const RecordLayout<InlineQpropVORNParams::Param_t>& InlineQpropVORNParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineQpropVORNParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("nrow", &P::nrow);
  return l;
}

namespace {

// The volume format's reader and writer stand beside its enumeration map,
// not in the namespace of ZAM_volfmt_t, where a member would look for them.
void readVolfmt(ZAM::XMLReader& xml, InlineQpropVORNParams::Prop_t& p, int) {
  read(xml, "prop_out_volfmt", p.prop_out_volfmt);
}

void writeVolfmt(ZAM::XMLWriter& xml, const InlineQpropVORNParams::Prop_t& p) {
  write(xml, "prop_out_volfmt", p.prop_out_volfmt);
}

}  // namespace

const RecordLayout<InlineQpropVORNParams::Prop_t>& InlineQpropVORNParams::Prop_t::layout() {
  using P = Prop_t;
  static const RecordLayout<P> l = RecordLayout<P>("InlineQpropVORNParams::Prop_t")
                                       .member("prop_in_file", &P::prop_in_file)
                                       .member("prop_out_file", &P::prop_out_file)
                                       .step(readVolfmt, writeVolfmt);
  return l;
}

const RecordLayout<InlineQpropVORNParams>& InlineQpropVORNParams::layout() {
  using P = InlineQpropVORNParams;
  static const RecordLayout<P> l = RecordLayout<P>("InlineQpropVORNParams")
                                       .member("Param", &P::param)
                                       .member("Prop", &P::prop);
  return l;
}

const MeasurementShape& InlineQpropVORN::shape() {
  static const MeasurementShape s =
      propMeasShape(InlineQpropVORNEnv::name, "qpropvorn", "InlineQpropVORNParams", false,
                    "QpropVORN ran successfully");
  return s;
}

namespace {

// Whether the output name denotes the input: the same text, or the same
// file as the primary node sees it. Collective.
bool namesInput(const std::string& in, const std::string& out) {
  int same = 0;
  if (ZAM::Layout::primaryNode()) {
    struct stat a, b;
    same = in == out || (::stat(in.c_str(), &a) == 0 && ::stat(out.c_str(), &b) == 0 &&
                         a.st_dev == b.st_dev && a.st_ino == b.st_ino);
  }
  ZAM::Internal::broadcast(same);
  return same != 0;
}

// The files this node may hold of a record file written under `path`: the
// single file (primary node) and this node's volume file of several.
std::string ownSingleFile(const std::string& path) { return path; }
std::string ownVolumeFile(const std::string& path) {
  char suffix[32];
  std::snprintf(suffix, sizeof(suffix), ".vol%04d", ZAM::Layout::nodeNumber());
  return path + suffix;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Removes what an earlier run may have left under the temporary name, so
// that only files of this write are renamed. Each node its own files, before
// it writes them.
void clearTemporary(const std::string& tmp) {
  if (ZAM::Layout::primaryNode()) std::remove(ownSingleFile(tmp).c_str());
  std::remove(ownVolumeFile(tmp).c_str());
}

// Renames the files written under tmp to the names under out, each node its
// own. A failed rename on any node ends the job (the primary node names its
// own failure, or the whole file when another node failed). Collective.
void renameWritten(const std::string& tmp, const std::string& out) {
  int failed = 0;
  std::string what;
  auto move = [&](const std::string& from, const std::string& to) {
    if (!exists(from)) return;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      ++failed;
      what = from + " to " + to;
    }
  };
  if (ZAM::Layout::primaryNode()) move(ownSingleFile(tmp), ownSingleFile(out));
  move(ownVolumeFile(tmp), ownVolumeFile(out));
  int total = failed;
  ZAM::Internal::globalSum(total);
  if (total > 0)
    ZAM::fatal(InlineQpropVORNEnv::name, ": could not rename ",
               what.empty() ? tmp + " to " + out : what);
}

}  // namespace

void InlineQpropVORN::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();
  ZARIR::cout << run.key() << ": propagator transformation utility" << std::endl;
  run.writeProgramInfo();
  run.writeInput();

  // The files are settled before anything is read: the input is noted as
  // read, and the output may not replace a file the run needs or another
  // measurement's product (a conversion in place rewrites what it read).
  const std::string& in = params.prop.prop_in_file;
  const std::string& out = params.prop.prop_out_file;
  const bool in_place = namesInput(in, out);
  if (in_place) {
    checkFileToRewrite(run.key(), out);
  } else {
    noteFileRead(in, "a file this run has read");
    checkFileToWrite(run.key(), out);
  }

  ZAM::XMLReader file_xml, record_xml;
  ZAM::LatticePropagator quark_propagator;
  readQprop(file_xml, record_xml, quark_propagator, in, ZAM::ZAM_SERIAL);

  ZAM::push(xml_out, "Trelvo_propagator");
  ZAM::write(xml_out, "File_xml", file_xml);
  ZAM::write(xml_out, "Record_xml", record_xml);
  ZAM::pop(xml_out);

  writeTimeSliceNorms(xml_out, "Prop_correlator", "prop_corr", quark_propagator, 3);

  ZAM::XMLBufferWriter file_out, record_out;
  file_out << file_xml;
  record_out << record_xml;
  if (in_place) {
    const std::string tmp = out + ".qpropvorn-tmp";
    clearTemporary(tmp);
    writeQprop(file_out, record_out, quark_propagator, tmp, params.prop.prop_out_volfmt,
               ZAM::ZAM_SERIAL);
    renameWritten(tmp, out);
  } else {
    writeQprop(file_out, record_out, quark_propagator, out, params.prop.prop_out_volfmt,
               ZAM::ZAM_SERIAL);
  }
}

}  // namespace Veltra
