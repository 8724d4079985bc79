// The named-object map: the process-wide table through which measurements
// hand objects (gauge fields, propagators, fermions, eigenvectors) to later
// measurements of the same run, by an id chosen in the input.
//
// NamedObjectBase   the abstract entry: its file XML (where the object came
//                   from or goes) and record XML (how it was made), both
//                   held as text.
//   setFileXML(XMLReader&)        stores the reader's current context as
//                                 text (collective: printCurrentContext),
//                                 replacing the former text;
//   setFileXML(XMLBufferWriter&)  stores the writer's text so far;
//   getFileXML(XMLReader&)        opens the given reader on the stored text
//                                 (collective; empty text does not parse and
//                                 the reader's exception passes through);
//   getFileXML(XMLBufferWriter&)  writes the stored text, raw, at the
//                                 writer's current position;
//   setRecordXML / getRecordXML   the same for the record XML.
// NamedObject<T>    the entry for a value of type T (default-constructed at
//                   creation), with getData() giving the value by reference.
//
// NamedObjectMap    id (byte-wise ordered) -> entry; owns its entries.
//   create<T>(id)   makes an empty entry of T under id.
//   get(id)         the entry under id.
//   getData<T>(id)  the value of the entry under id; an entry of another
//                   value type throws std::bad_cast.
//   erase(id)       deletes the entry and removes the id.
//   check(id)       whether id is stored.
//   dump()          "Available Keys are : " and every id, one a line, on
//                   ZARIR::cout.
//   Failures throw a std::string and leave the map unchanged:
//   "NamedObjectMap::create : duplicate id = ID\n",
//   "NamedObjectMap::get : unknown id = ID\n" (get and getData),
//   "NamedObjectMap::erase : erasing unknown id = ID\n".
// TheNamedObjMap    the holder of the single map: made on first use and
//                   never destroyed, so objects still stored at the end of
//                   the run are never destroyed.
//
// Every node makes the same calls in the same order, so all nodes hold the
// same ids; each holds its own part of lattice values, and only the primary
// node's copy of the XML texts matters.
#ifndef VELTRA_NAMED_OBJMAP_H
#define VELTRA_NAMED_OBJMAP_H

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/singleton.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

class NamedObjectBase {
 public:
  virtual void setFileXML(ZAM::XMLReader& xml) = 0;
  virtual void setFileXML(ZAM::XMLBufferWriter& xml) = 0;
  virtual void setRecordXML(ZAM::XMLReader& xml) = 0;
  virtual void setRecordXML(ZAM::XMLBufferWriter& xml) = 0;
  virtual void getFileXML(ZAM::XMLReader& xml) const = 0;
  virtual void getFileXML(ZAM::XMLBufferWriter& xml) const = 0;
  virtual void getRecordXML(ZAM::XMLReader& xml) const = 0;
  virtual void getRecordXML(ZAM::XMLBufferWriter& xml) const = 0;
  virtual ~NamedObjectBase() {}
};

namespace named_obj_detail {
// Text of a reader's current context (collective).
std::string contextText(ZAM::XMLReader& xml);
// Opens `xml` on `text` (collective).
void openOn(ZAM::XMLReader& xml, const std::string& text);
}  // namespace named_obj_detail

template <typename T>
class NamedObject : public NamedObjectBase {
 public:
  NamedObject() : data() {}
  ~NamedObject() override {}

  void setFileXML(ZAM::XMLReader& xml) override { file_xml = named_obj_detail::contextText(xml); }
  void setFileXML(ZAM::XMLBufferWriter& xml) override { file_xml = xml.printCurrentContext(); }
  void setRecordXML(ZAM::XMLReader& xml) override {
    record_xml = named_obj_detail::contextText(xml);
  }
  void setRecordXML(ZAM::XMLBufferWriter& xml) override { record_xml = xml.printCurrentContext(); }

  void getFileXML(ZAM::XMLReader& xml) const override { named_obj_detail::openOn(xml, file_xml); }
  void getFileXML(ZAM::XMLBufferWriter& xml) const override { xml.writeXML(file_xml); }
  void getRecordXML(ZAM::XMLReader& xml) const override {
    named_obj_detail::openOn(xml, record_xml);
  }
  void getRecordXML(ZAM::XMLBufferWriter& xml) const override { xml.writeXML(record_xml); }

  T& getData() { return data; }
  const T& getData() const { return data; }

 private:
  T data;
  std::string file_xml;
  std::string record_xml;
};

class NamedObjectMap {
 public:
  NamedObjectMap() {}
  ~NamedObjectMap();
  NamedObjectMap(const NamedObjectMap&) = delete;
  NamedObjectMap& operator=(const NamedObjectMap&) = delete;

  template <typename T>
  void create(const std::string& id) {
    if (the_map.find(id) != the_map.end())
      throw "NamedObjectMap::create : duplicate id = " + id + "\n";
    std::unique_ptr<NamedObjectBase> entry(new NamedObject<T>());
    the_map.insert(std::make_pair(id, entry.get()));
    entry.release();
  }

  NamedObjectBase& get(const std::string& id) const;

  template <typename T>
  T& getData(const std::string& id) const {
    return dynamic_cast<NamedObject<T>&>(get(id)).getData();
  }

  void erase(const std::string& id);
  bool check(const std::string& id) const { return the_map.find(id) != the_map.end(); }
  void dump() const;

 private:
  std::map<std::string, NamedObjectBase*> the_map;
};

typedef SingletonHolder<NamedObjectMap, ZAM::CreateUsingNew, ZAM::NoDestroy,
                        ZAM::SingleThreaded>
    TheNamedObjMap;

}  // namespace Veltra

#endif
