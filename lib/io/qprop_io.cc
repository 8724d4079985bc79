// Source, sink and propagator header groups (see qprop_io.h).
//
// Older versions are rebuilt in the current form in an XML buffer, printed
// between "XX" markers and read again with the current reader, so one
// reader holds the meaning of every version.
#include "io/qprop_io.h"

#include <ostream>
#include <sstream>

#include "meas/inline/measurement_frame.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using ZAM::XMLWriter;

namespace {

// The suffix of the texts that name an unknown source or sink kind.
std::string location(int line) {
  return "  in file= qprop_io.cc  at line= " + std::to_string(line) + "\n";
}

// j_decay where it picks an entry of an array of `size` coordinates.
void checkDecayIndex(int j_decay, int size, const std::string& array) {
  if (j_decay < 0 || j_decay >= ZAM::Nd)
    throw std::string("j_decay = " + std::to_string(j_decay) + " is not a direction 0..3");
  if (j_decay >= size)
    throw std::string(array + " has " + std::to_string(size) + " entries, too few for j_decay = " +
                      std::to_string(j_decay));
}

// The smearing, displacement and link smearing of an old shell source or
// sink: the first three values from the smearing element inside the shell
// group, the rest from the shell group itself.
struct OldShell {
  std::string wvf_kind;
  double wvf_param = 0;
  int wvfIntPar = 0;
  double link_smear_fact = 0;
  int link_smear_num = 0;
  int disp_length = 0;
  int disp_dir = 0;
};

OldShell readOldShell(XMLReader& paramtop, const std::string& shell, const std::string& smearing) {
  OldShell s;
  XMLReader shelltop(paramtop, shell);
  XMLReader smeartop(shelltop, smearing);
  ZAM::read(smeartop, "wvf_kind", s.wvf_kind);
  ZAM::read(smeartop, "wvf_param", s.wvf_param);
  ZAM::read(smeartop, "wvfIntPar", s.wvfIntPar);
  int laplace_power = 0;
  ZAM::read(shelltop, "laplace_power", laplace_power);
  if (laplace_power != 0) throw std::string("only laplace_power=0 supported");
  ZAM::read(shelltop, "link_smear_fact", s.link_smear_fact);
  ZAM::read(shelltop, "link_smear_num", s.link_smear_num);
  ZAM::read(shelltop, "disp_length", s.disp_length);
  ZAM::read(shelltop, "disp_dir", s.disp_dir);
  return s;
}

// The current form of an old shell group: SmearingParam, Displacement and
// LinkSmearing, smearing switched off along j_decay.
void writeShell(XMLWriter& xml, const OldShell& s, int j_decay) {
  ZAM::push(xml, "SmearingParam");
  ZAM::write(xml, "wvf_kind", s.wvf_kind);
  ZAM::write(xml, "wvf_param", s.wvf_param);
  ZAM::write(xml, "wvfIntPar", s.wvfIntPar);
  ZAM::write(xml, "no_smear_dir", j_decay);
  ZAM::pop(xml);
  ZAM::push(xml, "Displacement");
  ZAM::write(xml, "DisplacementType", std::string("SIMPLE_DISPLACEMENT"));
  ZAM::write(xml, "disp_length", s.disp_length);
  ZAM::write(xml, "disp_dir", s.disp_dir);
  ZAM::pop(xml);
  ZAM::push(xml, "LinkSmearing");
  ZAM::write(xml, "LinkSmearingType", std::string("APE_SMEAR"));
  ZAM::write(xml, "link_smear_num", s.link_smear_num);
  ZAM::write(xml, "link_smear_fact", s.link_smear_fact);
  ZAM::write(xml, "no_smear_dir", j_decay);
  ZAM::pop(xml);
}

// Prints a rebuilt header between the "XX" markers and reads it again at
// "/Param" with the current reader.
template <class Header>
void rereadRebuilt(const std::string& label, XMLBufferWriter& rebuilt, Header& header) {
  ZARIR::cout << label << " = XX" << rebuilt.printCurrentContext() << "XX" << std::endl;
  XMLReader reader(rebuilt);
  read(reader, "/Param", header);
}

// Version 5 of the source header: source_type, wave_state, j_decay, the
// full source coordinates in t_source, and for shell sources ShellSource.
void readV5(XMLReader& xml, const std::string& path, PropSourceConst_t& header) {
  XMLReader paramtop(xml, path);
  readHeaderVersion(paramtop);
  std::string source_type, wave_state;
  ZAM::read(paramtop, "source_type", source_type);
  ZAM::read(paramtop, "wave_state", wave_state);
  if (wave_state != "S_WAVE") throw std::string("version 5 only supports S_WAVE");
  ZAM::read(paramtop, "j_decay", header.j_decay);
  ZAM::multi1d<int> coords;
  ZAM::read(paramtop, "t_source", coords);

  XMLBufferWriter rebuilt;
  ZAM::push(rebuilt, "Param");
  ZAM::write(rebuilt, "version", 6);
  ZAM::push(rebuilt, "Source");
  if (source_type == "SHELL_SOURCE") {
    const OldShell shell = readOldShell(paramtop, "ShellSource", "SourceSmearingParam");
    ZAM::write(rebuilt, "version", 2);
    ZAM::write(rebuilt, "SourceType", source_type);
    writeShell(rebuilt, shell, header.j_decay);
    ZAM::write(rebuilt, "t_srce", coords);
  } else if (source_type == "POINT_SOURCE") {
    ZAM::write(rebuilt, "version", 1);
    ZAM::write(rebuilt, "SourceType", source_type);
    ZAM::write(rebuilt, "t_srce", coords);
  } else if (source_type == "WALL_SOURCE" || source_type == "RAND_Z2_WALL_SOURCE") {
    checkDecayIndex(header.j_decay, coords.size(), "t_source");
    ZAM::write(rebuilt, "version", 1);
    ZAM::write(rebuilt, "SourceType", source_type);
    ZAM::write(rebuilt, "t_source", coords[header.j_decay]);
  } else {
    throw std::string("Unsupported source type= " + source_type + location(__LINE__));
  }
  ZAM::write(rebuilt, "j_decay", header.j_decay);
  ZAM::pop(rebuilt);
  ZAM::pop(rebuilt);
  rereadRebuilt("source_xml", rebuilt, header);
}

// Version 4 of the sink header: sink_type, wave_state, j_decay, and for
// shell sinks ShellSink.
void readV4(XMLReader& xml, const std::string& path, PropSinkSmear_t& header) {
  XMLReader paramtop(xml, path);
  readHeaderVersion(paramtop);
  std::string sink_type, wave_state;
  ZAM::read(paramtop, "sink_type", sink_type);
  ZAM::read(paramtop, "wave_state", wave_state);
  if (wave_state != "S_WAVE") throw std::string("version 4 only supports S_WAVE");
  ZAM::read(paramtop, "j_decay", header.j_decay);

  XMLBufferWriter rebuilt;
  ZAM::push(rebuilt, "Param");
  ZAM::write(rebuilt, "version", 5);
  ZAM::push(rebuilt, "Sink");
  if (sink_type == "SHELL_SINK") {
    const OldShell shell = readOldShell(paramtop, "ShellSink", "SinkSmearingParam");
    ZAM::write(rebuilt, "version", 2);
    ZAM::write(rebuilt, "SinkType", sink_type);
    writeShell(rebuilt, shell, header.j_decay);
  } else if (sink_type == "POINT_SINK" || sink_type == "WALL_SINK") {
    ZAM::write(rebuilt, "version", 1);
    ZAM::write(rebuilt, "SinkType", sink_type);
  } else {
    throw std::string("Unsupported sink type= " + sink_type + location(__LINE__));
  }
  ZAM::write(rebuilt, "j_decay", header.j_decay);
  ZAM::pop(rebuilt);
  ZAM::pop(rebuilt);
  rereadRebuilt("sink_xml", rebuilt, header);
}

// A group and the j_decay inside it.
void readGroupAndDecay(XMLReader& paramtop, const std::string& name, const std::string& key,
                       GroupXML_t& group, int& j_decay) {
  group = readXMLGroup(paramtop, name, key);
  XMLReader grouptop(paramtop, name);
  ZAM::read(grouptop, "j_decay", j_decay);
}

// The FermionAction group of versions 4 to 6, rebuilt with `content` as its
// children (and the boundary array after them when one is given), read back
// at `group_path` of the buffer.
GroupXML_t rebuildFermAct(const std::string& content, const ZAM::multi1d<int>* boundary,
                          const std::string& group_path) {
  XMLBufferWriter rebuilt;
  ZAM::push(rebuilt, "FermionAction");
  if (!content.empty()) rebuilt.writeXML(content);
  if (boundary != nullptr) ZAM::write(rebuilt, "boundary", *boundary);
  ZAM::pop(rebuilt);
  XMLReader reader(rebuilt);
  // A relative path is read from the document node.
  XMLReader top(reader, "/");
  return readXMLGroup(top, group_path, "FermAct");
}

// A reader on a stored group's own document, at the group's element.
struct GroupDocument {
  explicit GroupDocument(const GroupXML_t& group) : is(group.xml), top(is), at(top, group.path) {}
  std::istringstream is;
  XMLReader top;
  XMLReader at;
};

std::string childrenOf(XMLReader& reader) {
  std::ostringstream os;
  reader.printCurrentContext(os);
  return os.str();
}

// Versions 5 and 6: the old FermionAction element and the header's own
// boundary array.
GroupXML_t rebuildWithBoundary(XMLReader& paramtop, const std::string& group_path) {
  ZAM::multi1d<int> boundary;
  ZAM::read(paramtop, "boundary", boundary);
  XMLReader fermtop(paramtop, "FermionAction");
  return rebuildFermAct(childrenOf(fermtop), &boundary, group_path);
}

void boundaryCheck(XMLReader& paramtop, const char* who) {
  if (paramtop.count("boundary") != 0)
    ZAM::fatal(who, ": paranoia check - found a misplaced boundary");
}

void readNonRel(XMLReader& paramtop, QuarkSpinType& t) {
  bool nonRelProp = false;
  ZAM::read(paramtop, "nonRelProp", nonRelProp);
  if (nonRelProp) t = QUARK_SPIN_TYPE_UPPER;
}

}  // namespace

