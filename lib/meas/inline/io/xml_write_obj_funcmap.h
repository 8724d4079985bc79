// The XML write map: writes a named object as one XML document in which
// every number of the field stands as text, site by site.
//
// TheXMLWriteObjFuncMap  the process-wide FunctionMap (made on first use)
//     from a type name to a writer called as (object_id, file).
// XMLWriteObjCallMapEnv::registerAll()  fills it once; later calls return
//     true at once. Keys, in the order inserted: "LatticePropagator",
//     "LatticeFermion", "LatticeStaggeredPropagator",
//     "Multi1dLatticeColorMatrix".
//
// The document (collective; written by the primary node):
//   <?xml version="1.0"?>
//   <KEY>                         the key is the root element's name
//     <FileXML>the object's file XML, unchanged</FileXML>
//     <RecordXML>the object's record XML, unchanged</RecordXML>
//     <Object>
//       <OLattice>...</OLattice>  one field: one elem per site, attribute
//                                 site = the lexicographic site number, in
//                                 increasing order (zam_xml_fields.h)
//       or, for a gauge field, one <elem><OLattice>...</OLattice></elem>
//       per field of the array, in order
//     </Object>
//   </KEY>
// Numbers are doubles with 15 significant digits. The object is fetched
// before the file is opened: an absent id ("NamedObjectMap::get : unknown
// id = ID\n") or an object of another type (std::bad_cast) creates no file.
// A file that cannot be opened or written ends the job in the XML file
// writer with code 1.
#ifndef VELTRA_XML_WRITE_OBJ_FUNCMAP_H
#define VELTRA_XML_WRITE_OBJ_FUNCMAP_H

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

namespace XMLWriteObjCallMapEnv {
struct DumbDisambiguator {};
bool registerAll();
}  // namespace XMLWriteObjCallMapEnv

typedef SingletonHolder<FunctionMap<XMLWriteObjCallMapEnv::DumbDisambiguator, void, std::string,
                                    MakeTypelist<const std::string&, const std::string&>::Result>>
    TheXMLWriteObjFuncMap;

}  // namespace Veltra

#endif
