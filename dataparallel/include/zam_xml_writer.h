// Data-parallel XML writers.
//
// Every node makes every writer call in the same order; only the primary
// node produces text. The nesting bookkeeping of the simple writer (open
// elements, root-written and text-written flags) runs on every node alike
// while the text goes to a discarding stream on the other nodes, so a
// misuse of a writer (a value outside any element, a second root element,
// a closing tag with nothing open) raises the same std::string exception
// on every node, without any communication.
//
//  XMLWriter        the interface of all writers (abstract).
//  XMLBufferWriter  text kept in memory; str() adds the prologue.
//  XMLFileWriter    text written to a file opened by the primary node.
//                   A file that cannot be opened ends the job (code 1)
//                   through fatalLocal on the primary node with "Error
//                   opening write file = NAME"; a write, flush or close
//                   that fails ends it through ZAM_error_exit with "Error
//                   writing file = NAME" or "Error closing write file =
//                   NAME" (checked at flush, close and destruction, also
//                   after the layer has stopped).
//  XMLArrayWriter   an array of groups written into another writer: one
//                   named element holding one "elem" child per entry, the
//                   entry count checked when a positive size is given.
//                   Misuse and a wrong count end the job through
//                   ZAM_error_exit on every node alike. Destroyed while
//                   an exception passes, it leaves the array open and
//                   checks nothing, so that the exception reaches its
//                   handler.
//
// Free functions: push/pop for nested groups, write(xml, name, value) for
// one named value, operator<< for a bare value or a buffered document.
// Values: integers in decimal, bool as true/false, double with 15 and
// float with 7 significant digits, strings escaped (& < >), a char as the
// number of its code (0..255).
#ifndef ZAM_XML_WRITER_H
#define ZAM_XML_WRITER_H

#include <fstream>
#include <ostream>
#include <sstream>
#include <stack>
#include <string>

#include "xml_simplewriter.h"

namespace ZAM {

class XMLArrayWriter;

class XMLWriter : protected XMLWriterAPI::XMLSimpleWriter {
 public:
  XMLWriter();
  ~XMLWriter() override;

  // The stream this writer's text goes to: the real one on the primary
  // node, a stream that discards everything on the others.
  std::ostream& getOstream() override = 0;

  virtual void openSimple(const std::string& name);
  virtual void closeSimple();
  virtual void openStruct(const std::string& name);
  virtual void closeStruct();

  void openTag(const std::string& tagname);
  void openTag(const std::string& nsprefix, const std::string& tagname);
  void openTag(const std::string& tagname, const XMLWriterAPI::AttributeList& al);
  void openTag(const std::string& nsprefix, const std::string& tagname,
               const XMLWriterAPI::AttributeList& al);

  void emptyTag(const std::string& tagname);
  void emptyTag(const std::string& tagname, const XMLWriterAPI::AttributeList& al);
  void emptyTag(const std::string& nsprefix, const std::string& tagname,
                const XMLWriterAPI::AttributeList& al);

  void closeTag();

  void write(const std::string& output);
  void write(const int& output);
  void write(const unsigned int& output);
  void write(const short& output);
  void write(const unsigned short& output);
  void write(const long& output);
  void write(const unsigned long& output);
  void write(const float& output);
  void write(const double& output);
  void write(const bool& output);

  // Inserts ready-made XML unchanged, followed by a line end.
  void writeXML(const std::string& output);

  // The number of elements open now (the same on every node).
  int openElements() const { return depth; }

 protected:
  // A stream that writes nothing, for nodes other than the primary.
  static std::ostream& discardStream();
  int outerDepth(const XMLWriter& w) const { return w.depth; }
};

class XMLBufferWriter : public XMLWriter {
 public:
  XMLBufferWriter();
  ~XMLBufferWriter() override;

  // The text written so far, without prologue; empty off the primary node.
  std::string printCurrentContext() const;
  // The prologue, the text written so far and one line end; empty off
  // the primary node.
  std::string str() const;

  std::ostream& getOstream() override;

 private:
  std::ostringstream output_stream;
};

class XMLFileWriter : public XMLWriter {
 public:
  XMLFileWriter();
  explicit XMLFileWriter(const std::string& filename, bool write_prologue = true);
  // Closes a file still open on the primary node, without communication;
  // a failed write or close of it ends the job.
  ~XMLFileWriter() override;

