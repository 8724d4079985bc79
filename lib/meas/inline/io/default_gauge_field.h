// The run's default gauge field: the start configuration kept in the
// named-object map under the fixed id "default_gauge_field", so that
// measurements can name it like any stored object.
//
//  getId()           "default_gauge_field".
//  set(u, record)    collective: stores a copy of u under the id, with the
//                    file XML <gauge><id>0</id></gauge> and a copy of the
//                    text of `record` as record XML; the set flag goes on.
//                    Each failure ends the job through ZAM::fatal: a second
//                    set without reset with "set: gauge field already
//                    initialized"; an entry already under the id with "set:
//                    error message: " and the map's text; a cast error with
//                    "set: cast error".
//  get(u, file, record)  copies the stored field and its two XML texts to
//                    the caller. Before set: "get: gauge field not
//                    initialized"; map failures "get: error message: "
//                    with the text, or "get: cast error"; each through
//                    ZAM::fatal.
//  reset()           erases the stored entry if the flag is on and the map
//                    still holds the id (a measurement may have erased it),
//                    then turns the flag off. Map failures end the job
//                    through ZAM::fatal with "reset: ..." as above.
// Calling order in a run: reset, set, any number of get, reset. Every node
// makes the same calls; messages come from the primary node.
#ifndef VELTRA_DEFAULT_GAUGE_FIELD_H
#define VELTRA_DEFAULT_GAUGE_FIELD_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace InlineDefaultGaugeField {

std::string getId();
void set(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::XMLBufferWriter& record_xml);
void get(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::XMLBufferWriter& file_xml,
         ZAM::XMLBufferWriter& record_xml);
void reset();

}  // namespace InlineDefaultGaugeField

}  // namespace Veltra

#endif