void writeGroupXML(XMLWriter& xml, const GroupXML_t& group) {
  if (!group.xml.empty()) xml.writeXML(group.xml);
}

void openHeaderGroup(XMLWriter& xml, const std::string& path, int version,
                     const GroupXML_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", version);
  writeGroupXML(xml, group);
}

int readHeaderVersion(XMLReader& paramtop) {
  int version = 0;
  ZAM::read(paramtop, "version", version);
  return version;
}

// ---- PropSourceConst_t -----------------------------------------------------

void read(XMLReader& xml, const std::string& path, PropSourceConst_t& header) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  try {
    switch (version) {
      case 5:
        readV5(xml, path, header);
        break;
      case 6: {
        readGroupAndDecay(paramtop, "Source", "SourceType", header.source, header.j_decay);
        XMLReader srctop(paramtop, "Source");
        if (srctop.count("t_source") > 0) {
          ZAM::read(srctop, "t_source", header.t_source);
        } else if (srctop.count("t_srce") > 0) {
          ZAM::multi1d<int> t_srce;
          ZAM::read(srctop, "t_srce", t_srce);
          if (t_srce.size() != ZAM::Nd) throw std::string("t_srce not expected size");
          checkDecayIndex(header.j_decay, t_srce.size(), "t_srce");
          header.t_source = t_srce[header.j_decay];
        } else {
          throw std::string("neither t_source nor t_srce found");
        }
        break;
      }
      default:
        unsupportedVersion("PropSourceConst parameter version ", version);
    }
  } catch (const std::string& e) {
    ZAM::fatal("PropSourceConst: Error reading source: ", e);
  }
}

