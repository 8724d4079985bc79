// Registration of every quark smearing, and the default quark-smearing
// group.
//
//  QuarkSmearingEnv::registerAll()  the first call registers NONE and
//      GAUGE_INV_GAUSSIAN, both even after a false result, and returns the
//      AND of their results; later calls return true at once.
//  QuarkSmearingEnv::nullXMLGroup()  the group of the smearing that does
//      nothing: xml the text <SmearingParam><wvf_kind>NONE</wvf_kind>
//      </SmearingParam> without an XML prologue (so a writer that inserts a
//      stored group never puts a declaration inside its document), id
//      "NONE", path empty. The text exists on the primary node, which alone
//      parses group texts.
#ifndef VELTRA_QUARK_SMEARING_AGGREGATE_H
#define VELTRA_QUARK_SMEARING_AGGREGATE_H

#include "core/xml_group_reader.h"

namespace Veltra {

namespace QuarkSmearingEnv {
bool registerAll();
GroupXML_t nullXMLGroup();
}  // namespace QuarkSmearingEnv

}  // namespace Veltra

#endif
