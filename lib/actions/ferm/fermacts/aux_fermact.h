// The auxiliary action of the actions built on another one (the overlap and
// the Chebyshev polynomial actions): the AuxFermAct group of their record,
// kept as text and made into an action only when the action is built.
//
//  auxFermActText(top)  collective: the element AuxFermAct below top,
//      printed with its own element; unless exactly one such element stands
//      there it throws the std::string "No auxilliary action".
//  AuxFermActEntry<R>  the group as an entry of a declared record R with a
//      member AuxFermAct (core/param_record.h): .step(AuxFermActEntry<R>::read,
//      AuxFermActEntry<R>::write) reads it by auxFermActText and writes the
//      text back as it was read, so that the record reads back.
#ifndef VELTRA_AUX_FERMACT_H
#define VELTRA_AUX_FERMACT_H

#include <string>

#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

std::string auxFermActText(ZAM::XMLReader& top);

template <class R>
struct AuxFermActEntry {
  static void read(ZAM::XMLReader& xml, R& r, int) { r.AuxFermAct = auxFermActText(xml); }
  static void write(ZAM::XMLWriter& xml, const R& r) { xml.writeXML(r.AuxFermAct); }
};

}  // namespace Veltra

#endif
