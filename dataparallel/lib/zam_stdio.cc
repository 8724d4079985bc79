// Primary-node text streams; see zam_stdio.h for the contract.
//
// Output tests for the primary node first and returns at once elsewhere,
// so other nodes do no formatting (a stream of this node alone writes
// wherever it is used). Input and fail() broadcast from the
// primary node once the layer is running; before that (every node still
// counts itself node 0) they act locally.
#include "zam_stdio.h"

#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"

namespace ZARIR {
ZAM::StandardOutputStream cout;
ZAM::StandardOutputStream cerr;
ZAM::StandardInputStream cin;
}  // namespace ZARIR

namespace ZAM {

namespace {

// The primary node's flag on every node.
bool agreedFlag(bool local) {
  // Until the layer runs there is nobody to broadcast to, so the caller's own flag is the answer.
  // Afterwards this is a collective call that every node must reach.
  if (!ZAM_isInitialized()) return local;
  bool flag = Layout::primaryNode() ? local : false;
  Internal::broadcast(flag);
  return flag;
}

}  // namespace

// ------------------------------------------------------------------ output

void StandardOutputStream::init(std::ostream* os) {
  os_ = os;
  is_init_ = true;
  this_node_ = false;
}

// The order matters: init() clears this_node_, so the flag has to be set after it. A later plain
// init() turns the stream back into one that writes on the primary node only.
void StandardOutputStream::initThisNode(std::ostream* os) {
  init(os);
  this_node_ = true;
}

// The single test that all output goes through. A null stream discards output on every node.
bool StandardOutputStream::writes() const {
  return os_ != nullptr && (this_node_ || Layout::primaryNode());
}

// Gives direct access without the test in writes(), so what is inserted here is not limited to the
// primary node. A non-null stream must have been set before.
std::ostream& StandardOutputStream::getOstream() { return *os_; }

template <typename T>
StandardOutputStream& StandardOutputStream::writePrimitive(const T& v) {
  if (!writes()) return *this;
  *os_ << v;
  return *this;
}

template <typename T>
StandardOutputStream& StandardOutputStream::writeFloating(T v, int digits) {
  if (!writes()) return *this;
  // The precision is set for this one value and put back afterwards, so a setting made by the
  // caller survives. With 7 digits in the default format, 1.0f / 3 prints as 0.3333333.
  std::streamsize old = os_->precision(digits);
  *os_ << static_cast<double>(v);
  os_->precision(old);
  return *this;
}

// A null pointer prints as an empty string, since inserting a null char pointer into a standard
// stream is not allowed.
StandardOutputStream& StandardOutputStream::operator<<(const char* s) {
  return writePrimitive(s ? s : "");
}
StandardOutputStream& StandardOutputStream::operator<<(const std::string& s) {
  return writePrimitive(s);
}
// Takes function manipulators such as std::endl. They run only where the stream writes, so other
// nodes do not flush either.
StandardOutputStream& StandardOutputStream::operator<<(std::ostream& (*manip)(std::ostream&)) {
  if (writes()) manip(*os_);
  return *this;
}
StandardOutputStream& StandardOutputStream::operator<<(char c) { return writePrimitive(c); }
StandardOutputStream& StandardOutputStream::operator<<(int v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(unsigned int v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(short v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(unsigned short v) {
  return writePrimitive(v);
}
StandardOutputStream& StandardOutputStream::operator<<(long v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(unsigned long v) {
  return writePrimitive(v);
}
StandardOutputStream& StandardOutputStream::operator<<(long long v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(unsigned long long v) {
  return writePrimitive(v);
}
StandardOutputStream& StandardOutputStream::operator<<(bool v) { return writePrimitive(v); }
StandardOutputStream& StandardOutputStream::operator<<(float v) { return writeFloating(v, 7); }
StandardOutputStream& StandardOutputStream::operator<<(double v) { return writeFloating(v, 15); }
// Goes out with the stream's own precision, because writeFloating would first narrow the value to
// double.
StandardOutputStream& StandardOutputStream::operator<<(long double v) { return writePrimitive(v); }

void StandardOutputStream::flush() {
  if (writes()) os_->flush();
}

// The flag starts as true, so a missing stream counts as failed. Once the layer runs, the result
// is broadcast, and every node must make the call.
bool StandardOutputStream::fail() {
  bool local = true;
  if (Layout::primaryNode() && os_) local = os_->fail();
  return agreedFlag(local);
}

// ------------------------------------------------------------------- input

void StandardInputStream::init(std::istream* is) {
  is_ = is;
  is_init_ = true;
}

std::istream& StandardInputStream::getIstream() { return *is_; }

// Every node must issue the same reads in the same order once the layer runs, since each one ends
// in a broadcast. The value is sent even when extraction failed or no stream is set, so callers
// need fail() to tell a real value from a leftover.
template <typename T>
StandardInputStream& StandardInputStream::readPrimitive(T& v) {
  if (Layout::primaryNode() && is_) *is_ >> v;
  if (ZAM_isInitialized()) Internal::broadcast(v);
  return *this;
}

// Reads one word up to white space. Its length varies, so it needs the string broadcast instead of
// the one used for plain values.
StandardInputStream& StandardInputStream::operator>>(std::string& s) {
  if (Layout::primaryNode() && is_) *is_ >> s;
  if (ZAM_isInitialized()) Internal::broadcast_str(s);
  return *this;
}
// Formatted extraction skips leading white space, so blanks and newlines are not delivered as
// characters.
StandardInputStream& StandardInputStream::operator>>(char& c) { return readPrimitive(c); }
StandardInputStream& StandardInputStream::operator>>(int& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(unsigned int& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(short& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(unsigned short& v) {
  return readPrimitive(v);
}
StandardInputStream& StandardInputStream::operator>>(long& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(unsigned long& v) {
  return readPrimitive(v);
}
StandardInputStream& StandardInputStream::operator>>(float& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(double& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(long double& v) { return readPrimitive(v); }
StandardInputStream& StandardInputStream::operator>>(bool& v) { return readPrimitive(v); }

// Reaching the end of input alone does not set this; it turns true once an extraction has failed.
// Like the output version, it reports a missing stream as failed and is collective while the layer
// runs.
bool StandardInputStream::fail() {
  bool local = true;
  if (Layout::primaryNode() && is_) local = is_->fail();
  return agreedFlag(local);
}

}  // namespace ZAM
