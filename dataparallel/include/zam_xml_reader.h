// Data-parallel XML reader.
//
// XMLReader is the XPath document reader made fit for the SPMD program:
// only the primary node opens, parses and queries the document; every
// value a query yields is broadcast, so every node ends with the same
// value. Every node makes every call in the same order.
//
// Failures: a file that cannot be opened ends the job (code 1) through
// fatalLocal on the primary node with "Error opening read file = NAME".
// Every other failure of a parse or a query (the std::string texts of
// BasicXPathReader; anything else the primary node meets becomes the text
// of its what()) is carried from the primary node to all nodes, and every
// node throws the same std::string; a caller may thus catch it and go on
// with all nodes in step. Opening is therefore collective (one small broadcast); close and
// registerNamespace are not, and no destructor communicates.
//
// A reader opened on a file, a stream or a buffer writer has no context
// node and answers absolute expressions only; a derived reader (opened on
// another reader and an expression) shares the document and reads relative
// to the one node selected.
//
// The operations of the base class stay reachable and act on the primary
// node's document only, without broadcast (for example setPrimitiveString,
// called on the primary node alone).
#ifndef ZAM_XML_READER_H
#define ZAM_XML_READER_H

#include <istream>
#include <ostream>
#include <string>

#include "basic_xpath_reader.h"
#include "zam_xml_writer.h"

namespace ZAM {

class XMLReader : public XMLXPathReader::BasicXPathReader {
 public:
  XMLReader();
  explicit XMLReader(std::istream& is);
  explicit XMLReader(const std::string& filename);
  explicit XMLReader(const XMLBufferWriter& mw);
  XMLReader(XMLReader& old, const std::string& xpath);
  ~XMLReader();

  // Collective. The primary node parses (the stream's remaining text, the
  // named file, or the buffer's document followed by a line end); on
  // success every node marks the reader open.
  void open(std::istream& is);
  void open(const std::string& filename);
  void open(const XMLBufferWriter& mw);
  // Collective: a reader on the one node that `xpath` selects in `old`.
  void open(XMLReader& old, const std::string& xpath);

  bool is_open() const { return iop; }
  bool is_derived() const { return derivP; }
  // Gives up the primary node's share of the document; no communication.
  void close();

  // Collective reads; the result is identical on every node. Truth values
  // are the words true and false.
  void get(const std::string& xpath, std::string& result);
  void get(const std::string& xpath, int& result);
  void get(const std::string& xpath, unsigned int& result);
  void get(const std::string& xpath, short& result);
  void get(const std::string& xpath, unsigned short& result);
  void get(const std::string& xpath, long& result);
  void get(const std::string& xpath, unsigned long& result);
  void get(const std::string& xpath, float& result);
  void get(const std::string& xpath, double& result);
  void get(const std::string& xpath, bool& result);

  // The one-value form behind the typed get().
  template <typename T>
  void readPrimitive(const std::string& xpath, T& result);

  // Collective: the number of nodes `xpath` selects, on every node.
  int count(const std::string& xpath);

  // Primary node only; no communication.
  void registerNamespace(const std::string& prefix, const std::string& uri);

  // Collective: the current context as XML text, written to `os` on every
  // node: the child elements of the selected node of a derived reader,
  // else the root element.
  void printCurrentContext(std::ostream& os);
  // Collective: the context node with its own tags and a line end
  // (nothing for a reader opened on a whole document).
  void print(std::ostream& os);

 private:
  bool iop = false;
  bool derivP = false;
};

// Reads of one value: the collective get() of `xml`.
void read(XMLReader& xml, const std::string& s, std::string& input);
void read(XMLReader& xml, const std::string& s, int& input);
void read(XMLReader& xml, const std::string& s, unsigned int& input);
void read(XMLReader& xml, const std::string& s, short& input);
void read(XMLReader& xml, const std::string& s, unsigned short& input);
void read(XMLReader& xml, const std::string& s, long& input);
void read(XMLReader& xml, const std::string& s, unsigned long& input);
void read(XMLReader& xml, const std::string& s, float& input);
void read(XMLReader& xml, const std::string& s, double& input);
void read(XMLReader& xml, const std::string& s, bool& input);

// Collective: writes the reader's current context into `xml` as raw XML.
XMLWriter& operator<<(XMLWriter& xml, const XMLReader& d);
// Collective: the current context as the content of a new element `s`.
void write(XMLWriter& xml, const std::string& s, const XMLReader& d);

}  // namespace ZAM

#endif
