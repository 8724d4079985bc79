// Fields as XML object files: one XML document in which every number of a
// field stands as text, site by site, beside the file XML and record XML
// the field carries.
//
// writeXMLObject(file, root, file_xml, record_xml, field)
//     collective (the primary node writes): creates the file (an existing
//     one is replaced) holding
//       <?xml version="1.0"?>
//       <ROOT>
//         <FileXML>file_xml, unchanged</FileXML>
//         <RecordXML>record_xml, unchanged</RecordXML>
//         <Object>
//           <OLattice>...</OLattice>  one field: one elem per site,
//                                     attribute site = the lexicographic
//                                     site number, in increasing order
//                                     (zam_xml_fields.h)
//           or, for an array of colour-matrix fields (a gauge field), one
//           <elem><OLattice>...</OLattice></elem> per field, in order
//         </Object>
//       </ROOT>
//     field is any lattice field with an XML form (LatticePropagator,
//     LatticeFermion, LatticeStaggeredPropagator, ...) or a
//     multi1d<LatticeColorMatrix>. Numbers are doubles with 15 significant
//     digits. A file that cannot be opened or written ends the job in the
//     XML file writer with code 1.
// writeXMLObjectDocument(file, root, file_xml, record_xml, object)
//     the same document with the content of Object written by object(xml).
#ifndef VELTRA_XML_OBJECT_IO_H
#define VELTRA_XML_OBJECT_IO_H

#include <functional>
#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_fields.h"
#include "zam_xml_writer.h"

namespace Veltra {

void writeXMLObjectDocument(const std::string& file, const std::string& root,
                            ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                            const std::function<void(ZAM::XMLWriter&)>& object);

template <class T>
void writeXMLObject(const std::string& file, const std::string& root,
                    ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const ZAM::OLattice<T>& field) {
  writeXMLObjectDocument(file, root, file_xml, record_xml,
                         [&field](ZAM::XMLWriter& xml) { xml << field; });
}

void writeXMLObject(const std::string& file, const std::string& root,
                    ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
