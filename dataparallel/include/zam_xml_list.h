// Arrays of records in XML: one group element holding one child element
// "elem" per entry, in array order.
//
// read(xml, path, a): collective. Derives a reader on the array element at
//   `path` (its failure passes through, `a` untouched), counts the "elem"
//   children, resizes `a` to that count and reads entry i with the
//   element type's reader read(XMLReader&, "elem[i+1]", T&) on the derived
//   reader. A failure of the count raises "Exception occurred while
//   counting elem during array read \n"; a std::string failure of entry i
//   raises "Failed to match element <i> of array with query elem[<i+1>]\n"
//   "Query returned error: " followed by the entry's text, so nested
//   arrays give nested messages, the innermost last. Other exception types
//   pass through unchanged. Failures arrive on every node alike.
//   T needs a default constructor and an element reader found by
//   argument-dependent lookup; the element types with a one-element text
//   form (zam_xml_array.h) have overloads of their own and never get here.
//
// write(xml, name, a): the element `name` holding write(xml, "elem", a[i])
//   for each entry; output on the primary node only.
#ifndef ZAM_XML_LIST_H
#define ZAM_XML_LIST_H

#include <sstream>
#include <string>

#include "zam_multi.h"
#include "zam_xml_array.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace ZAM {

template <typename T>
void read(XMLReader& xml, const std::string& s, multi1d<T>& input) {
  XMLReader arraytop(xml, s);
  std::ostringstream error_message;
  const std::string elemName = "elem";

  int array_size = 0;
  try {
    array_size = arraytop.count(elemName);
  } catch (const std::string&) {
    error_message << "Exception occurred while counting " << elemName << " during array read "
                  << std::endl;
    throw error_message.str();
  }

  input.resize(array_size);
  for (int i = 0; i < input.size(); ++i) {
    std::ostringstream element_xpath;
    element_xpath << elemName << "[" << (i + 1) << "]";
    try {
      read(arraytop, element_xpath.str(), input[i]);
    } catch (const std::string& e) {
      error_message << "Failed to match element " << i << " of array with query "
                    << element_xpath.str() << std::endl
                    << "Query returned error: " << e;
      throw error_message.str();
    }
  }
  arraytop.close();
}

template <typename T>
void write(XMLWriter& xml, const std::string& s, const multi1d<T>& s1) {
  xml.openTag(s);
  for (int index = 0; index < s1.size(); ++index) write(xml, "elem", s1[index]);
  xml.closeTag();
}

}  // namespace ZAM

#endif
