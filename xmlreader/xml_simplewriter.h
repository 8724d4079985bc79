// Simple XML writer and tag attributes.
//
// XMLSimpleWriter turns calls (open a tag, write a value, close a tag) into
// indented XML on the stream that a derived class supplies through
// getOstream(). The layout is the one every document of the system has:
// each opening or empty tag on a new line indented two blanks per open
// element, a value directly after its opening tag with the closing tag on
// the same line, other closing tags on their own line under the opening
// tag, two blanks before each attribute, nothing after the final closing
// tag. Doubles are written with 15 significant digits, floats with 7,
// truth values as true and false.
//
// Text is escaped on output: & < > in values, and also " in attribute
// values, so a reader gives back the original text. writeXML inserts
// ready-made XML unchanged.
//
// Misuse is refused with a std::string exception before anything is
// written: a value outside any element ("Attempt to write before opening
// root tag"), a second top-level element ("Attempt to write second root
// tag ..."), a closing tag with nothing open ("Attempt to close non
// existent tag"). The writer does not examine the stream's state.
#ifndef XMLREADER_XML_SIMPLEWRITER_H
#define XMLREADER_XML_SIMPLEWRITER_H

#include <list>
#include <ostream>
#include <stack>
#include <string>

namespace XMLWriterAPI {

// Text with & < > replaced by entity references.
std::string escapeText(const std::string& s);
// Text with & < > " replaced by entity references.
std::string escapeAttribute(const std::string& s);

// A name and a value text written inside an opening or empty tag. The
// name is "prefix:name" when a non-empty prefix is given. An attribute
// whose name or value is empty is skipped when a tag is written. Typed
// values are formatted with default precision (6 digits for floating
// values) and truth values as true and false.
class Attribute {
 public:
  Attribute() = default;
  Attribute(const std::string& name, const std::string& value);
  Attribute(const std::string& name, const char* value);
  Attribute(const std::string& nsprefix, const std::string& name, const std::string& value);
  Attribute(const std::string& nsprefix, const std::string& name, const char* value);

  Attribute(const std::string& name, bool v);
  Attribute(const std::string& name, double v);
  Attribute(const std::string& name, float v);
  Attribute(const std::string& name, unsigned short v);
  Attribute(const std::string& name, short v);
  Attribute(const std::string& name, unsigned long v);
  Attribute(const std::string& name, long v);
  Attribute(const std::string& name, unsigned int v);
  Attribute(const std::string& name, int v);

  Attribute(const std::string& nsprefix, const std::string& name, bool v);
  Attribute(const std::string& nsprefix, const std::string& name, double v);
  Attribute(const std::string& nsprefix, const std::string& name, float v);
  Attribute(const std::string& nsprefix, const std::string& name, unsigned short v);
  Attribute(const std::string& nsprefix, const std::string& name, short v);
  Attribute(const std::string& nsprefix, const std::string& name, unsigned long v);
  Attribute(const std::string& nsprefix, const std::string& name, long v);
  Attribute(const std::string& nsprefix, const std::string& name, unsigned int v);
  Attribute(const std::string& nsprefix, const std::string& name, int v);

  const std::string& getName() const { return name_; }
  const std::string& getValue() const { return value_; }
  bool isEmpty() const { return name_.empty() || value_.empty(); }

 private:
  void initString(const std::string& nsprefix, const std::string& name, const std::string& value);
  template <typename T>
  void init(const std::string& nsprefix, const std::string& name, const T& v);

  std::string name_;
  std::string value_;
};

using AttributeList = std::list<Attribute>;

class XMLSimpleWriter {
 public:
  XMLSimpleWriter();
  virtual ~XMLSimpleWriter();

  // The stream the text goes to, owned by the derived writer.
  virtual std::ostream& getOstream() = 0;

  void openTag(const std::string& tagname);
  void openTag(const std::string& nsprefix, const std::string& tagname);
  void openTag(const std::string& tagname, const AttributeList& al);
  void openTag(const std::string& nsprefix, const std::string& tagname, const AttributeList& al);

  void emptyTag(const std::string& tagname);
  void emptyTag(const std::string& tagname, const AttributeList& al);
  void emptyTag(const std::string& nsprefix, const std::string& tagname, const AttributeList& al);

  // Closes the innermost open element.
  void closeTag();

  // One value as element text.
  void write(const std::string& output);
  void write(const char* output);
  void write(const int& output);
  void write(const unsigned int& output);
  void write(const short& output);
  void write(const unsigned short& output);
  void write(const long& output);
  void write(const unsigned long& output);
  void write(const float& output);
  void write(const double& output);
  void write(const bool& output);

  // Inserts ready-made XML text unchanged, followed by a line end. No check
  // and no change of the nesting state.
  void writeXML(const std::string& output);

  // Writes "<?xml version="1.0"?>" and two line ends to `os`, flushed.
  void writePrologue(std::ostream& os) const;

 protected:
  int depth;               // open elements; set by each concrete writer
  bool root_written;       // a first tag has been written
  bool text_written;       // the last thing written was a value
  std::stack<std::string> namestack;  // qualified names of open elements

 private:
  void dumpTag(const std::string& nsprefix, const std::string& tagname, const AttributeList& al,
               bool is_empty);
  void checkInsideElement();
  // The value as element text; digits > 0 writes a number with that many
  // significant digits, the stream's own precision kept.
  template <typename T>
  void writePrimitive(const T& output, int digits = 0);
};

}  // namespace XMLWriterAPI

#endif
