// Simple XML writer and tag attributes; see xml_simplewriter.h.
//
// Every opening and empty tag, every value, every inserted text and the
// prologue is flushed at once, so output on disk follows a run closely;
// closing tags are not flushed by themselves.
#include "xml_simplewriter.h"

#include <sstream>

namespace XMLWriterAPI {

namespace {

// Each input character is looked at once, so the ampersands written here are not escaped again,
// but text that already holds &amp; becomes &amp;amp;. With quote set, a<"b" becomes
// a&lt;&quot;b&quot;; without it the quotes stay, as element text allows.
std::string escape(const std::string& s, bool quote) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quote) {
          out += "&quot;";
          break;
        }
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string qualified(const std::string& nsprefix, const std::string& name) {
  return nsprefix.empty() ? name : nsprefix + ":" + name;
}

std::string indent(int depth) {
  // Two spaces a level, so depth 2 gives four. The test keeps a negative depth from turning into a
  // huge unsigned length.
  return std::string(depth > 0 ? 2 * static_cast<size_t>(depth) : 0, ' ');
}

}  // namespace

std::string escapeText(const std::string& s) { return escape(s, false); }
std::string escapeAttribute(const std::string& s) { return escape(s, true); }

// ---------------------------------------------------------------- Attribute

void Attribute::initString(const std::string& nsprefix, const std::string& name,
                           const std::string& value) {
  // The name is stored with its prefix joined on, while the value is stored raw; dumpTag() escapes
  // it when the tag is written.
  name_ = qualified(nsprefix, name);
  value_ = value;
}

template <typename T>
void Attribute::init(const std::string& nsprefix, const std::string& name, const T& v) {
  std::ostringstream os;
  // Truth values become the words true and false, not 1 and 0. Floating-point values get the
  // stream's default of six significant digits, so 0.1234567 is stored as 0.123457.
  os.setf(std::ios_base::boolalpha);
  os << v;
  initString(nsprefix, name, os.str());
}

Attribute::Attribute(const std::string& name, const std::string& value) {
  initString("", name, value);
}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a standard conversion and ranks above the one to std::string. A null pointer is taken as an
// empty value.
Attribute::Attribute(const std::string& name, const char* value) {
  initString("", name, value ? value : "");
}
Attribute::Attribute(const std::string& nsprefix, const std::string& name,
                     const std::string& value) {
  initString(nsprefix, name, value);
}
Attribute::Attribute(const std::string& nsprefix, const std::string& name, const char* value) {
  initString(nsprefix, name, value ? value : "");
}

#define ATTRIBUTE_TYPED(T)                                                               \
  Attribute::Attribute(const std::string& name, T v) { init("", name, v); }             \
  Attribute::Attribute(const std::string& nsprefix, const std::string& name, T v) {     \
    init(nsprefix, name, v);                                                             \
  }

ATTRIBUTE_TYPED(bool)
ATTRIBUTE_TYPED(double)
ATTRIBUTE_TYPED(float)
ATTRIBUTE_TYPED(unsigned short)
ATTRIBUTE_TYPED(short)
ATTRIBUTE_TYPED(unsigned long)
ATTRIBUTE_TYPED(long)
ATTRIBUTE_TYPED(unsigned int)
ATTRIBUTE_TYPED(int)

#undef ATTRIBUTE_TYPED

// ----------------------------------------------------------- XMLSimpleWriter

XMLSimpleWriter::XMLSimpleWriter() : depth(0), root_written(false), text_written(false) {}

XMLSimpleWriter::~XMLSimpleWriter() = default;

void XMLSimpleWriter::dumpTag(const std::string& nsprefix, const std::string& tagname,
                              const AttributeList& al, bool is_empty) {
  std::ostream& os = getOstream();
  // An empty stack after a root was written means that the root is closed. The test precedes all
  // output, so a refused tag leaves the stream and the state as they were.
  if (root_written && namestack.empty())
    throw std::string("Attempt to write second root tag -- this is not XML compliant: tagname = ") +
        tagname + "\n";
  std::string qname = qualified(nsprefix, tagname);
  // The line break comes before the tag and not after it, so a value written next follows the tag
  // directly, without added white space.
  os << "\n" << indent(depth) << "<" << qname;
  for (const Attribute& a : al) {
    if (a.isEmpty()) continue;
    os << "  " << a.getName() << "=\"" << escapeAttribute(a.getValue()) << "\"";
  }
  if (is_empty) {
    os << "/>";
  } else {
    os << ">";
    // The qualified name is stacked so that closeTag() writes the same prefix again. The stack and
    // depth must change together; an empty tag alters neither.
    namestack.push(qname);
    ++depth;
  }
  os.flush();
  root_written = true;
  text_written = false;
}

