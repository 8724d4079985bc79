// Data-parallel XML writers; see zam_xml_writer.h for the contract.
//
// The simple writer runs on every node so that its checks agree; only the
// primary node's getOstream() returns a real stream. Files are opened,
// flushed and closed by the primary node alone.
#include "zam_xml_writer.h"

#include <exception>

#include "zam_file_common.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace ZAM {

namespace {
// The beginnings of a file writer's failure messages; the file name follows.
constexpr const char* kWriteFailure = "Error writing file = ";
constexpr const char* kCloseFailure = "Error closing write file = ";
}  // namespace

// ------------------------------------------------------------------ XMLWriter

XMLWriter::XMLWriter() = default;
XMLWriter::~XMLWriter() = default;

std::ostream& XMLWriter::discardStream() {
  // No buffer: the stream is bad from the start and every insertion is a
  // no-op that formats nothing. Never destroyed, so writers that die at
  // program exit can still use it.
  static std::ostream* sink = new std::ostream(nullptr);
  return *sink;
}

// For a plain writer, simple and struct elements are both just a tag. XMLArrayWriter has its own
// openStruct and closeStruct, which also keep track of entries.
void XMLWriter::openSimple(const std::string& name) { openTag(name); }
void XMLWriter::closeSimple() { closeTag(); }
void XMLWriter::openStruct(const std::string& name) { openTag(name); }
void XMLWriter::closeStruct() { closeTag(); }

// The tag, write and writeXML members forward with the base class named explicitly. Without that
// qualification each call would find the member itself again and recurse without end.
void XMLWriter::openTag(const std::string& tagname) { XMLSimpleWriter::openTag(tagname); }
void XMLWriter::openTag(const std::string& nsprefix, const std::string& tagname) {
  XMLSimpleWriter::openTag(nsprefix, tagname);
}
void XMLWriter::openTag(const std::string& tagname, const XMLWriterAPI::AttributeList& al) {
  XMLSimpleWriter::openTag(tagname, al);
}
void XMLWriter::openTag(const std::string& nsprefix, const std::string& tagname,
                        const XMLWriterAPI::AttributeList& al) {
  XMLSimpleWriter::openTag(nsprefix, tagname, al);
}

void XMLWriter::emptyTag(const std::string& tagname) { XMLSimpleWriter::emptyTag(tagname); }
void XMLWriter::emptyTag(const std::string& tagname, const XMLWriterAPI::AttributeList& al) {
  XMLSimpleWriter::emptyTag(tagname, al);
}
void XMLWriter::emptyTag(const std::string& nsprefix, const std::string& tagname,
                         const XMLWriterAPI::AttributeList& al) {
  XMLSimpleWriter::emptyTag(nsprefix, tagname, al);
}

void XMLWriter::closeTag() { XMLSimpleWriter::closeTag(); }

void XMLWriter::write(const std::string& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const int& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const unsigned int& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const short& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const unsigned short& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const long& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const unsigned long& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const float& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const double& output) { XMLSimpleWriter::write(output); }
void XMLWriter::write(const bool& output) { XMLSimpleWriter::write(output); }

// Takes text that is already XML, such as the content of a buffer writer or of a reader, whereas
// write takes a value.
void XMLWriter::writeXML(const std::string& output) { XMLSimpleWriter::writeXML(output); }

// ------------------------------------------------------------ XMLBufferWriter

XMLBufferWriter::XMLBufferWriter() { depth = 0; }
XMLBufferWriter::~XMLBufferWriter() = default;

// The other nodes get the discarding stream, so they run the same tag calls and keep the same
// nesting state while storing no text.
std::ostream& XMLBufferWriter::getOstream() {
  if (Layout::primaryNode()) return output_stream;
  return discardStream();
}

// Gives the text without a prologue, which is the form needed for embedding it in another
// document. It is empty on all nodes but the primary one, so code must not let the nodes branch on
// its content.
std::string XMLBufferWriter::printCurrentContext() const {
  if (!Layout::primaryNode()) return std::string();
  return output_stream.str();
}

// Gives a complete document: prologue, text and a final newline. The prologue goes into a local
// stream, so the buffer itself is unchanged and the call can be repeated or mixed with further
// writing.
std::string XMLBufferWriter::str() const {
  if (!Layout::primaryNode()) return std::string();
  std::ostringstream s;
  writePrologue(s);
  s << output_stream.str() << "\n";
  return s.str();
}

// -------------------------------------------------------------- XMLFileWriter

XMLFileWriter::XMLFileWriter() { depth = 0; }

XMLFileWriter::XMLFileWriter(const std::string& filename, bool write_prologue) {
  depth = 0;
  open(filename, write_prologue);
}

