// The QPROPVORN measurement (see inline_qprop_vorn_w.h).
#include "meas/inline/hadron/inline_qprop_vorn_w.h"

#include <sys/stat.h>

#include <cstdio>
#include <ostream>

#include "io/enum_io/enum_volfmt_io.h"
#include "io/vorn_qprop_io.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/info/proginfo.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQpropVORNEnv {
namespace {
bool registered = false;
}
const std::string name = "QPROPVORN";
bool registerAll() {
  return registerMeasurement<InlineQpropVORN, InlineQpropVORNParams>(registered, name);
}
}  // namespace InlineQpropVORNEnv

void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropVORNParams::Param_t& p) {
  ZAM::XMLReader top(xml, path);
  readVersion(top, "Input parameter version ", {1});
  ZAM::read(top, "nrow", p.nrow);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const InlineQpropVORNParams::Param_t& p) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(1));
  ZAM::write(xml, "nrow", p.nrow);
  ZAM::pop(xml);
}

void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropVORNParams::Prop_t& p) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "prop_in_file", p.prop_in_file);
  ZAM::read(top, "prop_out_file", p.prop_out_file);
  read(top, "prop_out_volfmt", p.prop_out_volfmt);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const InlineQpropVORNParams::Prop_t& p) {
  ZAM::push(xml, path);
  ZAM::write(xml, "prop_in_file", p.prop_in_file);
  ZAM::write(xml, "prop_out_file", p.prop_out_file);
  write(xml, "prop_out_volfmt", p.prop_out_volfmt);
  ZAM::pop(xml);
}

InlineQpropVORNParams::InlineQpropVORNParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineQpropVORNParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "Prop", prop);
  });
}

void InlineQpropVORNParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "Prop", prop);
  ZAM::pop(xml);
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

void InlineQpropVORN::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  ZAM::push(xml_out, "qpropvorn");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << "QPROPVORN: propagator transformation utility" << std::endl;
  proginfo(xml_out);
  params.write(xml_out, "Input");

  ZAM::XMLReader file_xml, record_xml;
  ZAM::LatticePropagator quark_propagator;
  readQprop(file_xml, record_xml, quark_propagator, params.prop.prop_in_file, ZAM::ZAM_SERIAL);

  ZAM::push(xml_out, "Trelvo_propagator");
  ZAM::write(xml_out, "File_xml", file_xml);
  ZAM::write(xml_out, "Record_xml", record_xml);
  ZAM::pop(xml_out);

  writeTimeSliceNorms(xml_out, "Prop_correlator", "prop_corr", quark_propagator, 3);

  ZAM::XMLBufferWriter file_out, record_out;
  file_out << file_xml;
  record_out << record_xml;
  const std::string& out = params.prop.prop_out_file;
  if (namesInput(params.prop.prop_in_file, out)) {
    const std::string tmp = out + ".qpropvorn-tmp";
    clearTemporary(tmp);
    writeQprop(file_out, record_out, quark_propagator, tmp, params.prop.prop_out_volfmt,
               ZAM::ZAM_SERIAL);
    renameWritten(tmp, out);
  } else {
    writeQprop(file_out, record_out, quark_propagator, out, params.prop.prop_out_volfmt,
               ZAM::ZAM_SERIAL);
  }

  ZAM::pop(xml_out);
  confirmWritten(xml_out);
  ZARIR::cout << "QpropVORN ran successfully" << std::endl;
}

}  // namespace Veltra
