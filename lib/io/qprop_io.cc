// Source, sink and propagator header groups (see qprop_io.h).
//
// Each record declares the layout of its current version. Older versions
// are the record's own steps: rebuilt in the current form in an XML
// buffer, printed between "XX" markers and read again with the current
// layout, or read from their old elements into the current members, so
// one layout holds the meaning of every version.
#include "io/qprop_io.h"

#include <ostream>
#include <sstream>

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

// The old kind (`kind_tag`, which must be an S wave) and j_decay of a
// version-5 source or version-4 sink header, and the buffer of its rebuilt
// form with the group `group` left open for the kind's own elements.
struct Rebuilt {
  std::string kind;
  int j_decay = -1;
  XMLBufferWriter xml;
};

void startRebuilt(XMLReader& top, int version, const char* kind_tag, int new_version,
                  const char* group, Rebuilt& r) {
  std::string wave_state;
  ZAM::read(top, kind_tag, r.kind);
  ZAM::read(top, "wave_state", wave_state);
  if (wave_state != "S_WAVE")
    throw std::string("version " + std::to_string(version) + " only supports S_WAVE");
  ZAM::read(top, "j_decay", r.j_decay);
  ZAM::push(r.xml, "Param");
  ZAM::write(r.xml, "version", new_version);
  ZAM::push(r.xml, group);
}

// Closes the rebuilt header, prints it between the "XX" markers under
// `label` and reads it again at "/Param" with the current layout.
template <class Header>
void finishRebuilt(const std::string& label, Rebuilt& r, Header& header) {
  ZAM::write(r.xml, "j_decay", r.j_decay);
  ZAM::pop(r.xml);
  ZAM::pop(r.xml);
  ZARIR::cout << label << " = XX" << r.xml.printCurrentContext() << "XX" << std::endl;
  XMLReader reader(r.xml);
  readRecord(reader, "/Param", header);
}

// Version 5 of the source header: source_type, wave_state, j_decay, the
// full source coordinates in t_source, and for shell sources ShellSource.
void readSourceVersion5(XMLReader& top, PropSourceConst_t& header, int version) {
  Rebuilt r;
  startRebuilt(top, version, "source_type", 6, "Source", r);
  ZAM::multi1d<int> coords;
  ZAM::read(top, "t_source", coords);
  if (r.kind == "SHELL_SOURCE") {
    const OldShell shell = readOldShell(top, "ShellSource", "SourceSmearingParam");
    ZAM::write(r.xml, "version", 2);
    ZAM::write(r.xml, "SourceType", r.kind);
    writeShell(r.xml, shell, r.j_decay);
    ZAM::write(r.xml, "t_srce", coords);
  } else if (r.kind == "POINT_SOURCE") {
    ZAM::write(r.xml, "version", 1);
    ZAM::write(r.xml, "SourceType", r.kind);
    ZAM::write(r.xml, "t_srce", coords);
  } else if (r.kind == "WALL_SOURCE" || r.kind == "RAND_Z2_WALL_SOURCE") {
    checkDecayIndex(r.j_decay, coords.size(), "t_source");
    ZAM::write(r.xml, "version", 1);
    ZAM::write(r.xml, "SourceType", r.kind);
    ZAM::write(r.xml, "t_source", coords[r.j_decay]);
  } else {
    throw std::string("Unsupported source type= " + r.kind + location(__LINE__));
  }
  finishRebuilt("source_xml", r, header);
}

// Version 4 of the sink header: sink_type, wave_state, j_decay, and for
// shell sinks ShellSink.
void readSinkVersion4(XMLReader& top, PropSinkSmear_t& header, int version) {
  Rebuilt r;
  startRebuilt(top, version, "sink_type", 5, "Sink", r);
  if (r.kind == "SHELL_SINK") {
    const OldShell shell = readOldShell(top, "ShellSink", "SinkSmearingParam");
    ZAM::write(r.xml, "version", 2);
    ZAM::write(r.xml, "SinkType", r.kind);
    writeShell(r.xml, shell, r.j_decay);
  } else if (r.kind == "POINT_SINK" || r.kind == "WALL_SINK") {
    ZAM::write(r.xml, "version", 1);
    ZAM::write(r.xml, "SinkType", r.kind);
  } else {
    throw std::string("Unsupported sink type= " + r.kind + location(__LINE__));
  }
  finishRebuilt("sink_xml", r, header);
}

