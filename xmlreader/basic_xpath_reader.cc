// XPath document reader over libxml2: parsing, shared documents, queries,
// conversions and printing. See basic_xpath_reader.h for the contract.
//
// Messages are built exactly as the rest of the system expects them; a
// "\n" in a message is the line end that ends it. libxml2's own
// diagnostics of a bad document or expression are printed by libxml2.
#include "basic_xpath_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpathInternals.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <iostream>
#include <new>

namespace XMLXPathReader {

// The header declares these extern, and that gives the const pointers external linkage; a
// namespace-scope const is otherwise local to its own source file.
const char* const kCouldNotParse = "Could not parse document";
const char* const kCloneClosed = "Attempting to clone a closed Reader";
const char* const kNullQueryResult = "query_result is NULL in checkQuery";

char xpath_is_initialised = 0;

namespace {

// A document's external entities (a DTD naming a file or an address) are
// never loaded: what a reader sees comes from the bytes it was given.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  // A null input makes libxml2 treat the entity as not loadable, so no file or network access
  // follows from a DTD.
  return nullptr;
}

}  // namespace

void initXPath() {
  xmlXPathInit();
  // Internal entities are replaced by their text when a document is
  // parsed, so a copy of a node holds the text it stands for, not a
  // reference to a declaration the copy does not carry.
  xmlSubstituteEntitiesDefault(1);
  // The loader is one setting for the whole process, so it also applies to other code in the
  // program that parses with libxml2. Readers are not hindered by it, because they hand over bytes
  // from memory and do not ask libxml2 to open the document.
  xmlSetExternalEntityLoader(refuseExternalEntity);
  xpath_is_initialised = 1;
}

