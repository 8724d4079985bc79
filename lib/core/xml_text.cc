// Text from foreign files made fit for XML, and the check of a header
// record's extents (see xml_text.h).
#include "core/xml_text.h"

#include <cstddef>
#include <cstdint>

#include "zam_params.h"

namespace Veltra {

namespace {

// Whether code point c may stand in an XML 1.0 document.
bool xmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length (1 to 4) of the well-formed UTF-8 sequence at s[i], its code
// point in c; 0 when there is none.
size_t utf8At(const std::string& s, size_t i, uint32_t& c) {
  const unsigned char b0 = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t min;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  return n;
}

}  // namespace

std::string xmlSafeText(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    uint32_t c = 0;
    const size_t n = utf8At(raw, i, c);
    if (n == 0 || !xmlChar(c)) {
      out += '?';
      ++i;
    } else {
      out.append(raw, i, n);
      i += n;
    }
  }
  return out;
}

checks::Check<ZAM::multi1d<int>> latticeExtents() {
  return checks::refuse<ZAM::multi1d<int>>(
      [](const ZAM::multi1d<int>& nrow) { return nrow.size() != ZAM::Nd; },
      [](const std::string& record, const std::string&, const ZAM::multi1d<int>& nrow) {
        return record + ": nrow has " + std::to_string(nrow.size()) + " entries; a lattice has 4";
      });
}

}  // namespace Veltra
