// What the gauge-state and fermion-state registries share: the default
// group of a kind and the choice of key and path in their readers.
//
//  keyOnlyGroup(group, key)  the GroupXML_t of an element `group` holding
//      only Name = key: xml the element's text (without an XML declaration,
//      so that writing it back into an output document keeps that document
//      well formed), id key, path `group`.
//  stateKey(paramtop, group, fallback, key, path)  collective: with a child
//      `group` below paramtop, key = its Name and path = `group`; otherwise
//      key = fallback and path = "." (the kind then reads the caller's own
//      element). A missing Name passes the reader's text to the caller.
#ifndef VELTRA_STATE_GROUP_H
#define VELTRA_STATE_GROUP_H

#include <string>

#include "core/xml_group_reader.h"
#include "zam_xml_reader.h"

namespace Veltra {

GroupXML_t keyOnlyGroup(const std::string& group, const std::string& key);
void stateKey(ZAM::XMLReader& paramtop, const std::string& group, const std::string& fallback,
              std::string& key, std::string& path);

}  // namespace Veltra

#endif