namespace {

void ensureXPath() {
  // The flag is compared with 1, so after the first reader has been constructed the later ones
  // leave the process-wide libxml2 settings as they are.
  if (xpath_is_initialised != 1) initXPath();
}

// Parses are followed by these process defaults; they govern later parses
// and dumps, not the one just made.
void setDefaultsAfterParse() {
  xmlIndentTreeOutput = 1;
  xmlKeepBlanksDefault(0);
}

// Copies up to the terminating zero and maps null to an empty string. It does not take ownership:
// a caller that received an allocated string from libxml2 must still free it.
std::string xmlText(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

BasicXPathReader::BasicXPathReader() { ensureXPath(); }

BasicXPathReader::BasicXPathReader(std::istream& is) {
  ensureXPath();
  open(is);
}

BasicXPathReader::BasicXPathReader(const std::string& filename) {
  ensureXPath();
  open(filename);
}

// There is no call to ensureXPath() here because old must already have been constructed, and each
// chain of derived readers begins with a constructor that makes that call.
BasicXPathReader::BasicXPathReader(BasicXPathReader& old, const std::string& xpath) {
  open(old, xpath);
}

BasicXPathReader::~BasicXPathReader() {
  // close() can throw a string, and an exception leaving a destructor would terminate the program.
  try {
    close();
  } catch (...) {
    // A share count below 1 cannot arise from this class; nothing to undo.
  }
}

// Frees the result object and its list of node pointers, while the document nodes stay with the
// document. A node set taken from query_result_ is invalid afterwards. Clearing the member makes
// repeated calls harmless.
void BasicXPathReader::freeQueryResult() {
  if (query_result_) {
    xmlXPathFreeObject(query_result_);
    query_result_ = nullptr;
  }
}

// Takes one share of `rec` and creates the XPath context. On failure the
// share is given back and the reader stays closed.
void BasicXPathReader::attach(SharedDocument* rec, xmlNodePtr context_node) {
  // Creating the context is the one step that can fail, so it comes before any change to the count
  // or the members. When it throws, the caller still owns rec exactly as before. A null
  // context_node is what a reader on a whole document gets.
  xmlXPathContextPtr ctx = xmlXPathNewContext(rec->doc);
  if (!ctx) throw std::string("Unable to create an XPath context");
  ctx->node = context_node;
  rec->refcount += 1;
  docref_ = rec;
  freeQueryResult();
  xpath_context_ = ctx;
}

void BasicXPathReader::open(std::istream& is) {
  close();
  std::string bytes;
  char c;
  while (is.get(c)) bytes.push_back(c);
  // This text is thrown only when the share record cannot be allocated; input that is not
  // well-formed XML gives kCouldNotParse from parse(). The unformatted get() above keeps white
  // space and line ends, so the parser sees the stream's exact bytes.
  parse(bytes, "Unable to create new XML Document using open(istream& is)");
}

void BasicXPathReader::open(const std::string& filename) {
  close();
  std::string bytes;
  // Binary mode hands the bytes over unchanged, so the parser can work out the encoding itself.
  // Since close() has already run, a file that cannot be opened leaves the reader closed and not
  // on its former document.
  std::FILE* f = std::fopen(filename.c_str(), "rb");
  if (f == nullptr) throw std::string(kCouldNotParse);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  // fread returns 0 both at the end of the file and on an error, so the error flag decides which
  // it was. It must be read before fclose, after which f may no longer be used.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw std::string(kCouldNotParse);
  parse(bytes, "Unable to create new XML Document using open(filename) filename=" + filename + ")");
}

void BasicXPathReader::parse(const std::string& bytes, const std::string& no_memory) {
  SharedDocument* rec = new (std::nothrow) SharedDocument;
  if (!rec) throw no_memory;
  xmlDocPtr doc = nullptr;
  // xmlParseMemory takes its length as an int. A larger buffer skips the call, leaves doc null and
  // is reported like any other parse failure, instead of being passed on with a wrapped length.
  if (bytes.size() <= static_cast<size_t>(INT_MAX))
    doc = xmlParseMemory(bytes.data(), static_cast<int>(bytes.size()));
  if (!doc) {
    delete rec;
    throw std::string(kCouldNotParse);
  }
  // Reached only after a successful parse, so a failed one leaves the process defaults untouched.
  setDefaultsAfterParse();
  rec->doc = doc;
  try {
    // The record starts with a count of 0 and attach() raises it to 1. If attach() throws, no
    // reader refers to the record yet, so the document and the record are both freed here and
    // close() will not see them.
    attach(rec, nullptr);
  } catch (...) {
    xmlFreeDoc(doc);
    delete rec;
    throw;
  }
}

void BasicXPathReader::open(BasicXPathReader& old, const std::string& xpath) {
  close();
  // Because this reader was closed first, passing the reader itself as old ends here with
  // kCloneClosed.
  if (!old.docref_) throw std::string(kCloneClosed);
  // The expression is evaluated in old, so relative paths start at old's context node and old's
  // namespace prefixes apply. It replaces old's previous query result, and the new one stays in
  // old after this call.
  old.evaluateXPath(xpath);
  old.checkQuery(xpath);
  xmlNodeSetPtr set = old.query_result_->nodesetval;
  // Exactly one node is required because it becomes the context node. Unlike
  // checkQueryPrimitive(), this does not ask for an element or restrict its children, so a whole
  // subtree can be selected.
  if (set->nodeNr != 1) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " did not return unique node."
        << " nodes returned = " << set->nodeNr << std::endl;
    throw msg.str();
  }
  // Both readers now point to the same record, and the node belongs to the shared document, not to
  // old's query result. For example, a count of 1 becomes 2; closing old brings it back to 1 and
  // the document lives on for this reader.
  attach(old.docref_, set->nodeTab[0]);
  // Registering cannot fail in a way that is reported, so the list copy
  // leaves the reader fully open.
  for (const NameSpace& ns : old.nslist_) registerNamespace(ns.prefix, ns.uri);
}

void BasicXPathReader::close() {
  // Closing a closed reader does nothing, which lets each open() and the destructor call this
  // without a test.
  if (!docref_) return;
  // The count is tested before anything is changed, so the throw leaves the members as they were.
  if (docref_->refcount < 1) throw std::string("Attempt to decrease refcount below 0");
  docref_->refcount -= 1;
  if (docref_->refcount == 0) {
    if (docref_->doc) xmlFreeDoc(docref_->doc);
    delete docref_;
  }
  docref_ = nullptr;
  freeQueryResult();
  if (xpath_context_) {
    xmlXPathFreeContext(xpath_context_);
    xpath_context_ = nullptr;
  }
  // Registered prefixes do not survive a close; after reopening on another document they must be
  // registered again.
  nslist_.clear();
}

void BasicXPathReader::evaluateXPath(const std::string& xpath) {
  if (!docref_) throw std::string("Attempting to execute a query on an empty Reader");
  // The old result goes first, so after a failed evaluation query_result_ is null and cannot be
  // mistaken for the answer to this expression.
  freeQueryResult();
  // Relative expressions start from the node that attach() stored in the context. The result
  // object belongs to this reader until freeQueryResult().
  query_result_ = xmlXPathEval(reinterpret_cast<const xmlChar*>(xpath.c_str()), xpath_context_);
  if (!query_result_) {
    std::ostringstream msg;
    msg << "XPath Query " << xpath << " Failed! " << std::endl;
    throw msg.str();
  }
}

// Makes sure that nodesetval may be dereferenced. It does not look at the number of nodes: a set
// with nodeNr 0 passes, so callers that need a node must test the count themselves.
void BasicXPathReader::checkQuery(const std::string& xpath) {
  if (!query_result_) throw std::string(kNullQueryResult);
  if (query_result_->type != XPATH_NODESET) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " didn't return a node_set" << std::endl;
    throw msg.str();
  }
  if (!query_result_->nodesetval) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " returned a NULL node set" << std::endl;
    throw msg.str();
  }
}