// Without a t_source inside Source, the time slice is entry j_decay of
// the source's t_srce.
void sliceFromSourceSite(XMLReader& top, PropSourceConst_t& header, int) {
  XMLReader srctop(top, "Source");
  if (srctop.count("t_source") > 0) return;
  if (srctop.count("t_srce") == 0) throw std::string("neither t_source nor t_srce found");
  ZAM::multi1d<int> t_srce;
  ZAM::read(srctop, "t_srce", t_srce);
  if (t_srce.size() != ZAM::Nd) throw std::string("t_srce not expected size");
  checkDecayIndex(header.j_decay, t_srce.size(), "t_srce");
  header.t_source = t_srce[header.j_decay];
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

// The steps that the two propagator headers share.

// Every version starts from the defaults: the older ones lack
// quarkSpinType and obsvP.
template <class Header>
void startFromDefaults(XMLReader&, Header& p, int) {
  p = Header();
}

// Versions 6 to 8 say nonRelProp: true is the upper spin components.
template <class Header>
void readNonRel(XMLReader& top, Header& p, int) {
  bool nonRelProp = false;
  ZAM::read(top, "nonRelProp", nonRelProp);
  if (nonRelProp) p.quarkSpinType = QUARK_SPIN_TYPE_UPPER;
}

// Versions 4 to 6 kept the boundary beside the action (version 4 kept the
// action's own elements in the header itself): the FermionAction group is
// rebuilt with the boundary inside, read back at `group_path` of the
// buffer.
template <class Header>
typename RecordLayout<Header>::ReadStep rebuiltAction(const char* group_path) {
  return [group_path](XMLReader& top, Header& p, int version) {
    ZAM::multi1d<int> boundary;
    ZAM::read(top, "boundary", boundary);
    std::string content;
    if (version == 4) {
      content = childrenOf(top);
    } else {
      XMLReader fermtop(top, "FermionAction");
      content = childrenOf(fermtop);
    }
    XMLBufferWriter rebuilt;
    ZAM::push(rebuilt, "FermionAction");
    if (!content.empty()) rebuilt.writeXML(content);
    if (version != 4) ZAM::write(rebuilt, "boundary", boundary);
    ZAM::pop(rebuilt);
    XMLReader reader(rebuilt);
    // A relative path is read from the document node.
    XMLReader doc(reader, "/");
    p.fermact = readXMLGroup(doc, group_path, "FermAct");
  };
}

// From version 7 the boundary belongs inside the action.
template <class Header>
typename RecordLayout<Header>::ReadStep refuseMisplacedBoundary(const std::string& who) {
  return [who](XMLReader& top, Header&, int) {
    if (top.count("boundary") != 0)
      ZAM::fatal(who, ": paranoia check - found a misplaced boundary");
  };
}

// The spin entries of both propagator headers, after the version: the
// defaults, quarkSpinType from version 9, nonRelProp in versions 6 to 8.
template <class Header>
RecordLayout<Header>& spinEntries(RecordLayout<Header>& l) {
  return l.step(startFromDefaults<Header>, nullptr)
      .member("quarkSpinType", &Header::quarkSpinType)
      .since(9)
      .step(readNonRel<Header>, nullptr)
      .since(6)
      .until(8);
}

// The action and the solver of both propagator headers: FermionAction
// from version 7, InvertParam, the action rebuilt (at `rebuilt_path`) in
// the older ones, and last the refusal of a boundary beside the action,
// whose versions the caller gives.
template <class Header>
RecordLayout<Header>& solveEntries(RecordLayout<Header>& l, const char* rebuilt_path) {
  return l.group("FermionAction", &Header::fermact, "FermAct")
      .since(7)
      .group("InvertParam", &Header::invParam, "invType")
      .step(rebuiltAction<Header>(rebuilt_path), nullptr)
      .until(6)
      .step(refuseMisplacedBoundary<Header>(l.recordName()), nullptr);
}

}  // namespace

