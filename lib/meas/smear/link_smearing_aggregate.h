// Registration of every link smearing, and the default link-smearing
// group.
//
//  LinkSmearingEnv::registerAll()  the first call registers APE_SMEAR,
//      HYP_SMEAR, NONE and STOUT_SMEAR, in this order, in the link-smearing
//      factory and returns the AND of their results; later calls return
//      true at once.
//  LinkSmearingEnv::nullXMLGroup()  the group used where none is given:
//      xml the document text of <LinkSmearing><version>1</version>
//      <LinkSmearingType>NONE</LinkSmearingType></LinkSmearing> (with its
//      prologue), id "NONE", path empty.
#ifndef VELTRA_LINK_SMEARING_AGGREGATE_H
#define VELTRA_LINK_SMEARING_AGGREGATE_H

#include "core/xml_group_reader.h"

namespace Veltra {

namespace LinkSmearingEnv {
bool registerAll();
GroupXML_t nullXMLGroup();
}  // namespace LinkSmearingEnv

}  // namespace Veltra

#endif