void BasicXPathReader::checkQueryPrimitive(const std::string& xpath) {
  checkQuery(xpath);
  xmlNodeSetPtr set = query_result_->nodesetval;
  // This test must come before nodeTab[0] is read, since an empty set has no first entry.
  if (set->nodeNr != 1) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " did not return unique node."
        << " nodes returned = " << set->nodeNr << std::endl;
    throw msg.str();
  }
  xmlNodePtr node = set->nodeTab[0];
  if (!node || node->type != XML_ELEMENT_NODE) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " returned a non-element node" << std::endl;
    throw msg.str();
  }
  // Only direct children need checking, because a deeper element would have an element above it.
  // Text and comments are allowed: <a>5</a> and <a/> pass, while <a>5<b/></a> is refused at b.
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      std::ostringstream msg;
      msg << "XPath Query: " << xpath << " returned non-simple node" << std::endl;
      throw msg.str();
    }
  }
}

xmlNodePtr BasicXPathReader::selectPrimitive(const std::string& xpath) {
  try {
    evaluateXPath(xpath);
  } catch (const std::string& e) {
    // Only evaluation failures are echoed; the texts thrown by checkQueryPrimitive() below go to
    // the caller alone.
    std::cerr << e;
    throw;
  }
  checkQueryPrimitive(xpath);
  return query_result_->nodesetval->nodeTab[0];
}

void BasicXPathReader::getPrimitiveString(const std::string& xpath, std::string& result) {
  // The returned string is a separate allocation that must go back through xmlFree, whereas the
  // node stays with the document. If the selection throws, result has not been touched.
  xmlChar* content = xmlNodeGetContent(selectPrimitive(xpath));
  result = xmlText(content);
  if (content) xmlFree(content);
  freeQueryResult();
}

void BasicXPathReader::getAttributeString(const std::string& xpath, const std::string& attrib,
                                          std::string& result) {
  evaluateXPath(xpath);
  checkQuery(xpath);
  // The count is settled before the attribute is asked for, because string() hides it: for several
  // nodes it takes the first in document order, and for none it gives an empty string.
  if (query_result_->nodesetval->nodeNr != 1) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << " does not identify a unique node";
    throw msg.str();
  }
  // For the path /a/b and the attribute id this builds string(/a/b/@id). Evaluating it frees the
  // node set of the first query. A missing attribute is not an error here, since string() of an
  // empty set is the empty string.
  std::string attr_query = "string(" + xpath + "/@" + attrib + ")";
  try {
    evaluateXPath(attr_query);
  } catch (const std::string&) {
    std::ostringstream msg;
    msg << "Failed to find attribute: " << attrib << " on node selected by XPath Query: " << xpath;
    throw msg.str();
  }
  if (!query_result_) {
    std::ostringstream msg;
    msg << "Query for attribute: " << attrib << " on node selected by XPath Query: " << xpath
        << " returned NULL query result";
    throw msg.str();
  }
  if (query_result_->type != XPATH_STRING) {
    std::ostringstream msg;
    msg << "Query for attribute: " << attrib << " on node selected by XPath Query: " << xpath
        << " didn't return a string value";
    throw msg.str();
  }
  result = xmlText(query_result_->stringval);
  freeQueryResult();
}

