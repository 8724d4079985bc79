// XPath document reader over libxml2.
//
// BasicXPathReader parses an XML document (from a stream or a file) and
// answers XPath 1.0 queries on it: the text of one simple element (as a
// string, a number or a truth value), the value of one attribute, and the
// number of nodes an expression selects. A reader can also be derived from
// another reader and an expression: it shares the parsed document (through
// a share count, so it may outlive its parent) and evaluates relative
// expressions from the one node the expression selected. A reader opened on
// a whole document has no context node, so only absolute expressions
// select anything.
//
// Failures are thrown as std::string, never printed and never fatal; the
// fixed texts below are among them. A failed open
// leaves the reader closed; a failed query leaves it open and usable.
// The class is serial and knows nothing of parallel nodes.
#ifndef XMLREADER_BASIC_XPATH_READER_H
#define XMLREADER_BASIC_XPATH_READER_H

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <istream>
#include <list>
#include <ostream>
#include <sstream>
#include <string>

namespace XMLXPathReader {

// Fixed failure texts.
extern const char* const kCouldNotParse;    // "Could not parse document"
extern const char* const kCloneClosed;      // "Attempting to clone a closed Reader"
extern const char* const kNullQueryResult;  // "query_result is NULL in checkQuery"

// Process-wide flag: 1 once initXPath() has run.
extern char xpath_is_initialised;
// Initialises libxml2's XPath machinery and sets the flag.
void initXPath();

// One registered namespace: a prefix and its URI.
struct NameSpace {
  NameSpace(const std::string& p, const std::string& u) : prefix(p), uri(u) {}
  std::string prefix;
  std::string uri;
};

// A parsed document and the number of readers sharing it.
struct SharedDocument {
  int refcount = 0;
  xmlDocPtr doc = nullptr;
};

class BasicXPathReader {
 public:
  // A closed reader; initialises XPath.
  BasicXPathReader();
  // Initialises XPath and parses everything the stream still holds.
  explicit BasicXPathReader(std::istream& is);
  // Initialises XPath and parses the named file.
  explicit BasicXPathReader(const std::string& filename);
  // A reader on the one node that `xpath` selects in `old`.
  BasicXPathReader(BasicXPathReader& old, const std::string& xpath);
  ~BasicXPathReader();

  BasicXPathReader(const BasicXPathReader&) = delete;
  BasicXPathReader& operator=(const BasicXPathReader&) = delete;

  // Each open first closes the reader. Parse failures throw the text
  // kCouldNotParse; a derived open of a closed `old` throws kCloneClosed,
  // and a selection of other than one node another text.
  void open(std::istream& is);
  void open(const std::string& filename);
  void open(BasicXPathReader& old, const std::string& xpath);
  // Gives up this reader's share of the document; the last share frees it.
  void close();
  bool isOpen() const { return docref_ != nullptr; }

  // The text of the one simple element selected, unchanged.
  void get(const std::string& xpath, std::string& result);
  // That text converted to the type (truth values are the words true and
  // false; trailing white space is allowed, any other trailing text is an
  // error). The result is not assigned when the conversion fails.
  void get(const std::string& xpath, int& result);
  void get(const std::string& xpath, unsigned int& result);
  void get(const std::string& xpath, short& result);
  void get(const std::string& xpath, unsigned short& result);
  void get(const std::string& xpath, long& result);
  void get(const std::string& xpath, unsigned long& result);
  void get(const std::string& xpath, float& result);
  void get(const std::string& xpath, double& result);
  void get(const std::string& xpath, bool& result);

  // The value of attribute `attrib` of the one node selected; an attribute
  // the node lacks gives the empty string (and the typed forms then fail).
  void getAttribute(const std::string& xpath, const std::string& attrib, std::string& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, int& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, unsigned int& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, short& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, unsigned short& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, long& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, unsigned long& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, float& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, double& result);
  void getAttribute(const std::string& xpath, const std::string& attrib, bool& result);

  // The number of nodes `xpath` selects (XPath count()).
  int count(const std::string& xpath);

  // Replaces the text of the one simple element selected by `value`. The
  // change is made in the shared document; a later read of the element
  // gives back `value` exactly.
  void setPrimitiveString(const std::string& xpath, const std::string& value);

  // Makes `prefix` usable in later expressions of this reader and of
  // readers derived from it afterwards. No effect on a closed reader.
  void registerNamespace(const std::string& prefix, const std::string& uri);

  // Printing. On a closed reader these write nothing, except
  // printXPathNode, which throws the empty-reader message.
  void print(std::ostream& os);          // the context node with its tags
  void printChildren(std::ostream& os);  // each child element of it
  void printRoot(std::ostream& os);      // the root element
  void printDoc(std::ostream& os);       // the whole document and a newline
  void printXPathNode(std::ostream& os, const std::string& xpath);
  void printNode(std::ostream& os, xmlNodePtr node);
  void printQueryResult(std::ostream& os);  // diagnostics of the last query

  // Building blocks of the queries.
  void evaluateXPath(const std::string& xpath);
  void checkQuery(const std::string& xpath);
  void checkQueryPrimitive(const std::string& xpath);
  // The one simple element `xpath` selects, kept by the query result until
  // the next query; a failed evaluation's text is also echoed on the error
  // stream before it is thrown again.
  xmlNodePtr selectPrimitive(const std::string& xpath);
  void getPrimitiveString(const std::string& xpath, std::string& result);
  void getAttributeString(const std::string& xpath, const std::string& attrib,
                          std::string& result);
  // Defined for the nine value types of get().
  template <typename T>
  void getPrimitive(const std::string& xpath, T& result, const char* ptype);
  template <typename T>
  void getPrimitiveAttribute(const std::string& xpath, const std::string& attrib, T& result,
                             const char* ptype);
  bool findNonWhitespace(std::istringstream& s);

 private:
  void freeQueryResult();
  void attach(SharedDocument* rec, xmlNodePtr context_node);
  // Parses a whole document from its bytes and attaches to it; a failed
  // allocation throws no_memory.
  void parse(const std::string& bytes, const std::string& no_memory);

  SharedDocument* docref_ = nullptr;
  xmlXPathContextPtr xpath_context_ = nullptr;
  xmlXPathObjectPtr query_result_ = nullptr;
  std::list<NameSpace> nslist_;
};

}  // namespace XMLXPathReader

#endif
