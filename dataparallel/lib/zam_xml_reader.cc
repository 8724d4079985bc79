// Data-parallel XML reader; see zam_xml_reader.h for the contract.
//
// Every collective operation runs the base reader on the primary node
// inside XMLAgree::onPrimary and then carries the outcome and the value to
// every node in one agreement step, so a failure is thrown on every node.
#include "zam_xml_reader.h"

#include <fstream>
#include <sstream>

#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_xml_agree.h"

namespace ZAM {

using Base = XMLXPathReader::BasicXPathReader;

// ------------------------------------------------------------------ agreement

namespace XMLAgree {

// On the other nodes onPrimary returns kOk without running anything, so o.kind means something
// there only after this broadcast. The test comes after it, so every node takes the same branch:
// on success there is one broadcast and on failure there are two, on all nodes alike.
void agreeStatus(Outcome& o) {
  Internal::broadcast(o.kind);
  if (o.kind != kOk) {
    Internal::broadcast_str(o.text);
    throw o.text;
  }
}

// On the primary node value is the input. On the other nodes it is only an output, and it stays
// untouched if the outcome is a failure. A value "3 4" travels as a header with kind 0 and length
// 3, then 3 bytes.
void agreeString(Outcome& o, std::string& value) {
  // Header: the outcome and the length of what follows (the value, or the
  // failure's text).
  unsigned char head[sizeof(int32_t) + sizeof(uint64_t)];
  std::string payload;
  if (Layout::primaryNode()) {
    // One payload serves both cases, so the receiving side needs a single allocation and a single
    // broadcast whatever the outcome was.
    payload = (o.kind == kOk) ? value : o.text;
    uint64_t len = payload.size();
    std::memcpy(head, &o.kind, sizeof(int32_t));
    std::memcpy(head + sizeof(int32_t), &len, sizeof(uint64_t));
  }
  Internal::broadcast(static_cast<void*>(head), sizeof(head));
  uint64_t len = 0;
  std::memcpy(&o.kind, head, sizeof(int32_t));
  std::memcpy(&len, head + sizeof(int32_t), sizeof(uint64_t));
  // The primary node's payload already holds the bytes to send. The others must have storage of
  // the announced length before the broadcast writes into it.
  if (!Layout::primaryNode()) {
    try {
      payload.assign(static_cast<size_t>(len), '\0');
    } catch (...) {
      // A throw here would leave this node out of the broadcast that the other nodes are about to
      // enter, so the job is ended instead.
      ZAM_error_exit("Unable to allocate dd_tmp\n");
    }
  }
  // All nodes hold the same len by now, so they skip or enter this broadcast together. An empty
  // string needs the header alone.
  if (len > 0) Internal::broadcast(&payload[0], static_cast<size_t>(len));
  if (o.kind != kOk) {
    o.text = payload;
    throw o.text;
  }
  value = payload;
}

}  // namespace XMLAgree

using XMLAgree::onPrimary;

// ------------------------------------------------------------------ XMLReader

XMLReader::XMLReader() = default;

XMLReader::XMLReader(std::istream& is) { open(is); }

XMLReader::XMLReader(const std::string& filename) { open(filename); }

XMLReader::XMLReader(const XMLBufferWriter& mw) { open(mw); }

XMLReader::XMLReader(XMLReader& old, const std::string& xpath) {
  // agreeOpen settles the flag again: it stays true on success and is cleared if the query or the
  // open fails.
  derivP = true;
  open(old, xpath);
}

// Closing involves no agreement step, so destroying a reader does not wait for other nodes. The
// catch keeps an exception from leaving the destructor, which would terminate the program.
XMLReader::~XMLReader() {
  try {
    close();
  } catch (...) {
    // The base's only failure is an impossible share count; ignore it.
  }
}

namespace {

// Finishes an open on every node: on success the flags are set; on
// failure the reader is closed everywhere and the same failure thrown.
void agreeOpen(XMLAgree::Outcome& o, bool& iop, bool& derivP, bool derived) {
  // iop and derivP are the reader's own members, passed by reference. Each node holds its own
  // copy, and the copies agree because agreeStatus either returns on every node or throws on every
  // node.
  try {
    XMLAgree::agreeStatus(o);
  } catch (...) {
    iop = false;
    derivP = false;
    throw;
  }
  iop = true;
  derivP = derived;
}

}  // namespace

// Only the primary node reads from the stream; on the other nodes `is` is left as it was.
void XMLReader::open(std::istream& is) {
  XMLAgree::Outcome o = onPrimary([&] { Base::open(is); });
  agreeOpen(o, iop, derivP, false);
}

void XMLReader::open(const std::string& filename) {
  // The file is opened inside the lambda, so it has to be readable on the primary node only, and
  // an exception from opening or parsing it reaches every node through the outcome.
  XMLAgree::Outcome o = onPrimary([&] {
    std::ifstream f(filename.c_str());
    if (f.fail()) fatalLocal("Error opening read file = ", filename);
    Base::open(f);
  });
  agreeOpen(o, iop, derivP, false);
}

void XMLReader::open(const XMLBufferWriter& mw) {
  XMLAgree::Outcome o = onPrimary([&] {
    // mw.str() yields the text only on the primary node, which is also the only node that runs
    // this lambda.
    std::istringstream is(mw.str() + "\n");
    Base::open(is);
  });
  agreeOpen(o, iop, derivP, false);
}

// The reader becomes a derived one, placed at the node that xpath selects in old. The true passed
// to agreeOpen later makes printCurrentContext print children instead of the root.
void XMLReader::open(XMLReader& old, const std::string& xpath) {
  XMLAgree::Outcome o = onPrimary([&] { Base::open(old, xpath); });
  agreeOpen(o, iop, derivP, true);
}

void XMLReader::close() {
  // Makes a second close, or closing a reader that never opened, do nothing. The flag is the same
  // on all nodes, so they agree on whether they are open.
  if (!iop) return;
  if (Layout::primaryNode()) Base::close();
  iop = false;
  derivP = false;
}

void XMLReader::get(const std::string& xpath, std::string& result) {
  XMLAgree::Outcome o = onPrimary([&] { Base::get(xpath, result); });
  XMLAgree::agreeString(o, result);
}

// Fetches one plain value for all the typed get overloads below. T travels as raw bytes, hence the
// trivially copyable types; an int makes one message of 4 + 4 = 8 bytes. On the other nodes result
// keeps its old value until agreeValue assigns it, and keeps it for good on failure.
template <typename T>
void XMLReader::readPrimitive(const std::string& xpath, T& result) {
  XMLAgree::Outcome o = onPrimary([&] { Base::get(xpath, result); });
  XMLAgree::agreeValue(o, result);
}

// The template's body is visible only here, so these instantiations provide the code for callers
// in other source files. A new type needs a line in this list.
template void XMLReader::readPrimitive(const std::string&, int&);
template void XMLReader::readPrimitive(const std::string&, unsigned int&);
template void XMLReader::readPrimitive(const std::string&, short&);
template void XMLReader::readPrimitive(const std::string&, unsigned short&);
template void XMLReader::readPrimitive(const std::string&, long&);
template void XMLReader::readPrimitive(const std::string&, unsigned long&);
template void XMLReader::readPrimitive(const std::string&, float&);
template void XMLReader::readPrimitive(const std::string&, double&);
template void XMLReader::readPrimitive(const std::string&, bool&);

void XMLReader::get(const std::string& xpath, int& result) { readPrimitive(xpath, result); }
void XMLReader::get(const std::string& xpath, unsigned int& result) {
  readPrimitive(xpath, result);
}
void XMLReader::get(const std::string& xpath, short& result) { readPrimitive(xpath, result); }
void XMLReader::get(const std::string& xpath, unsigned short& result) {
  readPrimitive(xpath, result);
}
void XMLReader::get(const std::string& xpath, long& result) { readPrimitive(xpath, result); }
void XMLReader::get(const std::string& xpath, unsigned long& result) {
  readPrimitive(xpath, result);
}
void XMLReader::get(const std::string& xpath, float& result) { readPrimitive(xpath, result); }
void XMLReader::get(const std::string& xpath, double& result) { readPrimitive(xpath, result); }
void XMLReader::get(const std::string& xpath, bool& result) { readPrimitive(xpath, result); }

int XMLReader::count(const std::string& xpath) {
  // The 0 is a placeholder on the other nodes until agreeValue overwrites it. A failed query
  // throws, so a returned 0 means that nothing matched.
  int n = 0;
  XMLAgree::Outcome o = onPrimary([&] { n = Base::count(xpath); });
  XMLAgree::agreeValue(o, n);
  return n;
}

// Queries are evaluated on the primary node alone, so the prefix is needed nowhere else and
// nothing is broadcast.
void XMLReader::registerNamespace(const std::string& prefix, const std::string& uri) {
  if (Layout::primaryNode()) Base::registerNamespace(prefix, uri);
}

// Collective although it only prints: the text is built on the primary node and sent to all, and
// each node then writes it to its own os.
void XMLReader::printCurrentContext(std::ostream& os) {
  std::string text;
  XMLAgree::Outcome o = onPrimary([&] {
    std::ostringstream s;
    if (derivP)
      Base::printChildren(s);
    else
      Base::printRoot(s);
    text = s.str();
  });
  XMLAgree::agreeString(o, text);
  os << text;
}

// Same path as printCurrentContext, but the base's print decides what is shown, whatever derivP
// says.
void XMLReader::print(std::ostream& os) {
  std::string text;
  XMLAgree::Outcome o = onPrimary([&] {
    std::ostringstream s;
    Base::print(s);
    text = s.str();
  });
  XMLAgree::agreeString(o, text);
  os << text;
}

// ------------------------------------------------------------ free functions

void read(XMLReader& xml, const std::string& s, std::string& input) { xml.get(s, input); }
// These overloads inherit the collective nature of get: every node must call them in the same
// order, even a node that has no use for the value.
void read(XMLReader& xml, const std::string& s, int& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, unsigned int& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, short& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, unsigned short& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, long& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, unsigned long& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, float& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, double& input) { xml.get(s, input); }
void read(XMLReader& xml, const std::string& s, bool& input) { xml.get(s, input); }

XMLWriter& operator<<(XMLWriter& xml, const XMLReader& d) {
  std::ostringstream os;
  // Printing evaluates queries, which the reader holds; its document and
  // context are unchanged.
  const_cast<XMLReader&>(d).printCurrentContext(os);
  // Every node has the full text here and makes the same writer call; which node really outputs it
  // is decided by the writer's getOstream.
  xml.writeXML(os.str());
  return xml;
}

void write(XMLWriter& xml, const std::string& s, const XMLReader& d) {
  xml.openTag(s);
  xml << d;
  xml.closeTag();
}

}  // namespace ZAM