// Reads on from the current position and consumes what it reads, including the character that
// makes it return true. The eof test comes first because extracting a value that ends the text,
// such as 12, already sets that flag.
bool BasicXPathReader::findNonWhitespace(std::istringstream& s) {
  while (true) {
    if (s.eof()) return false;
    int c = s.get();
    if (c == std::char_traits<char>::eof()) return false;
    if (!std::isspace(static_cast<unsigned char>(c))) return true;
  }
}

// Extracts one value of T from `text` as formatted input does, with the
// words true and false for truth values. Returns 1 when the extraction
// fails, 2 when non-blank text follows the value, 0 on success.
template <typename T>
static int convertText(BasicXPathReader& r, const std::string& text, T& result) {
  // Worked cases for an int: "12" and "12 " return 0, "12 x" returns 2, "3.5" reads 3 and returns
  // 2 because of the point, and an empty text returns 1. The value is extracted into a local, so
  // result changes only on success.
  std::istringstream is(text, std::ios_base::in);
  is.setf(std::ios_base::boolalpha);
  T value;
  is >> value;
  if (is.fail()) return 1;
  if (r.findNonWhitespace(is)) return 2;
  result = value;
  return 0;
}

template <typename T>
void BasicXPathReader::getPrimitive(const std::string& xpath, T& result, const char* ptype) {
  std::string s;
  // Selection errors leave from this call with their own texts. The query result is already freed
  // when it returns, so a conversion error below leaves none behind.
  getPrimitiveString(xpath, s);
  int rc = convertText(*this, s, result);
  if (rc == 1) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << ": Error: Failed to convert query result string: " << s
        << " to " << ptype;
    throw msg.str();
  }
  if (rc == 2) {
    std::ostringstream msg;
    msg << "XPath Query: " << xpath << ": Error: query result " << s
        << " does not contain a single " << ptype;
    throw msg.str();
  }
}

template <typename T>
void BasicXPathReader::getPrimitiveAttribute(const std::string& xpath, const std::string& attrib,
                                             T& result, const char* ptype) {
  std::string s;
  // An attribute the node lacks arrives as an empty string, which convertText() answers with 1, so
  // the typed forms report it as a failed conversion.
  getAttributeString(xpath, attrib, s);
  int rc = convertText(*this, s, result);
  if (rc == 1) {
    std::ostringstream msg;
    msg << "Failed to convert attribute string: " << s << " to type " << ptype
        << " for attribute " << attrib << " on node identified by XPath: " << xpath;
    throw msg.str();
  }
  if (rc == 2) {
    std::ostringstream msg;
    msg << "Attribute string: " << s << " for attribute " << attrib
        << " on node identified by XPath: " << xpath << " doesn't contain a single " << ptype;
    throw msg.str();
  }
}

// The template bodies are in this source file, so the explicit instantiations are what lets other
// files link against them. NAME appears only in error texts. A further value type needs a line
// below and matching declarations in the header.
#define XPATH_READER_TYPED(T, NAME)                                                         \
  template void BasicXPathReader::getPrimitive<T>(const std::string&, T&, const char*);   \
  template void BasicXPathReader::getPrimitiveAttribute<T>(const std::string&,            \
                                                           const std::string&, T&,        \
                                                           const char*);                  \
  void BasicXPathReader::get(const std::string& xpath, T& result) {                       \
    getPrimitive(xpath, result, NAME);                                                    \
  }                                                                                       \
  void BasicXPathReader::getAttribute(const std::string& xpath, const std::string& attrib, \
                                      T& result) {                                        \
    getPrimitiveAttribute(xpath, attrib, result, NAME);                                   \
  }

// The std::string forms stay outside the macro because they return the text unchanged, with its
// blanks, and go through no conversion.
XPATH_READER_TYPED(bool, "bool")
XPATH_READER_TYPED(double, "double")
XPATH_READER_TYPED(float, "float")
XPATH_READER_TYPED(unsigned long, "unsigned long int")
XPATH_READER_TYPED(long, "long int")
XPATH_READER_TYPED(unsigned short, "unsigned short int")
XPATH_READER_TYPED(short, "short int")
XPATH_READER_TYPED(unsigned int, "unsigned int")
XPATH_READER_TYPED(int, "int")

