// Reading one-value containers (OScalar, e.g. Real, Complex, Seed,
// ColorMatrix and their F forms) from the primary node's file streams.
//
// A site value is a gap-free array of words of its innermost type (double
// 8 bytes, float 4, int 4, bool 1), in storage order: spin outermost, then
// colour, then real and imaginary part; matrices row by row.
//
// read(BinaryReader&, OScalar<T>&): readArray of the value's words, so
//   every node gets the primary node's value (each word big-endian in the
//   file; a Complex is its real then its imaginary part, a Seed its four
//   32-bit limbs). Failures as for readArray: a short read is fatal. A bool
//   word takes any non-zero byte as true.
// operator>>(TextReader&, OScalar<T>&): formatted extraction of the value's
//   single word (e.g. a Real read as a double); only for one-word values.
//   Failures as for the text reads: the stream's fail state.
// Both are collective.
#ifndef ZAM_FILEIO_SCALAR_H
#define ZAM_FILEIO_SCALAR_H

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "zam_binaryio.h"
#include "zam_outer.h"
#include "zam_textio.h"
#include "zam_word.h"

namespace ZAM {

namespace fileio_detail {
// The word of a site type and how many of them one value holds.
template <class T>
struct SiteWords {
  typedef typename WordType<T>::Type_t Word;
  static_assert(std::is_trivially_copyable<T>::value, "a site value is plain words");
  static_assert(sizeof(T) % sizeof(Word) == 0, "a site value is a whole number of words");
  static constexpr std::size_t count = sizeof(T) / sizeof(Word);
};
}  // namespace fileio_detail

template <class T>
void read(BinaryReader& bin, OScalar<T>& d) {
  typedef fileio_detail::SiteWords<T> S;
  typedef typename S::Word W;
  char* bytes = reinterpret_cast<char*>(&d.elem());
  if constexpr (std::is_same<W, bool>::value) {
    // Through bytes: a stored value other than 0 or 1 must not reach a bool.
    unsigned char raw[S::count];
    bin.readArray(reinterpret_cast<char*>(raw), 1, S::count);
    for (std::size_t i = 0; i < S::count; ++i) {
      const bool b = raw[i] != 0;
      std::memcpy(bytes + i, &b, 1);
    }
  } else {
    bin.readArray(bytes, sizeof(W), S::count);
  }
}

template <class T>
TextReader& operator>>(TextReader& txt, OScalar<T>& d) {
  typedef fileio_detail::SiteWords<T> S;
  static_assert(S::count == 1, "text extraction reads one-word values only");
  typename S::Word w{};
  std::memcpy(&w, &d.elem(), sizeof(w));
  txt.read(w);
  std::memcpy(static_cast<void*>(&d.elem()), &w, sizeof(w));
  return txt;
}

}  // namespace ZAM

#endif
