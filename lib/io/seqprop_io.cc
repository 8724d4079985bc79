// Sequential and contraction header groups (see seqprop_io.h).
#include "io/seqprop_io.h"

#include <ostream>

#include "meas/inline/measurement_frame.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::XMLBufferWriter;
using ZAM::XMLReader;
using ZAM::XMLWriter;

namespace {

// The members that a sequential source and a sequential propagator share,
// read or written at the open element.
void readSequentialParts(XMLReader& paramtop, PropSinkSmear_t& sink, SeqSource_t& seqsource,
                         ZAM::multi1d<ForwardProp_t>& forward_props) {
  read(paramtop, "SeqSourceSinkSmear", sink);
  read(paramtop, "SeqSource", seqsource);
  ZAM::read(paramtop, "ForwardProps", forward_props);
}

void writeSequentialParts(XMLWriter& xml, const PropSinkSmear_t& sink,
                          const SeqSource_t& seqsource,
                          const ZAM::multi1d<ForwardProp_t>& forward_props) {
  write(xml, "SeqSourceSinkSmear", sink);
  write(xml, "SeqSource", seqsource);
  ZAM::write(xml, "ForwardProps", forward_props);
}

// Dirac_basis and ForwardProps, then the count check.
void readBlockHeader(XMLReader& paramtop, bool& dirac_basis,
                     ZAM::multi1d<ForwardProp_t>& forward_props) {
  ZAM::read(paramtop, "Dirac_basis", dirac_basis);
  ZAM::read(paramtop, "ForwardProps", forward_props);
}

void checkPropCount(const char* who, const ZAM::multi1d<ForwardProp_t>& forward_props, int n) {
  if (forward_props.size() != n)
    ZAM::fatal(who, ": unexpected number of forward_props = ", forward_props.size());
}

void writeBlockHeader(XMLWriter& xml, const std::string& path, bool dirac_basis,
                      const ZAM::multi1d<ForwardProp_t>& forward_props) {
  if (path != ".") ZAM::push(xml, path);
  ZAM::write(xml, "version", 2);
  ZAM::write(xml, "Dirac_basis", dirac_basis);
  ZAM::write(xml, "ForwardProps", forward_props);
  if (path != ".") ZAM::pop(xml);
}

}  // namespace

// ---- SeqSource_t ------------------------------------------------------------

SeqSource_t::SeqSource_t() : sink_mom(ZAM::Nd - 1) {
  for (int i = 0; i < sink_mom.size(); ++i) sink_mom[i] = 0;
}

void read(XMLReader& xml, const std::string& path, SeqSource_t& param) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  switch (version) {
    case 2: {
      param.seqsrc = readXMLGroup(paramtop, "SeqSource", "SeqSourceType");
      XMLReader seqtop(paramtop, "SeqSource");
      ZAM::read(seqtop, "t_sink", param.t_sink);
      ZAM::read(seqtop, "sink_mom", param.sink_mom);
      ZAM::read(seqtop, "j_decay", param.j_decay);
      break;
    }
    case 1: {
      XMLBufferWriter rebuilt;
      ZAM::push(rebuilt, "Param");
      ZAM::write(rebuilt, "version", 2);
      ZAM::push(rebuilt, "SeqSource");
      ZAM::write(rebuilt, "version", 1);
      std::string seq_src;
      ZAM::read(paramtop, "seq_src", seq_src);
      ZAM::write(rebuilt, "SeqSourceType", seq_src);
      ZAM::multi1d<int> sink_mom;
      ZAM::read(paramtop, "sink_mom", sink_mom);
      ZAM::write(rebuilt, "sink_mom", sink_mom);
      int t_sink = 0;
      ZAM::read(paramtop, "t_sink", t_sink);
      ZAM::write(rebuilt, "t_sink", t_sink);
      ZAM::write(rebuilt, "j_decay", 3);
      ZAM::pop(rebuilt);
      ZAM::pop(rebuilt);
      ZARIR::cout << "seqsrc_xml = XX" << rebuilt.printCurrentContext() << "XX" << std::endl;
      XMLReader reader(rebuilt);
      read(reader, "/Param", param);
      break;
    }
    default:
      unsupportedVersion("SeqSource parameter version ", version);
  }
}

void write(XMLWriter& xml, const std::string& path, const SeqSource_t& param) {
  openHeaderGroup(xml, path, 2, param.seqsrc);
  ZAM::pop(xml);
}

