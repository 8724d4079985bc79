// Registration of every quark displacement, and the default displacement
// group.
//
//  QuarkDisplacementEnv::registerAll()  the first call registers NONE,
//      SIMPLE_DISPLACEMENT, the 32 derivative displacements and
//      GAMMA_INSERTION, in this order, every one even after a false result,
//      and returns the AND of their results; later calls return true at
//      once.
//  QuarkDisplacementEnv::nullXMLGroup()  the group used where no
//      Displacement is given: xml the text <Displacement><DisplacementType>
//      NONE</DisplacementType></Displacement> without an XML prologue (so a
//      writer that inserts a stored group never puts a declaration inside
//      its document), id "NONE", path empty. The text exists on the primary
//      node, which alone parses group texts.
#ifndef VELTRA_QUARK_DISPLACEMENT_AGGREGATE_H
#define VELTRA_QUARK_DISPLACEMENT_AGGREGATE_H

#include "core/xml_group_reader.h"

namespace Veltra {

namespace QuarkDisplacementEnv {
bool registerAll();
GroupXML_t nullXMLGroup();
}  // namespace QuarkDisplacementEnv

}  // namespace Veltra

#endif