// ---- Source and sink headers ------------------------------------------------

const RecordLayout<PropSourceConst_t>& PropSourceConst_t::layout() {
  using S = PropSourceConst_t;
  static const RecordLayout<S> l =
      RecordLayout<S>("PropSourceConst")
          .version(Versions{{5, 6}, 6}.refusal("PropSourceConst parameter version "))
          .guard(endOnText("PropSourceConst: Error reading source: "))
          .step(readSourceVersion5, nullptr)
          .until(5)
          .group("Source", &S::source, "SourceType")
          .since(6)
          .member("j_decay", &S::j_decay)
          .inside("Source")
          .since(6)
          .optional("t_source", &S::t_source)
          .inside("Source")
          .since(6)
          .step(sliceFromSourceSite, nullptr)
          .since(6);
  return l;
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

const RecordLayout<PropSourceSmear_t>& PropSourceSmear_t::layout() {
  using S = PropSourceSmear_t;
  static const RecordLayout<S> l =
      RecordLayout<S>("PropSourceSmear")
          .version(Versions{{6}, 6}.refusal("PropSourceSmear parameter version "))
          .group("Source", &S::source, "SourceType")
          .member("j_decay", &S::j_decay)
          .inside("Source");
  return l;
}

const RecordLayout<PropSinkSmear_t>& PropSinkSmear_t::layout() {
  using S = PropSinkSmear_t;
  static const RecordLayout<S> l =
      RecordLayout<S>("PropSinkSmear")
          .version(Versions{{4, 5}, 5}.refusal("PropSinkSmear parameter version "))
          .guard(endOnText("PropSinkSmear: Error reading sink: "))
          .step(readSinkVersion4, nullptr)
          .until(4)
          .group("Sink", &S::sink, "SinkType")
          .since(5)
          .member("j_decay", &S::j_decay)
          .inside("Sink")
          .since(5);
  return l;
}

// ---- Propagator headers -----------------------------------------------------

const RecordLayout<VeltraProp_t>& VeltraProp_t::layout() {
  using P = VeltraProp_t;
  static const RecordLayout<P> l = [] {
    RecordLayout<P> r("VeltraProp");
    r.version(Versions{{4, 5, 6, 7, 8, 9, 10}, 9}.refusal("VeltraProp parameter version "));
    spinEntries(r)
        .member("obsvP", &P::obsvP)
        .since(8)
        .optional("obsvP", &P::obsvP)
        .since(7)
        .until(7)
        .readOnly();
    solveEntries(r, "/FermionAction").since(7);
    return r;
  }();
  return l;
}

const RecordLayout<VeltraMultiProp_t>& VeltraMultiProp_t::layout() {
  using P = VeltraMultiProp_t;
  static const RecordLayout<P> l = [] {
    RecordLayout<P> r("VeltraMultiProp");
    r.version(Versions{{5, 6, 7, 8, 9}, 9}.refusal("VeltraMultiProp parameter version "));
    spinEntries(r).member("MultiMasses", &P::MultiMasses);
    solveEntries(r, "FermionAction").since(7).until(7);
    return r;
  }();
  return l;
}

const RecordLayout<ForwardProp_t>& ForwardProp_t::layout() {
  using F = ForwardProp_t;
  static const RecordLayout<F> l = RecordLayout<F>("ForwardProp")
                                       .constant("version", 1)
                                       .member("PropSink", &F::sink_header)
                                       .member("ForwardProp", &F::prop_header)
                                       .member("PropSource", &F::source_header);
  return l;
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