// ---- VeltraSeqProp_t --------------------------------------------------------

void read(XMLReader& xml, const std::string& path, VeltraSeqProp_t& param) {
  XMLReader paramtop(xml, path);
  const int version = readHeaderVersion(paramtop);
  switch (version) {
    case 4:
      read(paramtop, "quarkSpinType", param.quarkSpinType);
      break;
    case 3: {
      bool nonRelSeqProp = false;
      ZAM::read(paramtop, "nonRelSeqProp", nonRelSeqProp);
      param.quarkSpinType = nonRelSeqProp ? QUARK_SPIN_TYPE_UPPER : QUARK_SPIN_TYPE_FULL;
      break;
    }
    default:
      unsupportedVersion("VeltraSeqProp parameter version ", version);
  }
  ZAM::read(paramtop, "seq_src", param.seq_src);
  param.invParam = readXMLGroup(paramtop, "InvertParam", "invType");
  ZAM::read(paramtop, "t_sink", param.t_sink);
  ZAM::read(paramtop, "sink_mom", param.sink_mom);
}

void write(XMLWriter& xml, const std::string& path, const VeltraSeqProp_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 4);
  write(xml, "quarkSpinType", param.quarkSpinType);
  ZAM::write(xml, "seq_src", param.seq_src);
  writeGroupXML(xml, param.invParam);
  ZAM::write(xml, "t_sink", param.t_sink);
  ZAM::write(xml, "sink_mom", param.sink_mom);
  ZAM::pop(xml);
}

// ---- SequentialSource_t and SequentialProp_t --------------------------------

void read(XMLReader& xml, const std::string& path, SequentialSource_t& param) {
  XMLReader paramtop(xml, path);
  readSequentialParts(paramtop, param.sink_header, param.seqsource_header, param.forward_props);
}

void write(XMLWriter& xml, const std::string& path, const SequentialSource_t& param) {
  if (path != ".") ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  writeSequentialParts(xml, param.sink_header, param.seqsource_header, param.forward_props);
  if (path != ".") ZAM::pop(xml);
}

void read(XMLReader& xml, const std::string& path, SequentialProp_t& param) {
  XMLReader paramtop(xml, path);
  read(paramtop, "SeqProp", param.seqprop_header);
  readSequentialParts(paramtop, param.sink_header, param.seqsource_header, param.forward_props);
}

void write(XMLWriter& xml, const std::string& path, const SequentialProp_t& param) {
  if (path != ".") ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  write(xml, "SeqProp", param.seqprop_header);
  writeSequentialParts(xml, param.sink_header, param.seqsource_header, param.forward_props);
  if (path != ".") ZAM::pop(xml);
}

// ---- QQbarMescomp_t and QQQBarcomp_t ----------------------------------------

QQbarMescomp_t::QQbarMescomp_t() : forward_props(2) {}
QQQBarcomp_t::QQQBarcomp_t() : forward_props(3) {}

void read(XMLReader& xml, const std::string& path, QQbarMescomp_t& param) {
  XMLReader paramtop(xml, path);
  readBlockHeader(paramtop, param.Dirac_basis, param.forward_props);
  checkPropCount("QQbarMescomp", param.forward_props, 2);
}

void write(XMLWriter& xml, const std::string& path, const QQbarMescomp_t& param) {
  writeBlockHeader(xml, path, param.Dirac_basis, param.forward_props);
}

void read(XMLReader& xml, const std::string& path, QQQBarcomp_t& param) {
  XMLReader paramtop(xml, path);
  int version = 1;
  if (paramtop.count("version") > 0) ZAM::read(paramtop, "version", version);
  switch (version) {
    case 1:
      param.Dirac_basis = false;
      param.forward_props.resize(3);
      read(paramtop, "Propagator1", param.forward_props[0]);
      read(paramtop, "Propagator2", param.forward_props[1]);
      read(paramtop, "Propagator3", param.forward_props[2]);
      break;
    case 2:
      readBlockHeader(paramtop, param.Dirac_basis, param.forward_props);
      break;
    default:
      unsupportedVersion("QQQBarcomp parameter version ", version);
  }
  checkPropCount("QQQBarcomp", param.forward_props, 3);
}

void write(XMLWriter& xml, const std::string& path, const QQQBarcomp_t& param) {
  writeBlockHeader(xml, path, param.Dirac_basis, param.forward_props);
}

}  // namespace Veltra
