// Primary-node text streams ZARIR::cout, ZARIR::cerr and ZARIR::cin.
//
// Every node runs the same code, so messages go through these streams:
// output is written on the primary node only (other nodes do nothing and
// communicate nothing), and input is read on the primary node and handed
// to every node by broadcast.
//
// StandardOutputStream: doubles are written with 15 significant digits
// and floats (widened to double) with 7, the attached stream's precision
// being put back after the value; long double uses the stream's own
// precision; truth values are the digits 1 and 0. Manipulators such as
// std::endl are applied to the attached stream. fail() is collective: the
// primary node's answer (fail or bad state) reaches every node.
//
// StandardInputStream: every extraction is collective. The primary node
// extracts with the standard formatted extraction (a truth value is the
// integer 0 or 1, a char the next non-blank character, a string one
// blank-delimited word), then the variable is broadcast, so every node
// holds the primary node's value, also after a failed extraction. fail()
// is collective and is how a caller learns of a failure.
//
// init() attaches the underlying stream; the data-parallel start-up does
// it for the three instances before anything else runs. An unattached
// output stream writes nothing; an unattached input stream extracts
// nothing and reports fail(). initThisNode() attaches an output stream that
// writes on whichever node uses it, in the same formats: the failure
// functions compose their line with one, since a local failure may be met
// on any node.
//
// One-value fields on an output stream (primary node only, no
// communication):
//   Real, RealF, Integer, Boolean  the word, as the operator of its type
//                                  (15 digits, 7 digits, decimal, 1/0)
//   Complex                        "( re , im )", each part as its word
//   Seed                           the four limbs, lowest first, separated
//                                  by one blank, and a line end
// A one-value expression (e.g. sqrt(a)/b of Reals) is evaluated on every
// node into a temporary of its result type, which is then printed.
#ifndef ZAM_STDIO_H
#define ZAM_STDIO_H

#include <istream>
#include <ostream>
#include <string>

namespace ZAM {

// The site levels and containers printed below (zam_types.h defines them;
// whoever prints one has them).
template <class T>
class OScalar;
template <class T>
class PScalar;
template <class T>
class PSeed;
template <class T>
class RScalar;
template <class T>
class RComplex;
template <class T, class C>
class ZAMExpr;

class StandardOutputStream {
 public:
  StandardOutputStream() = default;
  ~StandardOutputStream() = default;
  StandardOutputStream(const StandardOutputStream&) = delete;
  StandardOutputStream& operator=(const StandardOutputStream&) = delete;

  // Attaches `os` (not owned); written on the primary node only.
  void init(std::ostream* os);
  // Attaches `os` (not owned); written on the calling node, whichever it is.
  void initThisNode(std::ostream* os);
  bool is_initialized() const { return is_init_; }
  // The attached stream; only valid once attached.
  std::ostream& getOstream();

  StandardOutputStream& operator<<(const char* s);
  StandardOutputStream& operator<<(const std::string& s);
  StandardOutputStream& operator<<(std::ostream& (*manip)(std::ostream&));
  StandardOutputStream& operator<<(char c);
  StandardOutputStream& operator<<(int v);
  StandardOutputStream& operator<<(unsigned int v);
  StandardOutputStream& operator<<(short v);
  StandardOutputStream& operator<<(unsigned short v);
  StandardOutputStream& operator<<(long v);
  StandardOutputStream& operator<<(unsigned long v);
  StandardOutputStream& operator<<(long long v);
  StandardOutputStream& operator<<(unsigned long long v);
  StandardOutputStream& operator<<(bool v);
  StandardOutputStream& operator<<(float v);
  StandardOutputStream& operator<<(double v);
  StandardOutputStream& operator<<(long double v);

  // Flushes the attached stream (primary node, when attached).
  void flush();
  // Collective: true on every node when the primary node's stream is in a
  // fail or bad state (or not attached).
  bool fail();

 private:
  template <typename T>
  StandardOutputStream& writePrimitive(const T& v);
  template <typename T>
  StandardOutputStream& writeFloating(T v, int digits);
  // Whether this node writes: attached, and the primary node unless the
  // stream belongs to this node alone.
  bool writes() const;

  std::ostream* os_ = nullptr;
  bool is_init_ = false;
  bool this_node_ = false;
};

class StandardInputStream {
 public:
  StandardInputStream() = default;
  ~StandardInputStream() = default;
  StandardInputStream(const StandardInputStream&) = delete;
  StandardInputStream& operator=(const StandardInputStream&) = delete;

  // Attaches `is` (not owned).
  void init(std::istream* is);
  bool is_initialized() const { return is_init_; }
  // The attached stream; only valid once attached.
  std::istream& getIstream();

  StandardInputStream& operator>>(std::string& s);
  StandardInputStream& operator>>(char& c);
  StandardInputStream& operator>>(int& v);
  StandardInputStream& operator>>(unsigned int& v);
  StandardInputStream& operator>>(short& v);
  StandardInputStream& operator>>(unsigned short& v);
  StandardInputStream& operator>>(long& v);
  StandardInputStream& operator>>(unsigned long& v);
  StandardInputStream& operator>>(float& v);
  StandardInputStream& operator>>(double& v);
  StandardInputStream& operator>>(long double& v);
  StandardInputStream& operator>>(bool& v);

  // Collective: the primary node's fail-or-bad state, on every node.
  bool fail();

 private:
  template <typename T>
  StandardInputStream& readPrimitive(T& v);

  std::istream* is_ = nullptr;
  bool is_init_ = false;
};

// ---- One-value fields ------------------------------------------------------------------------

template <class W>
StandardOutputStream& operator<<(StandardOutputStream& s, const RScalar<W>& x) {
  return s << x.elem();
}

template <class W>
StandardOutputStream& operator<<(StandardOutputStream& s, const RComplex<W>& x) {
  return s << "( " << x.real() << " , " << x.imag() << " )";
}

template <class T>
StandardOutputStream& operator<<(StandardOutputStream& s, const PSeed<T>& x) {
  return s << x.elem(0) << ' ' << x.elem(1) << ' ' << x.elem(2) << ' ' << x.elem(3) << std::endl;
}

template <class T>
StandardOutputStream& operator<<(StandardOutputStream& s, const PScalar<T>& x) {
  return s << x.elem();
}

template <class T>
StandardOutputStream& operator<<(StandardOutputStream& s, const OScalar<T>& x) {
  return s << x.elem();
}

template <class T, class S>
StandardOutputStream& operator<<(StandardOutputStream& s, const ZAMExpr<T, OScalar<S>>& e) {
  const OScalar<S> value(e);
  return s << value;
}

}  // namespace ZAM

namespace ZARIR {
extern ZAM::StandardOutputStream cout;
extern ZAM::StandardOutputStream cerr;
extern ZAM::StandardInputStream cin;
}  // namespace ZARIR

#endif
