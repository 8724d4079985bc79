// EnumTypeMap<T>: the two-way map between the values of an enumeration and
// the strings by which XML names them. One instance per enumeration, held by
// a SingletonHolder and filled during static initialisation by the
// enumeration's registerAll (see enum_io.h for the eight maps). An
// enumeration is then its string table: registerEnumPairs, readEnum and
// writeEnum below are all that its registerAll, read and write do.
//
//  registerPair(s, t)   adds the pair to both maps and returns true. A value
//      or a string already present is a fault of the program: it ends the
//      job through ZAM::fatalLocal (every process prints: this may run
//      during static initialisation, before the primary-node streams exist)
//      with the two lines "Enum-String Insertion Failure. Enum=V String=S"
//      (or "String-Enum Insertion Failure. ..." for a repeated string) and
//      "Most Likely pair already inserted. Check relevant files for
//      duplicates" (before main starts, the process exits with status 1).
//  lookUpEnum(s)        the value of s; empty when s names no value.
//  lookUpString(t)      the string of t; empty when t has no string.
//  pairsText(typeID)    the lines "Allowed enum TYPE string-value pairs are: ",
//      "==================== " and one line "  String: S, Int value of enum:
//      V" per pair, in ascending value, without the last line end.
//  dumpMap(typeID)      pairsText and a line end on ZARIR::cout.
//  read(typeID, xml, path, t)   collective: the string of the element at
//      path, converted. A failure to read it ends the job through
//      ZAM::fatal with "Caught Exception parsing XML: " and the text. A
//      string that is not registered (matched exactly, case included)
//      prints the allowed pairs (dumpMap) and throws the std::string "No
//      enum TYPE registered for string S while parsing XML Query PATH",
//      which the caller's handler of text exceptions reports.
//  write(typeID, xml, path, t)  writes the element path holding t's string.
//      A value without a string ends the job through ZAM::fatal with "No
//      string found for enum TYPE with value V while attempting to write
//      XML " and, on the following lines, the allowed pairs (pairsText); a
//      failure of the writer ends it with "Caught Exception writing XML: "
//      and the text.
//
// EnumMapOf<T>  the SingletonHolder of T's map (theCfgTypeMap and the
//     others name it).
// registerEnumPairs<T>({{s, t}, ...})  registerPair for each pair of the
//     table, in the order given; true when every insertion did.
// readEnum(typeID, xml, path, t), writeEnum(typeID, xml, path, t)  read and
//     write of T's map.
// VELTRA_ENUM_IO(T, Env, MapName)  what an enumeration's header declares:
//     the namespace Env with typeIDString, registered and registerAll()
//     (defined in the enumeration's source: the name and the string table),
//     MapName for EnumMapOf<T>, and read(xml, path, T&) and write(xml, path,
//     const T&), readEnum and writeEnum with Env::typeIDString.
#ifndef VELTRA_ENUM_TYPE_MAP_H
#define VELTRA_ENUM_TYPE_MAP_H

#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "core/caught_error.h"
#include "core/singleton.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <typename T>
class EnumTypeMap {
 public:
  bool registerPair(const std::string& s, T t) {
    if (!enum_map.insert(std::make_pair(t, s)).second)
      ZAM::fatalLocal("Enum-String Insertion Failure. Enum=", static_cast<int>(t), " String=", s,
                      duplicate_hint);
    if (!string_map.insert(std::make_pair(s, t)).second)
      ZAM::fatalLocal("String-Enum Insertion Failure. Enum=", static_cast<int>(t), " String=", s,
                      duplicate_hint);
    return true;
  }

  std::optional<T> lookUpEnum(const std::string& s) const {
    auto it = string_map.find(s);
    if (it == string_map.end()) return std::nullopt;
    return it->second;
  }

  std::optional<std::string> lookUpString(const T& t) const {
    auto it = enum_map.find(t);
    if (it == enum_map.end()) return std::nullopt;
    return it->second;
  }

  std::string pairsText(const std::string& typeIDString) const {
    std::ostringstream os;
    os << "Allowed enum " << typeIDString << " string-value pairs are: \n==================== ";
    for (const auto& pair : enum_map)
      os << "\n  String: " << pair.second
         << ", Int value of enum: " << static_cast<int>(pair.first);
    return os.str();
  }

  void dumpMap(const std::string& typeIDString) const {
    ZARIR::cout << pairsText(typeIDString) << std::endl;
  }

  void read(const std::string& typeIDString, ZAM::XMLReader& xml, const std::string& path,
            T& t) const {
    std::string string_in;
    try {
      ZAM::read(xml, path, string_in);
    } catch (const std::string& e) {
      fatalCaught("Caught Exception parsing XML: ", e);
    }
    const std::optional<T> found = lookUpEnum(string_in);
    if (!found) {
      dumpMap(typeIDString);
      std::ostringstream os;
      os << "No enum " << typeIDString << " registered for string " << string_in
         << " while parsing XML Query " << path;
      throw os.str();
    }
    t = *found;
  }

  void write(const std::string& typeIDString, ZAM::XMLWriter& xml, const std::string& path,
             const T& t) const {
    const std::optional<std::string> string_out = lookUpString(t);
    if (!string_out)
      ZAM::fatal("No string found for enum ", typeIDString, " with value ", static_cast<int>(t),
                 " while attempting to write XML \n", pairsText(typeIDString));
    try {
      ZAM::write(xml, path, *string_out);
    } catch (const std::string& e) {
      fatalCaught("Caught Exception writing XML: ", e);
    }
  }

 private:
  static constexpr const char* duplicate_hint =
      "\nMost Likely pair already inserted. Check relevant files for duplicates";

  std::map<T, std::string> enum_map;
  std::map<std::string, T> string_map;
};

template <typename T>
using EnumMapOf = SingletonHolder<EnumTypeMap<T>, CreateUsingNew, DefaultLifetime, SingleThreaded>;

template <typename T>
bool registerEnumPairs(std::initializer_list<std::pair<const char*, T>> pairs) {
  bool success = true;
  for (const auto& pair : pairs)
    success &= EnumMapOf<T>::Instance().registerPair(pair.first, pair.second);
  return success;
}

template <typename T>
void readEnum(const std::string& typeIDString, ZAM::XMLReader& xml, const std::string& path, T& t) {
  EnumMapOf<T>::Instance().read(typeIDString, xml, path, t);
}

template <typename T>
void writeEnum(const std::string& typeIDString, ZAM::XMLWriter& xml, const std::string& path,
               const T& t) {
  EnumMapOf<T>::Instance().write(typeIDString, xml, path, t);
}

}  // namespace Veltra

#define VELTRA_ENUM_IO(T, ENV, MAP)                                             \
  namespace ENV {                                                               \
  extern const std::string typeIDString;                                        \
  extern bool registered;                                                       \
  bool registerAll();                                                           \
  }                                                                             \
  typedef EnumMapOf<T> MAP;                                                     \
  inline void read(ZAM::XMLReader& xml, const std::string& path, T& t) {        \
    readEnum(ENV::typeIDString, xml, path, t);                                  \
  }                                                                             \
  inline void write(ZAM::XMLWriter& xml, const std::string& path, const T& t) { \
    writeEnum(ENV::typeIDString, xml, path, t);                                 \
  }

#endif
