// XML parameter groups kept as text: a group whose kind a factory key
// inside it selects (FermionAction/FermAct, InvertParam/invType,
// Source/SourceType, ...) is read whole and parsed only when the object is
// made by the kind the key names.
//
//  GroupXML_t    xml  the group as XML text, its own element included;
//                id   the factory key read from the group;
//                path the absolute path of the group in a document made
//                     from xml: "/" followed by the path given to the reader.
//  readXMLGroup(xml, path, type_name)
//                collective: the group at `path` (relative to the reader's
//                context) printed with its element, and the string at
//                `type_name` relative to the group. A missing or ambiguous
//                group or key element (a std::string failure of the reader)
//                prints "readXMLGroup: caught exception reading XML: " and
//                the reader's text on ZARIR::cerr and ends the job through
//                ZAM::fatal; other exception types pass through.
// A consumer opens an XMLReader on a string stream over `xml` and hands it
// with `path` to the factory's createObject under the key `id`; header
// writers insert `xml` unchanged with XMLWriter::writeXML.
#ifndef VELTRA_XML_GROUP_READER_H
#define VELTRA_XML_GROUP_READER_H

#include <string>

#include "zam_xml_reader.h"

namespace Veltra {

struct GroupXML_t {
  std::string xml;
  std::string id;
  std::string path;
};

GroupXML_t readXMLGroup(ZAM::XMLReader& xml, const std::string& path,
                        const std::string& type_name);

}  // namespace Veltra

#endif
