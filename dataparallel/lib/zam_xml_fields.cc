// Lattice fields and one-value fields in XML; see zam_xml_fields.h.
//
// writeLatticeSites visits the sites in lexicographic order. The node that
// holds a site copies it into a one-site buffer; when that node is not
// node 0 the buffer is routed to node 0 (Internal::route, which every node
// calls with the same arguments); node 0 then writes it.
// The writer's tags for the sites are made on node 0 alone (the other
// nodes' writers write nothing), which leaves every node's nesting state
// the same once OLattice is closed.
#include "zam_xml_fields.h"

#include <vector>

#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_xml_list.h"

namespace ZAM {

namespace xml_detail {

void writeLatticeSites(XMLWriter& xml, const void* sites, std::size_t siteBytes,
                       SiteWriter writeSite) {
  const multi1d<int>& extents = Layout::lattSize();
  const int volume = Layout::vol();
  const int me = Layout::nodeNumber();
  const bool primary = Layout::primaryNode();
  const unsigned char* data = static_cast<const unsigned char*>(sites);
  std::vector<unsigned char> buffer(siteBytes);

  xml.openTag("OLattice");
  int coord[4] = {0, 0, 0, 0};
  for (int site = 0; site < volume; ++site) {
    // Coordinates of lexicographic site `site`, direction 0 fastest.
    int rest = site;
    for (int d = 0; d < 4; ++d) {
      coord[d] = rest % extents[d];
      rest /= extents[d];
    }
    const int node = Layout::nodeNumberOf(coord);
    if (me == node) {
      const std::size_t index = static_cast<std::size_t>(Layout::linearSiteIndexOf(coord));
      std::memcpy(buffer.data(), data + index * siteBytes, siteBytes);
    }
    Internal::route(buffer.data(), node, 0, siteBytes);
    if (primary) {
      XMLWriterAPI::AttributeList al;
      al.push_back(XMLWriterAPI::Attribute("site", site));
      xml.openTag("elem", al);
      writeSite(xml, buffer.data());
      xml.closeTag();
    }
  }
  xml.closeTag();
}

void openEntry(XMLWriter& xml, int row) {
  XMLWriterAPI::AttributeList al;
  al.push_back(XMLWriterAPI::Attribute("row", row));
  xml.openTag("elem", al);
}

void openEntry(XMLWriter& xml, int row, int col) {
  XMLWriterAPI::AttributeList al;
  al.push_back(XMLWriterAPI::Attribute("row", row));
  al.push_back(XMLWriterAPI::Attribute("col", col));
  xml.openTag("elem", al);
}

std::string entryPath(const std::string& path, const char* level, int row) {
  std::ostringstream os;
  os << path << "/" << level << "/elem[@row=" << row << "]";
  return os.str();
}

std::string entryPath(const std::string& path, const char* level, int row, int col) {
  std::ostringstream os;
  os << path << "/" << level << "/elem[@row=" << row << " and @col=" << col << "]";
  return os.str();
}

void checkEntries(XMLReader& xml, const std::string& path, const char* level, int expected,
                  const std::string& what) {
  const std::string where = path + "/" + level;
  const int n = xml.count(where + "/elem");
  if (n != expected) {
    std::ostringstream os;
    os << level << " " << where << " has " << n << " elem entries; " << what << " has exactly "
       << expected;
    throw os.str();
  }
}

std::string matrixName(int n) {
  std::ostringstream os;
  os << "a " << n << "x" << n << " matrix";
  return os.str();
}

std::string vectorName(int n) {
  std::ostringstream os;
  os << "a vector of " << n;
  return os.str();
}

std::string complexPartFailure(const std::string& path, bool realPart) {
  if (realPart)
    return "XPath Query: " + path + " Error: " +
           "Failed to match real part of RComplex Object with self constructed path: " + path +
           "/re";
  return "XPath Query: " + path + " Error:" +
         "Failed to match imaginary part of RComplex Object with self constructed path: " + path +
         "/im";
}

}  // namespace xml_detail

// ---- Seeds ------------------------------------------------------------------------------------------

void read(XMLReader& xml, const std::string& path, Seed& s) {
  const std::string where = path + "/Seed";
  multi1d<RScalar<int>> limbs;
  read(xml, where, limbs);

  if (limbs.size() != 4) {
    std::ostringstream os;
    os << "Seed " << where << " has " << limbs.size() << " elem entries; a seed has exactly 4";
    throw os.str();
  }
  bool all_zero = true;
  for (int i = 0; i < 4; ++i) {
    const int v = limbs[i].elem();
    const int top = (i < 3) ? 4095 : 2047;
    if (v < 0 || v > top) {
      std::ostringstream os;
      os << "Seed " << where << ": elem[" << (i + 1) << "] = " << v << " lies outside 0.." << top;
      throw os.str();
    }
    if (v != 0) all_zero = false;
  }
  if (all_zero)
    throw std::string("Seed " + where + ": all four limbs are 0 (a zero seed draws only zeros)");

  for (int i = 0; i < 4; ++i) s.elem().elem().elem(i) = limbs[i];
}

}  // namespace ZAM
