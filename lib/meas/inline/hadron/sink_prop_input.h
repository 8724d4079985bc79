// Sink-smeared propagators as the spectroscopy measurements take them from
// the named-object map: the headers of the record XML (root SinkSmear, with
// PropSink, ForwardProp and PropSource), the quark mass, the boundary
// integers, the source and sink kinds, and the checks that tie two of them
// together. The propagator field itself stays in the map.
//
// SinkPropContainer_t  forward_header, prop_id, Mass, bc, source_type,
//     source_disp_type, sink_type, sink_disp_type.
// AllSinkProps_t       sink_prop_1, sink_prop_2.
// SinkProps_t          first_id, second_id (a declared record, both
//     required); written as the group of the given name with first_id and
//     second_id.
// SinkPairsNamedObject_t  gauge_id and sink_pairs (SinkProps_t), both
//     required: the NamedObject group of the spectroscopy of sink pairs.
//
// readSinkProp(s, id, key, disp_default_none)  collective: fills s from the
//     propagator stored under id. The entry must be a LatticePropagator;
//     another type prints key ": caught dynamic cast error", any text error
//     of the lookup or the headers (an unknown id, an unreadable header, a
//     missing SourceType or SinkType, a missing displacement type when
//     disp_default_none is false) prints key ": error message: " and the
//     text; both end the job through ZAM::fatal. With disp_default_none a
//     source or sink without Displacement/DisplacementType has the type
//     "NONE". Then Mass and bc as fermActMass gives them.
// fermActMass(fermact, bc, words)  collective: prints "Try action and
//     mass"; the quark mass of the fermion-action group (quarkMass) and,
//     when bc is not null, its boundary integers (getFermActBoundary) into
//     *bc. A text error there prints words (by default "Error reading
//     fermact or mass: ") and the text and ends the job through ZAM::fatal.
//     Prints "FermAct = " and "Mass = " lines.
// quarkMass(fermact_top)  collective: the quark mass of the fermion-action
//     group the reader is opened at: Mass, else 1/(2 Kappa) - 4, else m_q;
//     with none of them prints "Neither Mass nor Kappa found" on the error
//     stream and throws that text. Reader failures pass through.
// readAllSinks(s, names, key, disp_default_none)  "Attempt to parse
//     forward propagator = ID", readSinkProp (with disp_default_none, true
//     unless given), "Forward propagator successfully parsed", for first_id
//     then second_id.
// SinkReference  what the contractions take from one propagator: j_decay
//     and t0 (the source header's), bc_spec (bc[j_decay]) and t_srce.
//     referenceOf(s, key) checks first that j_decay is a direction 0..3
//     ("KEY: j_decay = J of propagator ID is not a direction 0..3"), that
//     bc has 4 entries ("KEY: bc of propagator ID has N entries, not 4") and
//     that t0 is a time slice along j_decay ("KEY: t_source = T of
//     propagator ID is not a time slice 0..Lt-1"); each ends the job through
//     ZAM::fatal.
// checkSameSource(ref, s)  s agrees with ref in j_decay, bc[j_decay] and
//     t_source, checked in that order with the messages "Error!! j_decay
//     must be the same for all propagators ", "Error!! bc must be the same
//     for all propagators " and "Error!! t_source must be the same for all
//     propagators " (code 1); bc is checked for 4 entries before it is
//     indexed.
// checkSinkPair(s, key)  the reference of sink_prop_1 and the checks of a
//     pair: checkSameSource for sink_prop_2, then equal source_type ("Error!!
//     source_type must be the same in a pair ") and sink_type ("Error!!
//     sink_type must be the same in a pair ").
// shortSourceName(source_type, name_the_type) / shortSinkName(sink_type)
//     "Point", "Shell", "Wall" for the POINT, SHELL and WALL kinds; any
//     other prints "Unsupported source type = " (or "Unsupported sink type
//     = ") and the type and ends the job through ZAM::fatal. With
//     name_the_type false the source refusal is "Unsupported source type"
//     alone (the words of SPECTRUM_QLL).
#ifndef VELTRA_SINK_PROP_INPUT_H
#define VELTRA_SINK_PROP_INPUT_H

#include <string>

#include "core/param_record.h"
#include "io/qprop_io.h"
#include "zam_multi.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct SinkPropContainer_t {
  ForwardProp_t forward_header;
  std::string prop_id;
  double Mass = 0;
  ZAM::multi1d<int> bc;
  std::string source_type;
  std::string source_disp_type;
  std::string sink_type;
  std::string sink_disp_type;
};

struct AllSinkProps_t {
  SinkPropContainer_t sink_prop_1;
  SinkPropContainer_t sink_prop_2;
};

struct SinkProps_t {
  std::string first_id;
  std::string second_id;
  static const RecordLayout<SinkProps_t>& layout();
};
VELTRA_RECORD_IO(SinkProps_t)

struct SinkPairsNamedObject_t {
  std::string gauge_id;
  typedef SinkProps_t Props_t;
  ZAM::multi1d<Props_t> sink_pairs;
  static const RecordLayout<SinkPairsNamedObject_t>& layout();
};

void readSinkProp(SinkPropContainer_t& s, const std::string& id, const std::string& key,
                  bool disp_default_none);
double fermActMass(const GroupXML_t& fermact, ZAM::multi1d<int>* bc = nullptr,
                   const char* words = "Error reading fermact or mass: ");
double quarkMass(ZAM::XMLReader& fermact_top);
void readAllSinks(AllSinkProps_t& s, SinkProps_t names, const std::string& key,
                  bool disp_default_none = true);

struct SinkReference {
  int j_decay;
  int t0;
  int bc_spec;
  ZAM::multi1d<int> t_srce;
};

SinkReference referenceOf(const SinkPropContainer_t& s, const std::string& key);
void checkSameSource(const SinkReference& ref, const SinkPropContainer_t& s);
SinkReference checkSinkPair(const AllSinkProps_t& s, const std::string& key);

std::string shortSourceName(const std::string& source_type, bool name_the_type = true);
std::string shortSinkName(const std::string& sink_type);

}  // namespace Veltra

#endif