void XMLSimpleWriter::openTag(const std::string& tagname) {
  dumpTag("", tagname, AttributeList(), false);
}
void XMLSimpleWriter::openTag(const std::string& nsprefix, const std::string& tagname) {
  dumpTag(nsprefix, tagname, AttributeList(), false);
}
void XMLSimpleWriter::openTag(const std::string& tagname, const AttributeList& al) {
  dumpTag("", tagname, al, false);
}
void XMLSimpleWriter::openTag(const std::string& nsprefix, const std::string& tagname,
                              const AttributeList& al) {
  dumpTag(nsprefix, tagname, al, false);
}

void XMLSimpleWriter::emptyTag(const std::string& tagname) {
  dumpTag("", tagname, AttributeList(), true);
}
void XMLSimpleWriter::emptyTag(const std::string& tagname, const AttributeList& al) {
  dumpTag("", tagname, al, true);
}
void XMLSimpleWriter::emptyTag(const std::string& nsprefix, const std::string& tagname,
                               const AttributeList& al) {
  dumpTag(nsprefix, tagname, al, true);
}

void XMLSimpleWriter::closeTag() {
  std::ostream& os = getOstream();
  if (namestack.empty()) throw std::string("Attempt to close non existent tag");
  std::string name = namestack.top();
  namestack.pop();
  --depth;
  // After a value the closing tag stays on the same line, as in <a>5</a>. After a child element it
  // goes on its own line, indented like its opening tag, which is why depth is lowered first.
  if (!text_written) os << "\n" << indent(depth);
  os << "</" << name << ">";
  // For the enclosing element the last thing written is now a child, not text.
  text_written = false;
}

void XMLSimpleWriter::checkInsideElement() {
  if (namestack.empty()) throw std::string("Attempt to write before opening root tag\n");
}

template <typename T>
void XMLSimpleWriter::writePrimitive(const T& output, int digits) {
  std::ostream& os = getOstream();
  checkInsideElement();
  if (digits > 0) {
    // The former precision is put back because the stream also serves later output.
    std::streamsize old = os.precision(digits);
    os << output;
    os.precision(old);
  } else {
    os.setf(std::ios_base::boolalpha);
    os << output;
  }
  // Set even when the value is an empty string, so the element is then closed on the same line.
  text_written = true;
  os.flush();
}

// Escaping happens here, before the shared path, because writePrimitive() sends its argument to
// the stream as it is.
void XMLSimpleWriter::write(const std::string& output) { writePrimitive(escapeText(output)); }
void XMLSimpleWriter::write(const char* output) { write(std::string(output ? output : "")); }
void XMLSimpleWriter::write(const int& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const unsigned int& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const short& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const unsigned short& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const long& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const unsigned long& output) { writePrimitive(output); }
void XMLSimpleWriter::write(const float& output) {
  // Widening to double exposes digits beyond float precision; seven significant digits hide them
  // again, so 0.1f is written as 0.1.
  writePrimitive(static_cast<double>(output), 7);
}
void XMLSimpleWriter::write(const double& output) { writePrimitive(output, 15); }
void XMLSimpleWriter::write(const bool& output) { writePrimitive(output); }

// The text goes out unescaped and without the check for an open element, so the caller answers for
// its being well formed. depth, the tag stack and text_written are not updated.
void XMLSimpleWriter::writeXML(const std::string& output) {
  std::ostream& os = getOstream();
  os << output << "\n";
  os.flush();
}

// XML allows the declaration only at the very start of a document, so this must be called before
// the first tag. It changes no writer state and cannot check that order.
void XMLSimpleWriter::writePrologue(std::ostream& os) const {
  os << "<?xml version=\"1.0\"?>\n\n";
  os.flush();
}

}  // namespace XMLWriterAPI
