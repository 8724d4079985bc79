// Lattice fields and one-value fields in XML.
//
// Element forms, the same at every nesting level of a site value:
//   complex number  two children re and im, each a number
//   matrix level    Matrix holding one elem per entry, row-major, each with
//                   the attributes row and col (from 0)
//   vector level    Vector holding one elem per component, attribute row
//   scalar level    nothing of its own: its value stands in its place
//   seed level      Seed holding four elem, the limbs, lowest first
//   word            the number as the writer formats it (double 15 digits,
//                   float 7, int decimal, bool true/false)
// A whole field is OLattice holding one elem per lattice site, attribute
// site = the lexicographic site number n = x + L0 (y + L1 (z + L2 t)), in
// increasing n, so the text depends on the field's values only and not on
// the number of nodes or their grid.
//
// Writing (every node makes every call; text on the primary node only):
//   xml << field          (OLattice) the OLattice element, nothing around
//                         it. COLLECTIVE: each site not held by node 0 is
//                         routed to it, one site per message, so node 0
//                         holds one site at a time.
//   xml << value          a site value or one-value container, bare (e.g.
//                         the Matrix element of one colour matrix); no
//                         communication.
//   write(xml, name, v)   v a one-value container (Real, Complex,
//                         ColorMatrix, Seed, ...): the element `name`
//                         holding the value's form, e.g. <w_plaq>0.5</w_plaq>;
//                         no communication. Arrays of them are written by
//                         the list writer of zam_xml_list.h (one elem per
//                         entry) except those of Real, RealF, Integer and
//                         Boolean, which are one element of blank-separated
//                         values (zam_xml_array.h).
//
// Reading (collective, every node gets the primary node's value):
//   read(xml, path, v)    v a one-value container, from the element at
//                         `path` in the form above. Words are read with the
//                         reader's typed get (a bool as true or false). The
//                         value is assigned only when the whole read
//                         succeeds. Failures (std::string, or what the
//                         reader throws):
//     - a complex number whose re fails: "XPath Query: P Error: Failed to
//       match real part of RComplex Object with self constructed path: P/re",
//       whose im fails: "XPath Query: P Error:Failed to match imaginary part
//       of RComplex Object with self constructed path: P/im";
//     - a matrix or vector whose elem count is not its size: "Matrix P/Matrix
//       has n elem entries; a 3x3 matrix has exactly 9" (and likewise
//       "Vector P/Vector has n elem entries; a vector of 3 has exactly 3");
//       an entry missing or given twice: the reader's selection error.
//   read(xml, path, Seed) the limbs of path + "/Seed", read with the list
//                         reader of zam_xml_list.h. A seed seeds every
//                         random fill, so it is checked where read: exactly
//                         four entries ("Seed P/Seed has n elem entries; a
//                         seed has exactly 4"), limbs 0..2 in 0..4095 and
//                         limb 3 in 0..2047 ("Seed P/Seed: elem[i] = v lies
//                         outside 0..4095"), not all zero ("Seed P/Seed: all
//                         four limbs are 0 (a zero seed draws only zeros)").
//                         A refused seed leaves `s` unchanged; the list
//                         reader's failures pass through.
//   is >> v               v a Real, RealF, Integer or Boolean: the standard
//                         extraction of its word with the stream's own
//                         settings (a Boolean reads 0 or 1).
#ifndef ZAM_XML_FIELDS_H
#define ZAM_XML_FIELDS_H

#include <cstddef>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>

#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace ZAM {

// ---- Interface -------------------------------------------------------------------------------

template <class T>
XMLWriter& operator<<(XMLWriter& xml, const OLattice<T>& field);
template <class T>
XMLWriter& operator<<(XMLWriter& xml, const OScalar<T>& value);
template <class T>
void write(XMLWriter& xml, const std::string& name, const OScalar<T>& value);

template <class T>
void read(XMLReader& xml, const std::string& path, OScalar<T>& value);
void read(XMLReader& xml, const std::string& path, Seed& s);

template <class W>
std::istream& operator>>(std::istream& is, OScalar<SimpleSite<W>>& value);

// ---- Site levels (used by the forms above) ------------------------------------------------------

template <class W>
XMLWriter& operator<<(XMLWriter& xml, const RScalar<W>& x);
template <class W>
XMLWriter& operator<<(XMLWriter& xml, const RComplex<W>& x);
template <class T>
XMLWriter& operator<<(XMLWriter& xml, const PScalar<T>& x);
template <class T, int N, template <class, int> class C>
XMLWriter& operator<<(XMLWriter& xml, const PMatrix<T, N, C>& x);
template <class T, int N, template <class, int> class C>
XMLWriter& operator<<(XMLWriter& xml, const PVector<T, N, C>& x);
template <class T>
XMLWriter& operator<<(XMLWriter& xml, const PSeed<T>& x);

// No reader for the seed level: seeds are read whole, with their checks.
template <class W>
void read(XMLReader& xml, const std::string& path, RScalar<W>& x);
template <class W>
void read(XMLReader& xml, const std::string& path, RComplex<W>& x);
template <class T>
void read(XMLReader& xml, const std::string& path, PScalar<T>& x);
template <class T, int N, template <class, int> class C>
void read(XMLReader& xml, const std::string& path, PMatrix<T, N, C>& x);
template <class T, int N, template <class, int> class C>
void read(XMLReader& xml, const std::string& path, PVector<T, N, C>& x);