  // Primary node: opens (creates or truncates) the file, writing the
  // prologue when asked. Resets the depth on every node; the rest of the
  // nesting state stays, so one writer writes one document. No
  // communication.
  void open(const std::string& filename, bool write_prologue = true);

  // Collective once the layer is running (false without communication
  // before): the primary node's answer on every node.
  bool is_open();
  bool fail() const;
  // Collective: flush or close the primary node's file; a failure ends
  // the job with a message naming the file.
  void flush();
  void close();

  std::ostream& getOstream() override;

  // Primary node, no communication (the fatal path, the destructor):
  // flush and close the file if it is open; a failure ends the job.
  void closeLocal();

 private:
  std::ofstream output_stream;
  std::string filename_;
};

class XMLArrayWriter : public XMLWriter {
 public:
  // `xml` receives the array and must outlive this writer; `size` is the
  // number of entries expected (checked only when positive).
  explicit XMLArrayWriter(XMLWriter& xml, int size = -1);
  // Closes an array element that is still open and checks the count.
  ~XMLArrayWriter() override;

  // The first call opens the array element `tagname`; later calls open
  // the next "elem" entry (the name is then ignored) or, inside an entry,
  // an element `tagname`.
  void openStruct(const std::string& tagname) override;
  // Closes the innermost structure, the entry, or at last the array.
  void closeStruct() override;

  void openArray(const std::string& tagname);
  void closeArray();

  int size() const { return array_size; }

  std::ostream& getOstream() override;

 private:
  enum ElementType { STRUCT };

  XMLWriter& output_xml;
  int array_size;
  std::string qname;
  std::string elem_qname;
  bool arrayTag = false;
  bool initP = false;
  int elements_written = 0;
  std::stack<ElementType> contextStack;
};

// Nested groups.
void push(XMLWriter& xml, const std::string& s);
void pop(XMLWriter& xml);
// The next "elem" entry of an array, and its close.
void push(XMLArrayWriter& xml);
void pop(XMLArrayWriter& xml);

// One named value: opening tag, value, closing tag on one line.
template <typename T>
void writePrimitive(XMLWriter& xml, const std::string& s, const T& d) {
  xml.openTag(s);
  xml.write(d);
  xml.closeTag();
}

void write(XMLWriter& xml, const std::string& s, const std::string& d);
void write(XMLWriter& xml, const std::string& s, const char* d);
void write(XMLWriter& xml, const std::string& s, const char& d);
void write(XMLWriter& xml, const std::string& s, const int& d);
void write(XMLWriter& xml, const std::string& s, const unsigned int& d);
void write(XMLWriter& xml, const std::string& s, const short& d);
void write(XMLWriter& xml, const std::string& s, const unsigned short& d);
void write(XMLWriter& xml, const std::string& s, const long& d);
void write(XMLWriter& xml, const std::string& s, const unsigned long& d);
void write(XMLWriter& xml, const std::string& s, const float& d);
void write(XMLWriter& xml, const std::string& s, const double& d);
void write(XMLWriter& xml, const std::string& s, const bool& d);
// The element `s` holding the buffer's text, then a line end.
void write(XMLWriter& xml, const std::string& s, const XMLBufferWriter& d);

XMLWriter& operator<<(XMLWriter& xml, const std::string& d);
XMLWriter& operator<<(XMLWriter& xml, const char* d);
XMLWriter& operator<<(XMLWriter& xml, const char& d);
XMLWriter& operator<<(XMLWriter& xml, const int& d);
XMLWriter& operator<<(XMLWriter& xml, const unsigned int& d);
XMLWriter& operator<<(XMLWriter& xml, const short& d);
XMLWriter& operator<<(XMLWriter& xml, const unsigned short& d);
XMLWriter& operator<<(XMLWriter& xml, const long& d);
XMLWriter& operator<<(XMLWriter& xml, const unsigned long& d);
XMLWriter& operator<<(XMLWriter& xml, const float& d);
XMLWriter& operator<<(XMLWriter& xml, const double& d);
XMLWriter& operator<<(XMLWriter& xml, const bool& d);
// Inserts the buffer's text (without prologue) as raw XML.
XMLWriter& operator<<(XMLWriter& xml, const XMLBufferWriter& d);

}  // namespace ZAM

#endif
