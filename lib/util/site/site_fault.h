// The first fault of a per-site check over all nodes, so that a check every
// node makes on its own sites can end the job together with one line from
// the primary node that names the site, independent of the node grid.
//
// SiteFault  each node notes its faults with note(key, value, kind); key
//     orders the faults over the whole lattice (lexicographic site index,
//     see lexSite, times the number of slots a site has, plus the slot).
//     reduce() (collective) keeps the fault of lowest key over all nodes
//     with its value and kind and adds up the counts; it returns false when
//     the global reduction failed (the caller ends the job naming its
//     check). After it, every node holds the same record: count is 0 when
//     no node noted a fault.
// lexSite(i)       the lexicographic index x + L0 (y + L1 (z + L2 t)) of
//                  on-node site i.
// siteText(lex)    "(x y z t)" for a lexicographic index.
#ifndef VELTRA_SITE_FAULT_H
#define VELTRA_SITE_FAULT_H

#include <cstdint>
#include <string>

namespace Veltra {

struct SiteFault {
  int64_t key = -1;  // -1: none
  double value = 0;
  int64_t count = 0;
  int32_t kind = 0;
  int32_t pad = 0;

  void note(int64_t k, double v, int32_t what) {
    ++count;
    if (key < 0 || k < key) {
      key = k;
      value = v;
      kind = what;
    }
  }
  bool reduce();
};

int64_t lexSite(int i);
std::string siteText(int64_t lex);

}  // namespace Veltra

#endif
