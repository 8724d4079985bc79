// The header groups of sources, sinks and propagators: how each end of a
// propagator was made and how it was solved. Measurements write them into
// the record XML of what they store and read them back from what they
// fetch. Factory groups (Source, Sink, FermionAction, InvertParam) are held
// as text (GroupXML_t) and written back verbatim.
//
// Every function is collective (the XML reader broadcasts what it reads).
// Readers fill the record from the group at `path` below the reader's
// context; writers write the group as an element named `path`. A version
// a reader does not take prints "<Name> parameter version <v>
// unsupported." and ends the job through ZAM::fatal.
//
// PropSourceConst_t   source (the Source group, key SourceType), j_decay,
//                     t_source (both -1: not set).
//   read: versions 5 (rebuilt as version 6, printed between
//     "source_xml = XX" and "XX", and read again) and 6. j_decay and the
//     time slice come from inside Source: t_source if present, else entry
//     j_decay of t_srce (which must hold 4 entries), else an error. j_decay
//     must be a direction 0..3 wherever it indexes an array. A missing
//     version passes to the caller; every other text error ends the job with
//     "PropSourceConst: Error reading source: " and the text.
//   write: version 6, the Source text, j_decay, t_source.
//   getTSrce(): the t_srce array of the Source group; a text error prints
//     "Error reading source: " and the text and is thrown again.
// PropSourceSmear_t   source (Source group), j_decay (-1).
//   read: version 6 only, j_decay from inside Source; text errors pass to
//     the caller. write: version 6, the Source text, j_decay.
// PropSinkSmear_t     sink (the Sink group, key SinkType), j_decay (-1).
//   read: versions 4 (rebuilt as version 5, printed between "sink_xml = XX"
//     and "XX") and 5; text errors end the job with "PropSinkSmear: Error
//     reading sink: " and the text. write: version 5, the Sink text,
//     j_decay.
// VeltraProp_t        quarkSpinType (FULL by default), fermact (the
//                     FermionAction group, key FermAct), obsvP (true),
//                     invParam (the InvertParam group, key invType).
//   read: versions 4 to 10; 4 to 6 kept the boundary outside the action and
//     are rebuilt with it inside; 6 to 8 say nonRelProp (true: UPPER). From
//     version 7 a boundary beside the action prints "VeltraProp: paranoia
//     check - found a misplaced boundary" and ends the job through ZAM::fatal.
//   write: version 9, quarkSpinType, obsvP, FermionAction, InvertParam.
// VeltraMultiProp_t   quarkSpinType (FULL), fermact, invParam, MultiMasses.
//   read: versions 5 to 9 (5, 6 rebuilt); write: version 9, quarkSpinType,
//     MultiMasses, FermionAction, InvertParam.
// ForwardProp_t       sink_header, prop_header, source_header.
//   read: PropSink, ForwardProp, PropSource (no version). write: version 1
//     and the three groups; with path "." no element of its own.
// getFermActBoundary(fermact)
//     the boundary array of an action group: FermState/FermionBC/boundary,
//     else FermionBC/boundary, else boundary. None: prints "Error: neither
//     FermionBC group nor boundary found"; every text error prints "Error
//     reading fermact: " and the text and is thrown again.
#ifndef VELTRA_QPROP_IO_H
#define VELTRA_QPROP_IO_H

#include <string>

#include "io/enum_io/enum_quarkspintype_io.h"
#include "io/xml_group_reader.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct PropSourceConst_t {
  GroupXML_t source;
  int j_decay = -1;
  int t_source = -1;

  ZAM::multi1d<int> getTSrce() const;
};

struct PropSourceSmear_t {
  GroupXML_t source;
  int j_decay = -1;
};

struct PropSinkSmear_t {
  GroupXML_t sink;
  int j_decay = -1;
};

struct VeltraProp_t {
  QuarkSpinType quarkSpinType = QUARK_SPIN_TYPE_FULL;
  GroupXML_t fermact;
  bool obsvP = true;
  GroupXML_t invParam;
};

struct VeltraMultiProp_t {
  QuarkSpinType quarkSpinType = QUARK_SPIN_TYPE_FULL;
  GroupXML_t fermact;
  GroupXML_t invParam;
  ZAM::multi1d<ZAM::Real> MultiMasses;
};

struct ForwardProp_t {
  PropSinkSmear_t sink_header;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
};

void read(ZAM::XMLReader& xml, const std::string& path, PropSourceConst_t& header);
void read(ZAM::XMLReader& xml, const std::string& path, PropSourceSmear_t& header);
void read(ZAM::XMLReader& xml, const std::string& path, PropSinkSmear_t& header);
void read(ZAM::XMLReader& xml, const std::string& path, VeltraProp_t& param);
void read(ZAM::XMLReader& xml, const std::string& path, VeltraMultiProp_t& param);
void read(ZAM::XMLReader& xml, const std::string& path, ForwardProp_t& header);

void write(ZAM::XMLWriter& xml, const std::string& path, const PropSourceConst_t& header);
void write(ZAM::XMLWriter& xml, const std::string& path, const PropSourceSmear_t& header);
void write(ZAM::XMLWriter& xml, const std::string& path, const PropSinkSmear_t& header);
void write(ZAM::XMLWriter& xml, const std::string& path, const VeltraProp_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const VeltraMultiProp_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const ForwardProp_t& header);

ZAM::multi1d<int> getFermActBoundary(const GroupXML_t& fermact);

// Helpers of the header readers and writers: writeGroupXML inserts a
// stored group's text verbatim (an empty text inserts nothing);
// openHeaderGroup pushes `path`, writes `version` and the group's text and
// leaves the element open; readHeaderVersion reads the required `version`
// (a missing one is the reader's text exception).
void writeGroupXML(ZAM::XMLWriter& xml, const GroupXML_t& group);
void openHeaderGroup(ZAM::XMLWriter& xml, const std::string& path, int version,
                     const GroupXML_t& group);
int readHeaderVersion(ZAM::XMLReader& paramtop);

}  // namespace Veltra

#endif