// ---- Implementation -----------------------------------------------------------------------------

namespace xml_detail {

// Writes one site value held at `site` (a copy of the field's bytes).
using SiteWriter = void (*)(XMLWriter& xml, const void* site);

// The OLattice element of a field of `siteBytes`-byte sites stored at
// `sites` in on-node order: visits the sites in lexicographic order, routes
// each to node 0 and writes it there with `writeSite`. Collective.
void writeLatticeSites(XMLWriter& xml, const void* sites, std::size_t siteBytes,
                       SiteWriter writeSite);

// An opening elem tag with the attribute row (and col).
void openEntry(XMLWriter& xml, int row);
void openEntry(XMLWriter& xml, int row, int col);

// The XPath of entry (row) or (row, col) below the element at `path`.
std::string entryPath(const std::string& path, const char* level, int row);
std::string entryPath(const std::string& path, const char* level, int row, int col);
// Throws unless the element path/level holds exactly `expected` elem
// children (what names a `N`x`N` matrix or an `N`-vector in the message).
void checkEntries(XMLReader& xml, const std::string& path, const char* level, int expected,
                  const std::string& what);
std::string matrixName(int n);
std::string vectorName(int n);

// The text of the failure to read one part of a complex number at `path`.
std::string complexPartFailure(const std::string& path, bool realPart);

}  // namespace xml_detail

template <class T>
XMLWriter& operator<<(XMLWriter& xml, const OLattice<T>& field) {
  xml_detail::writeLatticeSites(xml, field.getF(), sizeof(T), [](XMLWriter& x, const void* p) {
    T site;
    std::memcpy(static_cast<void*>(&site), p, sizeof(T));
    x << site;
  });
  return xml;
}

template <class T>
XMLWriter& operator<<(XMLWriter& xml, const OScalar<T>& value) {
  return xml << value.elem();
}

template <class T>
void write(XMLWriter& xml, const std::string& name, const OScalar<T>& value) {
  xml.openTag(name);
  xml << value.elem();
  xml.closeTag();
}

template <class W>
XMLWriter& operator<<(XMLWriter& xml, const RScalar<W>& x) {
  xml.write(x.elem());
  return xml;
}

template <class W>
XMLWriter& operator<<(XMLWriter& xml, const RComplex<W>& x) {
  const W re = x.real(), im = x.imag();
  xml.openTag("re");
  xml.write(re);
  xml.closeTag();
  xml.openTag("im");
  xml.write(im);
  xml.closeTag();
  return xml;
}

template <class T>
XMLWriter& operator<<(XMLWriter& xml, const PScalar<T>& x) {
  return xml << x.elem();
}

template <class T, int N, template <class, int> class C>
XMLWriter& operator<<(XMLWriter& xml, const PMatrix<T, N, C>& x) {
  xml.openTag("Matrix");
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      xml_detail::openEntry(xml, i, j);
      xml << x.elem(i, j);
      xml.closeTag();
    }
  xml.closeTag();
  return xml;
}

template <class T, int N, template <class, int> class C>
XMLWriter& operator<<(XMLWriter& xml, const PVector<T, N, C>& x) {
  xml.openTag("Vector");
  for (int i = 0; i < N; ++i) {
    xml_detail::openEntry(xml, i);
    xml << x.elem(i);
    xml.closeTag();
  }
  xml.closeTag();
  return xml;
}

template <class T>
XMLWriter& operator<<(XMLWriter& xml, const PSeed<T>& x) {
  xml.openTag("Seed");
  for (int i = 0; i < 4; ++i) {
    xml.openTag("elem");
    xml << x.elem(i);
    xml.closeTag();
  }
  xml.closeTag();
  return xml;
}

template <class T>
void read(XMLReader& xml, const std::string& path, OScalar<T>& value) {
  T v;
  read(xml, path, v);
  value.elem() = v;
}

template <class W>
void read(XMLReader& xml, const std::string& path, RScalar<W>& x) {
  W w;
  xml.get(path, w);
  x.elem() = w;
}

template <class W>
void read(XMLReader& xml, const std::string& path, RComplex<W>& x) {
  W re, im;
  try {
    xml.get(path + "/re", re);
  } catch (const std::string&) {
    throw xml_detail::complexPartFailure(path, true);
  }
  try {
    xml.get(path + "/im", im);
  } catch (const std::string&) {
    throw xml_detail::complexPartFailure(path, false);
  }
  x = RComplex<W>(re, im);
}

template <class T>
void read(XMLReader& xml, const std::string& path, PScalar<T>& x) {
  read(xml, path, x.elem());
}

template <class T, int N, template <class, int> class C>
void read(XMLReader& xml, const std::string& path, PMatrix<T, N, C>& x) {
  xml_detail::checkEntries(xml, path, "Matrix", N * N, xml_detail::matrixName(N));
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) read(xml, xml_detail::entryPath(path, "Matrix", i, j), x.elem(i, j));
}

template <class T, int N, template <class, int> class C>
void read(XMLReader& xml, const std::string& path, PVector<T, N, C>& x) {
  xml_detail::checkEntries(xml, path, "Vector", N, xml_detail::vectorName(N));
  for (int i = 0; i < N; ++i) read(xml, xml_detail::entryPath(path, "Vector", i), x.elem(i));
}

template <class W>
std::istream& operator>>(std::istream& is, OScalar<SimpleSite<W>>& value) {
  return is >> value.elem().elem().elem().elem();
}

}  // namespace ZAM

#endif
