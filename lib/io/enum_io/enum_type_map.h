// EnumTypeMap<T>: the two-way map between the values of an enumeration and
// the strings by which XML names them. One instance per enumeration, held by
// a SingletonHolder and filled during static initialisation by the
// enumeration's registerAll (see enum_io.h for the eight maps).
//
//  registerPair(s, t)   adds the pair to both maps and returns true. A value
//      or a string already present is a fault of the program: it prints
//      "Enum-String Insertion Failure. Enum=V String=S" (or "String-Enum
//      Insertion Failure. ..." for a repeated string) and "Most Likely pair
//      already inserted. Check relevant files for duplicates" on the
//      standard error stream of every process and ends the job with code 1
//      (before main starts, the process exits with status 1).
//  lookUpEnum(s)        the value of s; throws EnumLookupException.
//  lookUpString(t)      the string of t; throws StringLookupException.
//  dumpMap(typeID)      on ZARIR::cout: "Allowed enum TYPE string-value pairs
//      are: ", "==================== " and one line "  String: S, Int value
//      of enum: V" per pair, in ascending value.
//  read(typeID, xml, path, t)   collective: the string of the element at
//      path, converted. A failure to read it prints "Caught Exception
//      parsing XML: " and the text on ZARIR::cerr and ends the job with code
//      1. A string that is not registered (matched exactly, case included)
//      prints the allowed pairs and throws the std::string "No enum TYPE
//      registered for string S while parsing XML Query PATH", which the
//      caller's handler of text exceptions reports.
//  write(typeID, xml, path, t)  writes the element path holding t's string.
//      A value without a string prints "No string found for enum TYPE with
//      value V while attempting to write XML " on ZARIR::cerr and the
//      allowed pairs, and ends the job with code 1; a failure of the writer
//      prints "Caught Exception writing XML: " and the text and ends the job
//      with code 1.
#ifndef VELTRA_ENUM_TYPE_MAP_H
#define VELTRA_ENUM_TYPE_MAP_H

#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "singleton.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <typename T>
class EnumTypeMap {
 public:
  // A string that names no value.
  struct EnumLookupException {
    explicit EnumLookupException(const std::string& s) : enum_string(s) {}
    std::string enum_string;
  };
  // A value that has no string.
  struct StringLookupException {
    explicit StringLookupException(const T& t) : enum_value(t) {}
    T enum_value;
  };

  bool registerPair(const std::string& s, T t) {
    if (!enum_map.insert(std::make_pair(t, s)).second) insertionFailure("Enum-String", s, t);
    if (!string_map.insert(std::make_pair(s, t)).second) insertionFailure("String-Enum", s, t);
    return true;
  }

  T lookUpEnum(const std::string& s) const {
    auto it = string_map.find(s);
    if (it == string_map.end()) throw EnumLookupException(s);
    return it->second;
  }

  std::string lookUpString(const T& t) const {
    auto it = enum_map.find(t);
    if (it == enum_map.end()) throw StringLookupException(t);
    return it->second;
  }

  void dumpMap(const std::string& typeIDString) const {
    ZARIR::cout << "Allowed enum " << typeIDString << " string-value pairs are: " << std::endl;
    ZARIR::cout << "==================== " << std::endl;
    for (const auto& pair : enum_map)
      ZARIR::cout << "  String: " << pair.second
                  << ", Int value of enum: " << static_cast<int>(pair.first) << std::endl;
  }

  void read(const std::string& typeIDString, ZAM::XMLReader& xml, const std::string& path,
            T& t) const {
    std::string string_in;
    try {
      ZAM::read(xml, path, string_in);
    } catch (const std::string& e) {
      ZAM::fatal("Caught Exception parsing XML: ", e);
    }
    try {
      t = lookUpEnum(string_in);
    } catch (const EnumLookupException& e) {
      dumpMap(typeIDString);
      std::ostringstream os;
      os << "No enum " << typeIDString << " registered for string " << e.enum_string
         << " while parsing XML Query " << path;
      throw os.str();
    }
  }

  void write(const std::string& typeIDString, ZAM::XMLWriter& xml, const std::string& path,
             const T& t) const {
    std::string string_out;
    try {
      string_out = lookUpString(t);
    } catch (const StringLookupException& e) {
      ZARIR::cerr << "No string found for enum " << typeIDString << " with value "
                  << static_cast<int>(e.enum_value) << " while attempting to write XML "
                  << std::endl;
      dumpMap(typeIDString);
      ZAM::ZAM_abort(1);
    }
    try {
      ZAM::write(xml, path, string_out);
    } catch (const std::string& e) {
      ZAM::fatal("Caught Exception writing XML: ", e);
    }
  }

 private:
  [[noreturn]] static void insertionFailure(const char* which, const std::string& s, const T& t) {
    // Every process reports: this may run before the primary-node streams
    // exist (static initialisation).
    std::cerr << which << " Insertion Failure. Enum=" << static_cast<int>(t) << " String=" << s
              << std::endl;
    std::cerr << "Most Likely pair already inserted. Check relevant files for duplicates"
              << std::endl;
    std::cerr.flush();
    ZAM::ZAM_abort(1);
  }

  std::map<T, std::string> enum_map;
  std::map<std::string, T> string_map;
};

}  // namespace Veltra

#endif
