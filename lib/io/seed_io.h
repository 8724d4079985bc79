// The XML form of a random-number seed: a group holding one element Seed
// with four "elem" children, the seed's limbs, lowest first, as decimal
// integers:
//   <RNG><Seed><elem>11</elem><elem>0</elem><elem>0</elem><elem>0</elem></Seed></RNG>
//
//  write(xml, name, s)  the group `name` holding Seed and its four limbs.
//                       Output on the primary node only; no communication.
//  read(xml, path, s)   collective: reads the integers of path + "/Seed"
//                       (one per elem) into s. The seed comes from outside
//                       and seeds every random fill, so it is checked here:
//                       exactly four entries, limbs 0..2 in 0..4095 and limb
//                       3 in 0..2047, not all zero. A bad seed throws a
//                       std::string naming the element and the value found,
//                       and leaves s unchanged; the failures of the array
//                       reader (missing element, an entry that is not an
//                       integer) pass through as its text exceptions.
// These belong to the data-parallel layer's XML family (namespace ZAM, so
// that the array readers find them for seeds held in records).
#ifndef VELTRA_SEED_IO_H
#define VELTRA_SEED_IO_H

#include <string>

#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace ZAM {

void write(XMLWriter& xml, const std::string& name, const Seed& s);
void read(XMLReader& xml, const std::string& path, Seed& s);

}  // namespace ZAM

#endif