#undef XPATH_READER_TYPED

void BasicXPathReader::get(const std::string& xpath, std::string& result) {
  getPrimitiveString(xpath, result);
}

void BasicXPathReader::getAttribute(const std::string& xpath, const std::string& attrib,
                                    std::string& result) {
  getAttributeString(xpath, attrib, result);
}

int BasicXPathReader::count(const std::string& xpath) {
  // For /a/b the query becomes count(/a/b). An expression that does not yield a node set is a type
  // error in XPath, so evaluateXPath() throws and no number comes back.
  std::string query = "count(" + xpath + ")";
  evaluateXPath(query);
  if (query_result_->type != XPATH_NUMBER) {
    std::ostringstream msg;
    msg << "XPath Query: " << query << " did not succeed" << std::endl;
    throw msg.str();
  }
  int n = static_cast<int>(query_result_->floatval);
  freeQueryResult();
  return n;
}

void BasicXPathReader::setPrimitiveString(const std::string& xpath, const std::string& value) {
  // Setting the content replaces all children of the node. selectPrimitive() has already refused
  // an element with child elements, so no nested element can be lost by this.
  xmlNodePtr node = selectPrimitive(xpath);
  if (value.size() > static_cast<size_t>(INT_MAX))
    throw std::string("setPrimitiveString: value too long");
  xmlChar* copy =
      xmlCharStrndup(value.data(), static_cast<int>(value.size()));
  // xmlNodeSetContent recognises entity references in what it is given;
  // the markup characters are encoded first so the text read back is the
  // text set.
  xmlChar* encoded = copy ? xmlEncodeSpecialChars(docref_->doc, copy) : nullptr;
  // For the value a<b&c the encoded form is a&lt;b&amp;c, which xmlNodeSetContent turns back into
  // a<b&c. Either allocation may have failed at this point, so the first copy is freed only if it
  // exists.
  if (!encoded) {
    if (copy) xmlFree(copy);
    throw std::string("setPrimitiveString: out of memory");
  }
  xmlNodeSetContent(node, encoded);
  xmlFree(encoded);
  xmlFree(copy);
  freeQueryResult();
}

void BasicXPathReader::registerNamespace(const std::string& prefix, const std::string& uri) {
  if (!docref_) return;
  xmlXPathRegisterNs(xpath_context_, reinterpret_cast<const xmlChar*>(prefix.c_str()),
                     reinterpret_cast<const xmlChar*>(uri.c_str()));
  // The XPath context keeps its own registration; this list exists so that open() can repeat the
  // registrations for a derived reader. They are repeated in order, so for a prefix registered
  // twice the later URI holds there too.
  nslist_.emplace_back(prefix, uri);
}

void BasicXPathReader::print(std::ostream& os) {
  if (!docref_) return;
  printXPathNode(os, ".");
}

void BasicXPathReader::printChildren(std::ostream& os) {
  if (!docref_) return;
  printXPathNode(os, "./*");
}

void BasicXPathReader::printRoot(std::ostream& os) {
  if (!docref_) return;
  // Takes the root from the document, not from the context node, so a derived reader prints the
  // whole tree as well. Unlike printXPathNode(), it adds no line end.
  printNode(os, xmlDocGetRootElement(docref_->doc));
}

void BasicXPathReader::printDoc(std::ostream& os) {
  if (!docref_ || !docref_->doc) return;
  xmlChar* text = nullptr;
  int size = 0;
  // libxml2 allocates the text and reports its length through size; the buffer is ours to free.
  // The last argument asks for formatted output.
  xmlDocDumpFormatMemory(docref_->doc, &text, &size, 1);
  if (!text) throw std::string("xmlDocDumpMemory produced NULL XML-char");
  os << std::string(reinterpret_cast<const char*>(text), size > 0 ? size : 0) << std::endl;
  xmlFree(text);
}

