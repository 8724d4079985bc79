// What the measurements that make, solve, smear and combine quark sources
// and propagators share: their shape, their time-slice norms, the file XML
// of what they store, the StateInfo text of their entries, the check of a
// decay direction taken from a stored header, and the record of a solved
// propagator built from its source's record.
//
//  propMeasShape(key, group, record, own_file, success_line)  the shape of
//      such a measurement: key, output group, the read prefix record + ": ",
//      the xml_file rule when own_file; the timed end lines, or the
//      success_line alone when one is given.
//  timeSliceNorms(f, dir)  collective: entry t (t = 0 .. L_dir - 1) is the
//      sum over the sites with coordinate t along dir, on all nodes, of the
//      squared moduli of every spin and colour component of f (the time
//      slices of an SftMom with momentum 0, averaged, along dir). dir must
//      be a direction 0..3.
//  timeSliceNorms(f, phases)  the same over the time slices of phases (its
//      decay direction), one global sum.
//  writeTimeSliceNorms(xml, group, name, f, dir)  the group `group`
//      holding the element `name` with those values, blank-separated.
//  writeRelaxation(xml, ncg_had)  the group Relaxation_Iterations holding
//      ncg_had, the solver iterations of a propagator measurement.
//  idFileXML(root)  the file XML <root><id>0</id></root> of a stored object.
//  stateInfoText(top, path)  collective: the text of the StateInfo element
//      at path below top, its own tags included, when exactly one exists;
//      otherwise the text of an empty StateInfo element.
//  readStateInfo(path, &R::m), writeStateInfo(&R::m)  the two halves of
//      a record's StateInfo entry for RecordLayout::step
//      (core/param_record.h): m = stateInfoText(entry, path); the text m
//      itself written into the group, whatever path it was read at.
//  checkedDecayDir(j_decay)  j_decay when it is a direction 0..3; otherwise
//      throws "j_decay = N in the source header is not a direction 0..3\n",
//      so a header stored by an earlier measurement never indexes anything
//      with a value outside the lattice's directions.
//  decayDirectionOf<Header>()  the check (core/param_record.h) of a source,
//      sink or sequential-source header that a measurement reads from its
//      input (a member of its record): the header's j_decay is a direction
//      0..3, else "HEADER: Invalid value for j_decay. Should be between 0
//      and 3  but is J" (HEADER the header's record name, as PropSinkSmear)
//      and code 1. Every header written from it then carries a direction.
//  requireDecayDirection(header)  the same check made outside a member's
//      reading (in a record's finally), ending the job on a refusal.
//  requireFiniteSourceNorm(key, id, source)  collective: when the squared
//      norm of the source stored under id is not finite (a stored field
//      holding inf or NaN, or entries whose squares overflow), ends the
//      job (ZAM::fatal, code 1) with "KEY: the source ID has a norm that
//      is not finite: N" before any solve starts on it.
//  SourceKind, sourceKind(record)  collective: Ordinary when the source's
//      record has a node at "/MakeSource", else Sequential when it has one
//      at "/SequentialSource"; else throws "No appropriate header found".
//  writePropagatorRecord(rec, kind, param, state_info, source_record)
//      collective: the record XML of a propagator solved on that source:
//      for an ordinary source <Propagator> holding ForwardProp (param),
//      the StateInfo text and every child of the source record's
//      MakeSource root; for a sequential one <SequentialProp> holding
//      SeqProp (param) and every child of its SequentialSource root.
#ifndef VELTRA_PROP_MEAS_FRAME_H
#define VELTRA_PROP_MEAS_FRAME_H

#include <string>

#include "core/param_record.h"
#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/io/named_gauge_field.h"
#include "util/ft/sftmom.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

MeasurementShape propMeasShape(const std::string& key, const std::string& group,
                               const std::string& record, bool own_file,
                               const std::string& success_line = std::string());

template <class Field>
ZAM::multi1d<ZAM::Real> timeSliceNorms(const Field& f, const SftMom& phases) {
  return ZAM::sumMulti(ZAM::localNorm2(f), phases.timeSliceSet());
}

template <class Field>
ZAM::multi1d<ZAM::Real> timeSliceNorms(const Field& f, int dir) {
  return timeSliceNorms(f, SftMom(0, true, dir));
}

template <class Field>
void writeTimeSliceNorms(ZAM::XMLWriter& xml, const std::string& group, const std::string& name,
                         const Field& f, int dir) {
  const ZAM::multi1d<ZAM::Real> corr = timeSliceNorms(f, dir);
  ZAM::push(xml, group);
  ZAM::write(xml, name, corr);
  ZAM::pop(xml);
}

void idFileXML(ZAM::XMLBufferWriter& file_xml, const std::string& root);
void writeRelaxation(ZAM::XMLWriter& xml, int ncg_had);

std::string stateInfoText(ZAM::XMLReader& top, const std::string& path);

template <class R>
typename RecordLayout<R>::ReadStep readStateInfo(const char* path, std::string R::*m) {
  return [path, m](ZAM::XMLReader& xml, R& r, int) { r.*m = stateInfoText(xml, path); };
}

template <class R>
typename RecordLayout<R>::WriteStep writeStateInfo(std::string R::*m) {
  return [m](ZAM::XMLWriter& xml, const R& r) { xml.writeXML(r.*m); };
}

int checkedDecayDir(int j_decay);

template <class Header>
checks::Check<Header> decayDirectionOf() {
  return [](const std::string&, const std::string&, const Header& h) {
    return checks::direction()(Header::layout().recordName(), "j_decay", h.j_decay);
  };
}

template <class Header>
void requireDecayDirection(const Header& h) {
  checks::require(decayDirectionOf<Header>(), "", "", h);
}

template <class Field>
void requireFiniteSourceNorm(const std::string& key, const std::string& id, const Field& source) {
  const double n = toDouble(ZAM::norm2(source));
  if (!(n - n == 0)) ZAM::fatal(key, ": the source ", id, " has a norm that is not finite: ", n);
}

enum class SourceKind { Ordinary, Sequential };

SourceKind sourceKind(ZAM::XMLReader& record);

void writePropagatorRecord(ZAM::XMLBufferWriter& rec, SourceKind kind, const VeltraProp_t& param,
                           const std::string& state_info, ZAM::XMLReader& source_record);

}  // namespace Veltra

#endif
