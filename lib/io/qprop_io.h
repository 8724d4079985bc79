// The header groups of sources, sinks and propagators: how each end of a
// propagator was made and how it was solved. Measurements write them into
// the record XML of what they store and read them back from what they
// fetch. Factory groups (Source, Sink, FermionAction, InvertParam) are held
// as text (GroupXML_t) and written back verbatim.
//
// Every record is declared (core/param_record.h): one layout gives its
// reader and its writer, found by name as read(xml, path, r) and
// write(xml, path, r). Reading is collective (the XML reader broadcasts
// what it reads) and fills the record from the group at `path` below the
// reader's context; writing writes the group as an element named `path`
// (the name "." writes into the open group). A version a reader does not
// take prints "<Name> parameter version <v> unsupported." and ends the job
// through ZAM::fatal. Old versions are rebuilt in the current form by the
// record's own steps.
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
//     and "XX") and 5, j_decay from inside Sink; a missing version passes
//     to the caller, every other text error ends the job with
//     "PropSinkSmear: Error reading sink: " and the text. write: version 5,
//     the Sink text, j_decay.
// VeltraProp_t        quarkSpinType (FULL by default), fermact (the
//                     FermionAction group, key FermAct), obsvP (true),
//                     invParam (the InvertParam group, key invType).
//   read: versions 4 to 10, from the defaults; 4 to 6 kept the boundary
//     outside the action and are rebuilt with it inside; 6 to 8 say
//     nonRelProp (true: UPPER); obsvP is required from version 8, optional
//     in 7. From version 7 a boundary beside the action prints "VeltraProp:
//     paranoia check - found a misplaced boundary" and ends the job through
//     ZAM::fatal.
//   write: version 9, quarkSpinType, obsvP, FermionAction, InvertParam.
// VeltraMultiProp_t   quarkSpinType (FULL), fermact, invParam, MultiMasses.
//   read: versions 5 to 9 (5, 6 rebuilt; the boundary check in 7 only);
//     write: version 9, quarkSpinType, MultiMasses, FermionAction,
//     InvertParam.
// ForwardProp_t       sink_header, prop_header, source_header.
//   read: PropSink, ForwardProp, PropSource (no version). write: version 1
//     and the three groups.
// getFermActBoundary(fermact)
//     the boundary array of an action group: FermState/FermionBC/boundary,
//     else FermionBC/boundary, else boundary. None: prints "Error: neither
//     FermionBC group nor boundary found"; every text error prints "Error
//     reading fermact: " and the text and is thrown again.
#ifndef VELTRA_QPROP_IO_H
#define VELTRA_QPROP_IO_H

#include <string>

#include "core/enum_io/enum_quarkspintype_io.h"
#include "core/param_record.h"
#include "core/xml_group_reader.h"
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
  static const RecordLayout<PropSourceConst_t>& layout();
};
VELTRA_RECORD_IO(PropSourceConst_t)

struct PropSourceSmear_t {
  GroupXML_t source;
  int j_decay = -1;
  static const RecordLayout<PropSourceSmear_t>& layout();
};
VELTRA_RECORD_IO(PropSourceSmear_t)

struct PropSinkSmear_t {
  GroupXML_t sink;
  int j_decay = -1;
  static const RecordLayout<PropSinkSmear_t>& layout();
};
VELTRA_RECORD_IO(PropSinkSmear_t)

struct VeltraProp_t {
  QuarkSpinType quarkSpinType = QUARK_SPIN_TYPE_FULL;
  GroupXML_t fermact;
  bool obsvP = true;
  GroupXML_t invParam;
  static const RecordLayout<VeltraProp_t>& layout();
};
VELTRA_RECORD_IO(VeltraProp_t)

struct VeltraMultiProp_t {
  QuarkSpinType quarkSpinType = QUARK_SPIN_TYPE_FULL;
  GroupXML_t fermact;
  GroupXML_t invParam;
  ZAM::multi1d<ZAM::Real> MultiMasses;
  static const RecordLayout<VeltraMultiProp_t>& layout();
};
VELTRA_RECORD_IO(VeltraMultiProp_t)

struct ForwardProp_t {
  PropSinkSmear_t sink_header;
  VeltraProp_t prop_header;
  PropSourceConst_t source_header;
  static const RecordLayout<ForwardProp_t>& layout();
};
VELTRA_RECORD_IO(ForwardProp_t)

ZAM::multi1d<int> getFermActBoundary(const GroupXML_t& fermact);

}  // namespace Veltra

#endif