void BasicXPathReader::printXPathNode(std::ostream& os, const std::string& xpath) {
  evaluateXPath(xpath);
  checkQuery(xpath);
  // The set is owned by query_result_, so no other query may run on this reader until the loop is
  // done. printNode() runs none.
  xmlNodeSetPtr set = query_result_->nodesetval;
  for (int i = 0; i < set->nodeNr; ++i) {
    if (!set->nodeTab[i]) continue;
    printNode(os, set->nodeTab[i]);
    os << std::endl;
  }
  freeQueryResult();
}

void BasicXPathReader::printNode(std::ostream& os, xmlNodePtr node) {
  if (!docref_) return;
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) throw std::string("Failed to create buffer in printNode\n");
  // The 2 is the nesting level from which indentation is counted and the 1 asks for formatting.
  // libxml2 indents only while xmlIndentTreeOutput is set, as setDefaultsAfterParse() leaves it.
  xmlNodeDump(buf, docref_->doc, node, 2, 1);
  os << xmlText(xmlBufferContent(buf));
  xmlBufferFree(buf);
}

void BasicXPathReader::printQueryResult(std::ostream& os) {
  if (!docref_) return;
  // A successful get, getAttribute, count or print frees its result, so this is what follows them.
  // There is something to show after evaluateXPath(), or after a query whose result failed a
  // check.
  if (!query_result_) {
    os << "Query Result is NULL" << std::endl;
    return;
  }
  switch (query_result_->type) {
    case XPATH_UNDEFINED:
      os << "======== QUERY RESULT IS UNDEFINED =========" << std::endl;
      break;
    case XPATH_NODESET: {
      os << "======== QUERY RESULT IS A NODE_SET ========" << std::endl;
      os << "====== NODE DUMP START ========" << std::endl;
      xmlNodeSetPtr set = query_result_->nodesetval;
      if (set) {
        os << "Nset is " << set->nodeNr << std::endl;
        for (int i = 0; i < set->nodeNr; ++i) {
          xmlNodePtr node = set->nodeTab[i];
          // Puts out the lines written so far before libxml2 writes the node to the C stdout.
          os.flush();
          if (node && node->type == XML_ELEMENT_NODE) {
            xmlElemDump(stdout, docref_->doc, node);
          } else if (node && node->type == XML_DOCUMENT_NODE) {
            os << "NodeSet contains Document node" << std::endl;
            xmlDocDump(stdout, docref_->doc);
          } else {
            os << "Much Weirdness" << std::endl;
          }
        }
        std::fflush(stdout);
      } else {
        os << "====== NODE SET IS NULL =======" << std::endl;
      }
      os << std::endl;
      os << "======= NODE DUMP END =========" << std::endl;
      break;
    }
    case XPATH_BOOLEAN:
      os << "======== QUERY RESULT IS A BOOLEAN ========" << std::endl;
      os << "===== Value is: " << (query_result_->boolval ? "true" : "false") << std::endl;
      break;
    case XPATH_NUMBER:
      os << "======== QUERY RESULT IS A NUMBER =========" << std::endl;
      os << "===== Value is: " << query_result_->floatval << std::endl;
      break;
    case XPATH_STRING:
      os << "======== QUERY RESULT IS A STRING =========" << std::endl;
      os << "======== Value is: " << xmlText(query_result_->stringval) << std::endl;
      break;
    default: {
      // The kinds this reader never produces: one banner line each.
      static const struct {
        xmlXPathObjectType type;
        const char* banner;
      } kOthers[] = {
          {XPATH_POINT, "======== QUERY RESULT IS XPATH_POINT ========"},
          {XPATH_RANGE, "======== QUERY RESULT IS XPATH_RANGE ========"},
          {XPATH_LOCATIONSET, "======== QUERY RESULT IS XPATH_LOCATIONSET ====="},
          {XPATH_USERS, "======== QUERY RESULT IS XPATH_USERS =========="},
          {XPATH_XSLT_TREE, "======== QUERY RESULT IS XPATH_XSLT_TREE ======"},
      };
      // This text stands when no entry of the table matches the type.
      const char* banner = "======== DONT KNOW WHAT TO DO WITH QUERY_RESULT =======";
      for (const auto& k : kOthers)
        if (k.type == query_result_->type) banner = k.banner;
      os << banner << std::endl;
      break;
    }
  }
}

}  // namespace XMLXPathReader
