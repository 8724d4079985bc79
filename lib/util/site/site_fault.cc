// The first fault of a per-site check over all nodes (see site_fault.h).
#include "util/site/site_fault.h"

#include <sstream>

#include "kiv.h"
#include "zam_layout.h"
#include "zam_params.h"

namespace Veltra {

namespace {

void combineFaults(void* accumulated, void* incoming) {
  SiteFault* a = static_cast<SiteFault*>(accumulated);
  const SiteFault* b = static_cast<const SiteFault*>(incoming);
  // Summed before the record copy below, which overwrites a's count; counts 2 and 3 give 5
  // whichever fault is kept.
  const int64_t count = a->count + b->count;
  // Key -1 means no fault and has to be tested for, or it would beat every real key.
  if (b->key >= 0 && (a->key < 0 || b->key < a->key)) *a = *b;
  a->count = count;
}

}  // namespace

// The record travels as raw bytes, so its members must stay plain values without pointers.
bool SiteFault::reduce() { return KIV_binary_reduction(this, sizeof *this, combineFaults) == 0; }

int64_t lexSite(int i) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  int c[ZAM::Nd];
  ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
  return c[0] + int64_t(L[0]) * (c[1] + int64_t(L[1]) * (c[2] + int64_t(L[2]) * c[3]));
}

std::string siteText(int64_t lex) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  std::ostringstream where;
  where << "(";
  // Undoes lexSite, direction 0 first: with extents 4 4 4 8, lex 27 yields 3, 2, 1, 0.
  for (int d = 0; d < ZAM::Nd; ++d) {
    where << (d > 0 ? " " : "") << lex % L[d];
    lex /= L[d];
  }
  where << ")";
  return where.str();
}

}  // namespace Veltra
