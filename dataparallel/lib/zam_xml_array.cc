// Arrays of numbers and truth values in XML; see zam_xml_array.h.
//
// Writing formats the text on the primary node only (the other nodes
// write nothing anyway). Reading parses the broadcast text on every node
// into a scratch vector first, so a malformed text leaves the array as it
// was. A one-value element (Real, ...) is formatted and extracted through
// its word.
#include "zam_xml_array.h"

#include <climits>
#include <sstream>
#include <vector>

#include "zam_layout.h"
#include "zam_xml_fields.h"

namespace ZAM {

namespace {

// The text form of one array element: the word itself, or the word a
// one-value container holds.
template <typename T>
const T& textWord(const T& v) {
  return v;
}
template <typename W>
const W& textWord(const OScalar<SimpleSite<W>>& v) {
  return v.elem().elem().elem().elem();
}

// The values of `a` separated by single blanks; precision < 0 keeps the
// stream default.
template <typename T>
std::string formatValues(const multi1d<T>& a, int precision) {
  if (!Layout::primaryNode()) return std::string();
  std::ostringstream os;
  if (precision > 0) os.precision(precision);
  for (int i = 0; i < a.size(); ++i) {
    if (i > 0) os << ' ';
    os << textWord(a[i]);
  }
  return os.str();
}

template <typename T>
void writeFormatted(XMLWriter& xml, const std::string& s, const multi1d<T>& a, int precision) {
  std::string text = formatValues(a, precision);
  xml.openTag(s);
  xml.write(text);
  xml.closeTag();
}

// float is written widened to double with 7 digits.
template <typename T>
void writeFloats(XMLWriter& xml, const std::string& s, const multi1d<T>& a) {
  std::string text;
  if (Layout::primaryNode()) {
    std::ostringstream os;
    os.precision(7);
    for (int i = 0; i < a.size(); ++i) {
      if (i > 0) os << ' ';
      os << static_cast<double>(textWord(a[i]));
    }
    text = os.str();
  }
  xml.openTag(s);
  xml.write(text);
  xml.closeTag();
}

}  // namespace

template <typename T>
void writeArrayPrimitive(XMLWriter& xml, const std::string& s, const multi1d<T>& s1) {
  writeFormatted(xml, s, s1, -1);
}

template <typename T>
void readArrayPrimitive(XMLReader& xml, const std::string& s, multi1d<T>& result) {
  std::string text;
  xml.get(s, text);

  std::istringstream is(text);
  std::vector<T> values;
  while (true) {
    is >> std::ws;
    if (is.eof()) break;
    T v;
    if (!(is >> v) || values.size() >= static_cast<size_t>(INT_MAX))
      throw std::string("Error in reading array " + s + "\n");
    values.push_back(v);
  }

  result.resize(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) result[static_cast<int>(i)] = values[i];
}

#define ZAM_XML_ARRAY_TYPE(T)                                                             \
  template void writeArrayPrimitive<T>(XMLWriter&, const std::string&, const multi1d<T>&); \
  template void readArrayPrimitive<T>(XMLReader&, const std::string&, multi1d<T>&);       \
  void read(XMLReader& xml, const std::string& s, multi1d<T>& input) {                    \
    readArrayPrimitive(xml, s, input);                                                    \
  }

ZAM_XML_ARRAY_TYPE(bool)
ZAM_XML_ARRAY_TYPE(short)
ZAM_XML_ARRAY_TYPE(unsigned short)
ZAM_XML_ARRAY_TYPE(int)
ZAM_XML_ARRAY_TYPE(unsigned int)
ZAM_XML_ARRAY_TYPE(long)
ZAM_XML_ARRAY_TYPE(unsigned long)
ZAM_XML_ARRAY_TYPE(float)
ZAM_XML_ARRAY_TYPE(double)
ZAM_XML_ARRAY_TYPE(Boolean)
ZAM_XML_ARRAY_TYPE(Integer)
ZAM_XML_ARRAY_TYPE(RealF)
ZAM_XML_ARRAY_TYPE(Real)

#undef ZAM_XML_ARRAY_TYPE

void write(XMLWriter& xml, const std::string& s, const multi1d<bool>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<short>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned short>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<int>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned int>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<long>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<unsigned long>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<float>& s1) {
  writeFloats(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<double>& s1) {
  writeFormatted(xml, s, s1, 15);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<Boolean>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<Integer>& s1) {
  writeArrayPrimitive(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<RealF>& s1) {
  writeFloats(xml, s, s1);
}
void write(XMLWriter& xml, const std::string& s, const multi1d<Real>& s1) {
  writeFormatted(xml, s, s1, 15);
}

}  // namespace ZAM