void write(XMLWriter& xml, const std::string& path, const PropSourceConst_t& header) {
  openHeaderGroup(xml, path, 6, header.source);
  ZAM::write(xml, "j_decay", header.j_decay);
  ZAM::write(xml, "t_source", header.t_source);
  ZAM::pop(xml);
}

ZAM::multi1d<int> PropSourceConst_t::getTSrce() const {
  try {
    GroupDocument doc(source);
    ZAM::multi1d<int> t_srce;
    ZAM::read(doc.at, "t_srce", t_srce);
    return t_srce;
  } catch (const std::string& e) {
    ZARIR::cerr << "Error reading source: " << e << std::endl;
    throw;
  }
}

// ---- PropSourceSmear_t ------------------------------------------------------

void read(XMLReader& xml, const std::string& path, PropSourceSmear_t& header) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  if (version != 6) unsupportedVersion("PropSourceSmear parameter version ", version);
  readGroupAndDecay(paramtop, "Source", "SourceType", header.source, header.j_decay);
}

void write(XMLWriter& xml, const std::string& path, const PropSourceSmear_t& header) {
  openHeaderGroup(xml, path, 6, header.source);
  ZAM::write(xml, "j_decay", header.j_decay);
  ZAM::pop(xml);
}

// ---- PropSinkSmear_t --------------------------------------------------------

void read(XMLReader& xml, const std::string& path, PropSinkSmear_t& header) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  try {
    switch (version) {
      case 4:
        readV4(xml, path, header);
        break;
      case 5:
        readGroupAndDecay(paramtop, "Sink", "SinkType", header.sink, header.j_decay);
        break;
      default:
        unsupportedVersion("PropSinkSmear parameter version ", version);
    }
  } catch (const std::string& e) {
    ZAM::fatal("PropSinkSmear: Error reading sink: ", e);
  }
}

void write(XMLWriter& xml, const std::string& path, const PropSinkSmear_t& header) {
  openHeaderGroup(xml, path, 5, header.sink);
  ZAM::write(xml, "j_decay", header.j_decay);
  ZAM::pop(xml);
}

// ---- VeltraProp_t -----------------------------------------------------------