// Only the primary node ever opens output_stream, so only there can anything be left to close.
XMLFileWriter::~XMLFileWriter() {
  if (Layout::primaryNode()) closeLocal();
}

// filename_ serves the failure messages, so it must still name the file being closed when this
// runs.
void XMLFileWriter::closeLocal() {
  FileCommon::closeOutput(output_stream, kWriteFailure, kCloseFailure, filename_);
}

void XMLFileWriter::open(const std::string& filename, bool write_prologue) {
  if (Layout::primaryNode()) {
    // Reopening finishes the previous file first. This must come before filename_ changes, or a
    // failure in closing the old file would be reported under the new name.
    closeLocal();
    filename_ = filename;
    // Drops error bits left by the previous file, so that the test after the open concerns the new
    // file alone.
    output_stream.clear();
    // Existing content of the file is discarded, not appended to.
    output_stream.open(filename.c_str(), std::ios_base::out | std::ios_base::trunc);
    if (output_stream.fail()) fatalLocal("Error opening write file = ", filename);
    if (write_prologue) writePrologue(output_stream);
  }
  // Reset on every node, not just the primary one, so that the nesting state agrees even if the
  // previous file was left with open tags.
  depth = 0;
}

bool XMLFileWriter::is_open() { return FileCommon::isOpen(output_stream); }

// The running() test comes first and short-circuits: while it is false the stream is not consulted
// and the answer is false.
bool XMLFileWriter::fail() const {
  return FileCommon::running() && FileCommon::failed(output_stream);
}

// Flushing a writer without an open file does nothing.
void XMLFileWriter::flush() {
  if (!is_open()) return;
  if (Layout::primaryNode()) FileCommon::flushOutput(output_stream, kWriteFailure, filename_);
}

// A repeated close returns at the first test. The nesting depth is not touched here; open resets
// it for the next file.
void XMLFileWriter::close() {
  if (!is_open()) return;
  if (Layout::primaryNode()) closeLocal();
}

std::ostream& XMLFileWriter::getOstream() {
  if (Layout::primaryNode()) return output_stream;
  return discardStream();
}

// ------------------------------------------------------------- XMLArrayWriter

XMLArrayWriter::XMLArrayWriter(XMLWriter& xml, int size)
    : output_xml(xml), array_size(size), elem_qname("elem") {
  // The array's tags are written into the outer writer's output, so its nesting starts from the
  // outer writer's depth and not from 0.
  depth = outerDepth(xml);
}

XMLArrayWriter::~XMLArrayWriter() {
  // While an exception passes, the array is left as it is: its handler
  // decides what becomes of the output, and the count and context checks
  // would end the job with a message that hides the exception.
  if (arrayTag && std::uncaught_exceptions() == 0) closeArray();
}

// The outer writer already chooses between a real and a discarding stream, so no test for the
// primary node is needed here.
std::ostream& XMLArrayWriter::getOstream() { return output_xml.getOstream(); }

void XMLArrayWriter::openArray(const std::string& tagname) {
  if (initP) ZAM_error_exit("XMLArrayWriter: calling openArray twice");
  if (arrayTag) ZAM_error_exit("XMLArrayWriter: internal error - array tag already written");
  qname = tagname;
  elem_qname = "elem";
  openTag(qname);
  // The state is now "array tag open, no entry started": arrayTag is true, initP is false and
  // contextStack is empty. openStruct sets initP with the first entry.
  arrayTag = true;
  initP = false;
}

void XMLArrayWriter::closeArray() {
  // An array whose element is open closes cleanly also without entries.
  if (!arrayTag) ZAM_error_exit("XMLArrayWriter: calling closeArray but not initialized");
  // A non-empty stack means an entry, or a struct within one, is still open; closing the array tag
  // now would mismatch the tags.
  if (!contextStack.empty()) ZAM_error_exit("XMLArrayWriter: context stack not empty");
  closeTag();
  // An array_size of 0 or less means that no count was promised and turns the check off. With
  // array_size 3 and two entries written, the job ends with "failed to write all the 3 required
  // elements: instead = 2".
  if (array_size > 0 && elements_written != array_size)
    ZAM_error_exit("XMLArrayWriter: failed to write all the %d required elements: instead = %d",
                   array_size, elements_written);
  // Resetting the count and both flags lets openArray accept this writer again for another array.
  elements_written = 0;
  depth = 0;
  initP = false;
  arrayTag = false;
}

