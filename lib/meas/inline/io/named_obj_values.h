// Moving values into and out of the named-object map, for the object
// readers and writers of the named-object measurements.
//
//  copyValue(to, from)   a field: to = from, every number converted when
//      the precisions differ (double to single: the nearest float); an
//      array of fields: to takes from's length, then each field is copied
//      so.
//  createObject<Value>(id, temp, file_xml, record_xml)  collective: creates
//      a Value under id in the named-object map, copies temp into it and
//      stores the two documents (XMLReader or XMLBufferWriter) as its file
//      and record XML. An id already held throws the map's
//      "NamedObjectMap::create : duplicate id = ID\n" before anything is
//      changed.
//  createFilledObject<Value>(id, fill, file_xml, record_xml)  the same with
//      the new value made in place by fill(value) (after the id was
//      created, so a duplicate id fills nothing).
//  emptyDocument(xml, root)  writes the empty element <root/> as the whole
//      document of xml: the file or record XML of an object whose source
//      carries none.
//  fetchObject<Value>(id, file_xml, record_xml)  the value held under id,
//      by reference, with its file and record XML written into the two
//      buffers. An absent id throws "NamedObjectMap::get : unknown id =
//      ID\n", a value of another type std::bad_cast; in either case the
//      buffers stay empty.
#ifndef VELTRA_NAMED_OBJ_VALUES_H
#define VELTRA_NAMED_OBJ_VALUES_H

#include <string>

#include "core/named_objmap.h"
#include "zam_multi.h"
#include "zam_outer.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <class T, class U>
void copyValue(ZAM::OLattice<T>& to, const ZAM::OLattice<U>& from) {
  to = from;
}

template <class T, class U>
void copyValue(ZAM::multi1d<ZAM::OLattice<T>>& to, const ZAM::multi1d<ZAM::OLattice<U>>& from) {
  to.resize(from.size());
  for (int i = 0; i < from.size(); ++i) to[i] = from[i];
}

template <class Value, class Fill, class FileXML, class RecordXML>
void createFilledObject(const std::string& id, Fill fill, FileXML& file_xml,
                        RecordXML& record_xml) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  map.create<Value>(id);
  fill(map.getData<Value>(id));
  map.get(id).setFileXML(file_xml);
  map.get(id).setRecordXML(record_xml);
}

template <class Value, class Temp, class FileXML, class RecordXML>
void createObject(const std::string& id, const Temp& temp, FileXML& file_xml,
                  RecordXML& record_xml) {
  createFilledObject<Value>(id, [&temp](Value& value) { copyValue(value, temp); }, file_xml,
                            record_xml);
}

inline void emptyDocument(ZAM::XMLBufferWriter& xml, const std::string& root) {
  ZAM::push(xml, root);
  ZAM::pop(xml);
}

template <class Value>
const Value& fetchObject(const std::string& id, ZAM::XMLBufferWriter& file_xml,
                         ZAM::XMLBufferWriter& record_xml) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  const Value& value = map.getData<Value>(id);
  map.get(id).getFileXML(file_xml);
  map.get(id).getRecordXML(record_xml);
  return value;
}

}  // namespace Veltra

#endif
