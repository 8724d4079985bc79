// Agreement of all nodes on the outcome of an operation that only the
// primary node performs (a parse or a query of an XML document).
//
// onPrimary(f) runs f on the primary node and catches what it throws: a
// std::string keeps its text, a std::exception gives its what(), anything
// else "unknown exception in the XML reader". The agree* functions are
// collective: they carry the outcome from the primary node to every node
// together with the result, and on failure every node throws the text as
// a std::string, so no node is left waiting for a broadcast that never
// comes.
//
// Costs: agreeValue one broadcast of 4 + sizeof(T) bytes; agreeString two
// broadcasts (a 12-byte header, then the bytes); agreeStatus one of 4
// bytes. A failure adds one string broadcast of its text.
#ifndef ZAM_XML_AGREE_H
#define ZAM_XML_AGREE_H

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>

#include "zam_internal.h"
#include "zam_layout.h"

namespace ZAM {
namespace XMLAgree {

enum Kind : int32_t { kOk = 0, kFailed = 1 };

struct Outcome {
  int32_t kind = kOk;
  std::string text;
};

template <typename F>
Outcome onPrimary(F&& f) {
  Outcome out;
  if (!Layout::primaryNode()) return out;
  try {
    f();
  } catch (const std::string& e) {
    out.kind = kFailed;
    out.text = e;
  } catch (const std::exception& e) {
    out.kind = kFailed;
    out.text = e.what();
  } catch (...) {
    out.kind = kFailed;
    out.text = "unknown exception in the XML reader";
  }
  return out;
}

// Every node learns the primary node's outcome; throws its text on failure.
void agreeStatus(Outcome& o);

// Every node receives the primary node's outcome and `value` in one
// message; `value` is assigned only on success.
template <typename T>
void agreeValue(Outcome& o, T& value) {
  static_assert(std::is_trivially_copyable<T>::value, "plain values only");
  unsigned char buf[sizeof(int32_t) + sizeof(T)];
  if (Layout::primaryNode()) {
    std::memcpy(buf, &o.kind, sizeof(int32_t));
    std::memcpy(buf + sizeof(int32_t), &value, sizeof(T));
  }
  Internal::broadcast(static_cast<void*>(buf), sizeof(buf));
  std::memcpy(&o.kind, buf, sizeof(int32_t));
  if (o.kind != kOk) {
    Internal::broadcast_str(o.text);
    throw o.text;
  }
  std::memcpy(&value, buf + sizeof(int32_t), sizeof(T));
}

// Every node receives the primary node's outcome and string `value`.
void agreeString(Outcome& o, std::string& value);

}  // namespace XMLAgree
}  // namespace ZAM

#endif