// What is opened depends on the state. The calls openStruct("a"), openStruct("x"), openStruct("y")
// on a fresh writer give the tags a, elem, y: the first opens the array, the second an entry whose
// given name is ignored, the third a struct inside that entry.
void XMLArrayWriter::openStruct(const std::string& tagname) {
  if (!arrayTag) {
    openArray(tagname);
    return;
  }
  if (!initP) initP = true;
  if (contextStack.empty())
    openTag(elem_qname);
  else
    openTag(tagname);
  // The stack holds one item for each open struct below the array tag, so an empty stack means
  // that the next struct is a new entry.
  contextStack.push(STRUCT);
}

// Undoes openStruct level by level. After the a, elem, y example the first call closes y, the
// second closes elem and counts one entry, and the third finds the stack empty and closes the
// array.
void XMLArrayWriter::closeStruct() {
  if (!initP && !arrayTag)
    ZAM_error_exit("XMLArrayWriter: calling closeStruct but not initialized");
  if (contextStack.empty()) {
    closeArray();
    return;
  }
  contextStack.pop();
  closeTag();
  // Tested after the pop, so only the end of an outermost entry counts; closing a struct nested in
  // an entry leaves elements_written as it is.
  if (contextStack.empty()) elements_written++;
}

// ------------------------------------------------------------ free functions

void push(XMLWriter& xml, const std::string& s) { xml.openStruct(s); }
void pop(XMLWriter& xml) { xml.closeStruct(); }
// The empty name does no harm while the array is open and no entry is, because an entry is always
// named by elem_qname. So openArray has to come first; otherwise the empty name would become the
// array's tag.
void push(XMLArrayWriter& xml) { xml.openStruct(""); }
void pop(XMLArrayWriter& xml) { xml.closeStruct(); }

void write(XMLWriter& xml, const std::string& s, const std::string& d) {
  writePrimitive(xml, s, d);
}
void write(XMLWriter& xml, const std::string& s, const char* d) {
  // Constructing a std::string from a null pointer is undefined, so null is written as an empty
  // string.
  writePrimitive(xml, s, std::string(d ? d : ""));
}
void write(XMLWriter& xml, const std::string& s, const char& d) {
  // A char is written as its code and not as a character. Going through unsigned char keeps the
  // number in 0..255 whether or not char is signed: 'A' gives 65 and a char of value -1 gives 255.
  writePrimitive(xml, s, static_cast<int>(static_cast<unsigned char>(d)));
}
void write(XMLWriter& xml, const std::string& s, const int& d) { writePrimitive(xml, s, d); }
void write(XMLWriter& xml, const std::string& s, const unsigned int& d) {
  writePrimitive(xml, s, d);
}
void write(XMLWriter& xml, const std::string& s, const short& d) { writePrimitive(xml, s, d); }
void write(XMLWriter& xml, const std::string& s, const unsigned short& d) {
  writePrimitive(xml, s, d);
}
void write(XMLWriter& xml, const std::string& s, const long& d) { writePrimitive(xml, s, d); }
void write(XMLWriter& xml, const std::string& s, const unsigned long& d) {
  writePrimitive(xml, s, d);
}
void write(XMLWriter& xml, const std::string& s, const float& d) { writePrimitive(xml, s, d); }
void write(XMLWriter& xml, const std::string& s, const double& d) { writePrimitive(xml, s, d); }
void write(XMLWriter& xml, const std::string& s, const bool& d) { writePrimitive(xml, s, d); }

// The buffer's content is nested below s without its prologue, which may stand only at the start
// of a document.
void write(XMLWriter& xml, const std::string& s, const XMLBufferWriter& d) {
  xml.openTag(s);
  xml << d;
  xml.closeTag();
}

namespace {
// xml.write(d), then xml: the body of every value insertion.
template <typename T>
XMLWriter& inserted(XMLWriter& xml, const T& d) {
  // Unlike the named write functions, an insertion adds no tag of its own; the value goes into the
  // element that is currently open.
  xml.write(d);
  return xml;
}
}  // namespace

XMLWriter& operator<<(XMLWriter& xml, const std::string& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const char* d) {
  // Null and char follow the same conventions as in the named write functions, so both ways of
  // writing give the same text.
  return inserted(xml, std::string(d ? d : ""));
}
XMLWriter& operator<<(XMLWriter& xml, const char& d) {
  return inserted(xml, static_cast<int>(static_cast<unsigned char>(d)));
}
XMLWriter& operator<<(XMLWriter& xml, const int& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const unsigned int& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const short& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const unsigned short& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const long& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const unsigned long& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const float& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const double& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const bool& d) { return inserted(xml, d); }
XMLWriter& operator<<(XMLWriter& xml, const XMLBufferWriter& d) {
  // On the other nodes the inserted text is empty, but the call is still made there so that every
  // node's writer goes through the same steps.
  xml.writeXML(d.printCurrentContext());
  return xml;
}

}  // namespace ZAM
