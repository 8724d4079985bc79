// XML reader and writer of random-number seeds (see seed_io.h).
#include "io/seed_io.h"

#include <sstream>

#include "zam_multi.h"
#include "zam_xml_list.h"

namespace ZAM {

namespace {

// Limb i of a seed, read and written as a plain int.
int& limb(Seed& s, int i) { return s.elem().elem().elem(i).elem(); }
int limb(const Seed& s, int i) { return s.elem().elem().elem(i).elem(); }

// Reads one integer entry of the Seed list.
struct SeedLimb {
  int value = 0;
};
void read(XMLReader& xml, const std::string& path, SeedLimb& l) { read(xml, path, l.value); }

}  // namespace

void write(XMLWriter& xml, const std::string& name, const Seed& s) {
  push(xml, name);
  push(xml, "Seed");
  for (int i = 0; i < 4; ++i) write(xml, "elem", limb(s, i));
  pop(xml);
  pop(xml);
}

void read(XMLReader& xml, const std::string& path, Seed& s) {
  const std::string where = path + "/Seed";
  multi1d<SeedLimb> limbs;
  read(xml, where, limbs);

  if (limbs.size() != 4) {
    std::ostringstream os;
    os << "Seed " << where << " has " << limbs.size() << " elem entries; a seed has exactly 4";
    throw os.str();
  }
  bool all_zero = true;
  for (int i = 0; i < 4; ++i) {
    const int v = limbs[i].value;
    const int top = (i < 3) ? 4095 : 2047;
    if (v < 0 || v > top) {
      std::ostringstream os;
      os << "Seed " << where << ": elem[" << (i + 1) << "] = " << v << " lies outside 0.." << top;
      throw os.str();
    }
    if (v != 0) all_zero = false;
  }
  if (all_zero) throw std::string("Seed " + where + ": all four limbs are 0 (a zero seed draws only zeros)");

  for (int i = 0; i < 4; ++i) limb(s, i) = limbs[i].value;
}

}  // namespace ZAM
