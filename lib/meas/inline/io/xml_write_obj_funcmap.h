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
// Each writer (collective) fetches the object first, so an absent id
// ("NamedObjectMap::get : unknown id = ID\n") or an object of another type
// (std::bad_cast) creates no file, and then writes the XML object file
// (writeXMLObject, io/xml_object_io.h) of the object's file XML, record
// XML and field, the root element named by the key:
//   <?xml version="1.0"?>
//   <KEY>
//     <FileXML>..</FileXML> <RecordXML>..</RecordXML> <Object>..</Object>
//   </KEY>
// every number of the field a double with 15 significant digits. A file
// that cannot be opened or written ends the job in the XML file writer
// with code 1.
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
