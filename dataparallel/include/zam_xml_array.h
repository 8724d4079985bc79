// Arrays of numbers and truth values in XML.
//
// A multi1d of a word type, or of the one-value types that hold one word
// (Real, RealF, Integer, Boolean), is ONE element whose text holds all
// values separated by single blanks, e.g. <nrow>4 4 4 8</nrow>; an empty
// array is the element with empty text. Truth values are the digits 1 and
// 0; doubles (and Real) carry 15 significant digits, floats (and RealF) 7.
// A one-value array reads and writes exactly like an array of its word.
//
// write(xml, name, a): the element `name` with the values of `a`; output on
//   the primary node only, no communication.
// read(xml, path, a): collective. The text of the element at `path` is read
//   on the primary node and broadcast; every node converts it alike. Any
//   white space separates values. A value that cannot be converted (also
//   the last one: "1 2 x", "1 2 -", an integer too large for its type, a 2
//   in a truth-value array) throws the std::string "Error in reading array
//   " + path + "\n" and leaves `a` unchanged. Errors of the string read
//   (missing element, several elements, child elements) pass through. On
//   success `a` is resized to the number of values (its old elements are
//   dropped) and filled.
#ifndef ZAM_XML_ARRAY_H
#define ZAM_XML_ARRAY_H

#include <string>

#include "zam_multi.h"
#include "zam_outer.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace ZAM {

// The element `s` holding the blank-separated values of `s1`, formatted
// with the stream defaults (no precision set).
template <typename T>
void writeArrayPrimitive(XMLWriter& xml, const std::string& s, const multi1d<T>& s1);
// Reads the blank-separated values of the element at `s` into `result`.
template <typename T>
void readArrayPrimitive(XMLReader& xml, const std::string& s, multi1d<T>& result);

void write(XMLWriter& xml, const std::string& s, const multi1d<bool>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<short>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned short>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<int>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned int>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<long>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned long>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<float>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<double>& s1);
// Boolean, Integer, RealF and Real.
void write(XMLWriter& xml, const std::string& s, const multi1d<OScalar<SimpleSite<bool>>>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<OScalar<SimpleSite<int>>>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<OScalar<SimpleSite<float>>>& s1);
void write(XMLWriter& xml, const std::string& s, const multi1d<OScalar<SimpleSite<double>>>& s1);

void read(XMLReader& xml, const std::string& s, multi1d<bool>& input);
void read(XMLReader& xml, const std::string& s, multi1d<short>& input);
void read(XMLReader& xml, const std::string& s, multi1d<unsigned short>& input);
void read(XMLReader& xml, const std::string& s, multi1d<int>& input);
void read(XMLReader& xml, const std::string& s, multi1d<unsigned int>& input);
void read(XMLReader& xml, const std::string& s, multi1d<long>& input);
void read(XMLReader& xml, const std::string& s, multi1d<unsigned long>& input);
void read(XMLReader& xml, const std::string& s, multi1d<float>& input);
void read(XMLReader& xml, const std::string& s, multi1d<double>& input);
// Boolean, Integer, RealF and Real.
void read(XMLReader& xml, const std::string& s, multi1d<OScalar<SimpleSite<bool>>>& input);
void read(XMLReader& xml, const std::string& s, multi1d<OScalar<SimpleSite<int>>>& input);
void read(XMLReader& xml, const std::string& s, multi1d<OScalar<SimpleSite<float>>>& input);
void read(XMLReader& xml, const std::string& s, multi1d<OScalar<SimpleSite<double>>>& input);

}  // namespace ZAM

#endif
