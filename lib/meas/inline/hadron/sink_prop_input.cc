// Sink-smeared propagators of the spectroscopy measurements (see
// sink_prop_input.h).
#include "meas/inline/hadron/sink_prop_input.h"

#include <sstream>

#include "core/caught_error.h"
#include "core/named_objmap.h"
#include "core/param_io.h"
#include "meas/inline/measurement_frame.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

// Turns the record XML stored with sink-smeared propagators into plain header data and checks that
// two of them can be combined. readAllSinks calls readSinkProp for each id, which fills a
// container and takes the mass and boundary integers from fermActMass. checkSinkPair then derives
// a reference from the first container and holds the second to it, so the containers must be
// filled before the checks run. Refusals end the job, except that quarkMass throws its text and
// leaves the ending to its caller.
const RecordLayout<SinkProps_t>& SinkProps_t::layout() {
  static const RecordLayout<SinkProps_t> l = RecordLayout<SinkProps_t>("SinkProps_t")
                                                 .member("first_id", &SinkProps_t::first_id)
                                                 .member("second_id", &SinkProps_t::second_id);
  return l;
}

const RecordLayout<SinkPairsNamedObject_t>& SinkPairsNamedObject_t::layout() {
  using N = SinkPairsNamedObject_t;
  // Built on the first call and returned by reference from then on.
  static const RecordLayout<N> l = RecordLayout<N>("SinkPairsNamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("sink_pairs", &N::sink_pairs);
  return l;
}

namespace {

std::string typeAt(ZAM::XMLReader& xml, const std::string& path, bool default_none) {
  std::string type;
  // The count comes before the read because reading an absent path fails. Without the default that
  // failure is wanted: it reaches the guard in readSinkProp and ends the job.
  if (default_none && xml.count(path) == 0) return "NONE";
  ZAM::read(xml, path, type);
  return type;
}

}  // namespace

// The first name found wins: a group with both Mass and Kappa uses Mass, and Kappa is never read.
double quarkMass(ZAM::XMLReader& fermact_top) {
  double mass = 0;
  if (fermact_top.count("Mass") != 0) {
    ZAM::read(fermact_top, "Mass", mass);
  } else if (fermact_top.count("Kappa") != 0) {
    double kappa = 0;
    ZAM::read(fermact_top, "Kappa", kappa);
    // For example, Kappa = 0.125 gives 1/0.25 - 4 = 0, and Kappa = 0.1 gives 5 - 4 = 1.
    mass = kappaToMass(kappa);
  } else if (fermact_top.count("m_q") != 0) {
    ZAM::read(fermact_top, "m_q", mass);
  } else {
    ZARIR::cerr << "Neither Mass nor Kappa found" << std::endl;
    throw std::string("Neither Mass nor Kappa found");
  }
  return mass;
}

void readSinkProp(SinkPropContainer_t& s, const std::string& id, const std::string& key,
                  bool disp_default_none) {
  guardedStep(key, ": caught dynamic cast error", ": error message: ", [&] {
    // The result is dropped on purpose: the call is made for its type check, so an entry of
    // another type is refused before anything is stored in s.
    TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(id);
    s.prop_id = id;
    ZAM::XMLReader prop_file_xml, prop_record_xml;
    TheNamedObjMap::Instance().get(id).getFileXML(prop_file_xml);
    TheNamedObjMap::Instance().get(id).getRecordXML(prop_record_xml);
    read(prop_record_xml, "/SinkSmear", s.forward_header);
    ZAM::read(prop_record_xml, "/SinkSmear/PropSource/Source/SourceType", s.source_type);
    s.source_disp_type = typeAt(prop_record_xml,
                                "/SinkSmear/PropSource/Source/Displacement/DisplacementType",
                                disp_default_none);
    ZAM::read(prop_record_xml, "/SinkSmear/PropSink/Sink/SinkType", s.sink_type);
    s.sink_disp_type = typeAt(prop_record_xml,
                              "/SinkSmear/PropSink/Sink/Displacement/DisplacementType",
                              disp_default_none);
  });

  // Runs after the guarded step because it needs the forward_header filled there. Its errors
  // therefore carry the words of fermActMass instead of key.
  s.Mass = fermActMass(s.forward_header.prop_header.fermact, &s.bc);
}

double fermActMass(const GroupXML_t& fermact, ZAM::multi1d<int>* bc, const char* words) {
  double mass = 0;
  try {
    std::istringstream xml_s(fermact.xml);
    ZAM::XMLReader fermacttop(xml_s);
    ZARIR::cout << "Try action and mass" << std::endl;
    // Opening the reader at the group's own path lets quarkMass look up Mass, Kappa and m_q by
    // relative name.
    ZAM::XMLReader top(fermacttop, fermact.path);
    mass = quarkMass(top);
    // Inside the try, so an unreadable boundary is reported with the same words as an unreadable
    // mass.
    if (bc != nullptr) *bc = getFermActBoundary(fermact);
  } catch (const std::string& e) {
    fatalCaught(words, e);
  }
  ZARIR::cout << "FermAct = " << fermact.id << std::endl;
  ZARIR::cout << "Mass = " << mass << std::endl;
  return mass;
}

void readAllSinks(AllSinkProps_t& s, SinkProps_t names, const std::string& key,
                  bool disp_default_none) {
  ZARIR::cout << "Attempt to parse forward propagator = " << names.first_id << std::endl;
  // A failure here ends the job, so the second propagator is only tried once the first has been
  // parsed.
  readSinkProp(s.sink_prop_1, names.first_id, key, disp_default_none);
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;
  ZARIR::cout << "Attempt to parse forward propagator = " << names.second_id << std::endl;
  readSinkProp(s.sink_prop_2, names.second_id, key, disp_default_none);
  ZARIR::cout << "Forward propagator successfully parsed" << std::endl;
}

SinkReference referenceOf(const SinkPropContainer_t& s, const std::string& key) {
  SinkReference ref;
  const PropSourceConst_t& source = s.forward_header.source_header;
  ref.j_decay = source.j_decay;
  ref.t0 = source.t_source;
  // This check has to come first, since j_decay indexes both bc and the lattice size below.
  if (ref.j_decay < 0 || ref.j_decay >= ZAM::Nd)
    ZAM::fatal(key, ": j_decay = ", ref.j_decay, " of propagator ", s.prop_id,
               " is not a direction 0..3");
  if (s.bc.size() != ZAM::Nd)
    ZAM::fatal(key, ": bc of propagator ", s.prop_id, " has ", s.bc.size(), " entries, not 4");
  // The valid range depends on the decay direction: with an extent of 32 along it, t_source may be
  // 0 to 31, and 32 is refused.
  const int Lt = ZAM::Layout::lattSize()[ref.j_decay];
  if (ref.t0 < 0 || ref.t0 >= Lt)
    ZAM::fatal(key, ": t_source = ", ref.t0, " of propagator ", s.prop_id,
               " is not a time slice 0..", Lt - 1);
  ref.bc_spec = s.bc[ref.j_decay];
  ref.t_srce = source.getTSrce();
  return ref;
}

// Expects a ref made by referenceOf, whose values are already in range. Equality with it then puts
// the j_decay and t_source of s in range too, so they need no range check of their own.
void checkSameSource(const SinkReference& ref, const SinkPropContainer_t& s) {
  const PropSourceConst_t& source = s.forward_header.source_header;
  if (source.j_decay != ref.j_decay)
    ZAM::fatal("Error!! j_decay must be the same for all propagators ");
  // The size test short-circuits the index, so a bc of the wrong length is reported as a mismatch.
  // Only the entry along j_decay is compared; the other three directions may differ between the
  // propagators.
  if (s.bc.size() != ZAM::Nd || s.bc[ref.j_decay] != ref.bc_spec)
    ZAM::fatal("Error!! bc must be the same for all propagators ");
  if (source.t_source != ref.t0)
    ZAM::fatal("Error!! t_source must be the same for all propagators ");
}

SinkReference checkSinkPair(const AllSinkProps_t& s, const std::string& key) {
  // Only the first propagator goes through the range checks, so messages naming a propagator id
  // always refer to sink_prop_1.
  const SinkReference ref = referenceOf(s.sink_prop_1, key);
  checkSameSource(ref, s.sink_prop_2);
  // The displacement types are not compared, so a pair may differ in them.
  if (s.sink_prop_1.source_type != s.sink_prop_2.source_type)
    ZAM::fatal("Error!! source_type must be the same in a pair ");
  if (s.sink_prop_1.sink_type != s.sink_prop_2.sink_type)
    ZAM::fatal("Error!! sink_type must be the same in a pair ");
  return ref;
}

namespace {

// "Point", "Shell" or "Wall" for the POINT, SHELL and WALL kinds of a
// construction key ending in suffix; "" for any other.
std::string shortKindName(const std::string& type, const std::string& suffix) {
  // With the suffix "_SOURCE", "POINT_SOURCE" gives "Point". The whole key must match, so a longer
  // key that merely starts this way gives the empty string.
  if (type == "POINT" + suffix) return "Point";
  if (type == "SHELL" + suffix) return "Shell";
  if (type == "WALL" + suffix) return "Wall";
  return std::string();
}

}  // namespace

std::string shortSourceName(const std::string& source_type, bool name_the_type) {
  const std::string name = shortKindName(source_type, "_SOURCE");
  // An empty name is the signal for an unknown kind; the fatal calls below end the job, so no
  // value is returned after them.
  if (!name.empty()) return name;
  if (name_the_type) ZAM::fatal("Unsupported source type = ", source_type);
  ZAM::fatal("Unsupported source type");
}

std::string shortSinkName(const std::string& sink_type) {
  // The suffix keeps the two families apart: "SHELL_SINK" gives "Shell", while "SHELL_SOURCE" is
  // refused here.
  const std::string name = shortKindName(sink_type, "_SINK");
  if (!name.empty()) return name;
  ZAM::fatal("Unsupported sink type = ", sink_type);
}

}  // namespace Veltra
