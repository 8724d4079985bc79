// Sets and subsets: building sets from colourings, and the default sets.
//
// make(func) visits every site of this node once (one colouring call per
// site, one reused coordinate array), checks the layout maps and the colour
// range, then counts and fills the site tables in two more passes over the
// colouring; the cost is O(sites + colours) and nothing is allocated per
// site. Failures are fatal through ZAM_error_exit.
#include "zam_subset.h"

#include "zam_init.h"
#include "zam_layout.h"

namespace ZAM {

OrderedSet rb;
UnorderedSet mcb;
OrderedSet set_all;
OrderedSubset all;
OrderedSubset even;
OrderedSubset odd;

namespace {

const multi1d<int>& emptyTable() {
  static const multi1d<int> empty(0);
  return empty;
}

// Colours every site of this node and fills one site table per colour.
// `who` names the set kind in the messages ("OrderedSet", "UnorderedSet").
void colorSites(const SetFunc& func, const char* who, int n, multi1d<int>& lat_color,
                multi1d<multi1d<int>>& tables) {
  const int nsites = Layout::sitesOnNode();
  const int node = Layout::nodeNumber();
  lat_color.resize(nsites);
  tables.resize(n);

  multi1d<int> coord(4);
  multi1d<int> count(n);
  for (int k = 0; k < n; ++k) count[k] = 0;

  for (int i = 0; i < nsites; ++i) {
    Layout::siteCoordsOf(node, i, coord.slice());
    if (Layout::nodeNumberOf(coord.slice()) != node)
      ZAM_error_exit("%s: found site with node outside current node!", who);
    if (Layout::linearSiteIndexOf(coord.slice()) != i)
      ZAM_error_exit("%s: inconsistent linear sites", who);
    const int color = func(coord);
    if (color < 0 || color >= n)
      ZAM_error_exit("%s: coloring is outside legal range: color[%d]=%d", who, i, color);
    lat_color[i] = color;
    ++count[color];
  }

  for (int k = 0; k < n; ++k) {
    tables[k].resize(count[k]);
    count[k] = 0;
  }
  for (int i = 0; i < nsites; ++i) {
    const int color = lat_color[i];
    tables[color][count[color]++] = i;
  }
}

// A table of increasing indices is one range exactly when its span equals
// its length.
bool contiguous(const multi1d<int>& t) {
  return t.size() > 0 && t[t.size() - 1] - t[0] == t.size() - 1;
}

}  // namespace

// ---- Subsets -----------------------------------------------------------------

namespace detail {

void TabledSubset::set(int start, int end, multi1d<int>* siteTable, int color) {
  start_ = start;
  end_ = end;
  sitetable_ = siteTable;
  color_ = color;
}

const multi1d<int>& TabledSubset::siteTable() const {
  return sitetable_ ? *sitetable_ : emptyTable();
}

}  // namespace detail

// ---- Ordered sets --------------------------------------------------------------

void OrderedSet::make(const SetFunc& func) {
  const int n = func.numSubsets();
  sub.resize(n);
  colorSites(func, "OrderedSet", n, lat_color, sitetables);
  for (int k = 0; k < n; ++k) {
    multi1d<int>& t = sitetables[k];
    if (t.size() == 0) {
      sub[k].make(0, -1, &t, k);
      continue;
    }
    if (!contiguous(t))
      ZAM_error_exit("OrderedSet: found a subset with sites not contiguous in violation of the "
                     "semantics imposed by this class. Maybe this object should have been an "
                     "UnorderedSet.");
    sub[k].make(t[0], t[t.size() - 1], &t, k);
  }
}

// ---- Unordered sets ------------------------------------------------------------

void UnorderedSet::make(const SetFunc& func) {
  const int n = func.numSubsets();
  sub.resize(n);
  colorSites(func, "UnorderedSet", n, lat_color, sitetables);
  for (int k = 0; k < n; ++k) {
    multi1d<int>& t = sitetables[k];
    if (contiguous(t))
      sub[k].make(true, t[0], t[t.size() - 1], &t, k);
    else
      sub[k].make(false, -1, -1, &t, k);
  }
}

// ---- Defaults --------------------------------------------------------------------

void initDefaultSets() {
  rb.make(SetRBFunc());
  mcb.make(Set32CBFunc());
  set_all.make(SetAllFunc());
  all = set_all[0];
  even = rb[0];
  odd = rb[1];
}

}  // namespace ZAM