void read(XMLReader& xml, const std::string& path, VeltraProp_t& param) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  param.quarkSpinType = QUARK_SPIN_TYPE_FULL;
  param.obsvP = true;
  if (version < 4 || version > 10) unsupportedVersion("VeltraProp parameter version ", version);

  switch (version) {
    case 9:
    case 10:
      param.fermact = readXMLGroup(paramtop, "FermionAction", "FermAct");
      read(paramtop, "quarkSpinType", param.quarkSpinType);
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      ZAM::read(paramtop, "obsvP", param.obsvP);
      boundaryCheck(paramtop, "VeltraProp");
      break;
    case 8:
      param.fermact = readXMLGroup(paramtop, "FermionAction", "FermAct");
      readNonRel(paramtop, param.quarkSpinType);
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      ZAM::read(paramtop, "obsvP", param.obsvP);
      boundaryCheck(paramtop, "VeltraProp");
      break;
    case 7:
      param.fermact = readXMLGroup(paramtop, "FermionAction", "FermAct");
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      readNonRel(paramtop, param.quarkSpinType);
      if (paramtop.count("obsvP") > 0) ZAM::read(paramtop, "obsvP", param.obsvP);
      boundaryCheck(paramtop, "VeltraProp");
      break;
    case 6:
    case 5:
      if (version == 6) readNonRel(paramtop, param.quarkSpinType);
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      param.fermact = rebuildWithBoundary(paramtop, "/FermionAction");
      break;
    case 4: {
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      ZAM::multi1d<int> boundary;
      ZAM::read(paramtop, "boundary", boundary);
      param.fermact = rebuildFermAct(childrenOf(paramtop), nullptr, "/FermionAction");
      break;
    }
  }
}

void write(XMLWriter& xml, const std::string& path, const VeltraProp_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 9);
  write(xml, "quarkSpinType", param.quarkSpinType);
  ZAM::write(xml, "obsvP", param.obsvP);
  writeGroupXML(xml, param.fermact);
  writeGroupXML(xml, param.invParam);
  ZAM::pop(xml);
}

// ---- VeltraMultiProp_t ------------------------------------------------------

void read(XMLReader& xml, const std::string& path, VeltraMultiProp_t& param) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  param.quarkSpinType = QUARK_SPIN_TYPE_FULL;

  switch (version) {
    case 9:
      ZAM::read(paramtop, "MultiMasses", param.MultiMasses);
      param.fermact = readXMLGroup(paramtop, "FermionAction", "FermAct");
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      read(paramtop, "quarkSpinType", param.quarkSpinType);
      break;
    case 8:
    case 7:
      ZAM::read(paramtop, "MultiMasses", param.MultiMasses);
      param.fermact = readXMLGroup(paramtop, "FermionAction", "FermAct");
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      readNonRel(paramtop, param.quarkSpinType);
      if (version == 7) boundaryCheck(paramtop, "VeltraMultiProp");
      break;
    case 6:
    case 5:
      ZAM::read(paramtop, "MultiMasses", param.MultiMasses);
      if (version == 6) readNonRel(paramtop, param.quarkSpinType);
      param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
      param.fermact = rebuildWithBoundary(paramtop, "FermionAction");
      break;
    default:
      unsupportedVersion("VeltraMultiProp parameter version ", version);
  }
}

void write(XMLWriter& xml, const std::string& path, const VeltraMultiProp_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 9);
  write(xml, "quarkSpinType", param.quarkSpinType);
  ZAM::write(xml, "MultiMasses", param.MultiMasses);
  writeGroupXML(xml, param.fermact);
  writeGroupXML(xml, param.invParam);
  ZAM::pop(xml);
}

// ---- ForwardProp_t ----------------------------------------------------------

void read(XMLReader& xml, const std::string& path, ForwardProp_t& header) {
  XMLReader paramtop(xml, path);
  read(paramtop, "PropSink", header.sink_header);
  read(paramtop, "ForwardProp", header.prop_header);
  read(paramtop, "PropSource", header.source_header);
}

void write(XMLWriter& xml, const std::string& path, const ForwardProp_t& header) {
  if (path != ".") ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  write(xml, "PropSink", header.sink_header);
  write(xml, "ForwardProp", header.prop_header);
  write(xml, "PropSource", header.source_header);
  if (path != ".") ZAM::pop(xml);
}

// ---- getFermActBoundary -----------------------------------------------------

ZAM::multi1d<int> getFermActBoundary(const GroupXML_t& fermact) {
  try {
    GroupDocument doc(fermact);
    for (const char* where : {"FermState/FermionBC/boundary", "FermionBC/boundary", "boundary"}) {
      if (doc.at.count(where) == 0) continue;
      ZAM::multi1d<int> boundary;
      ZAM::read(doc.at, where, boundary);
      return boundary;
    }
    const std::string none = "Error: neither FermionBC group nor boundary found";
    ZARIR::cerr << none << std::endl;
    throw none;
  } catch (const std::string& e) {
    ZARIR::cerr << "Error reading fermact: " << e << std::endl;
    throw;
  }
}

}  // namespace Veltra
