// Sets and subsets of the node's lattice sites.
//
// A set divides the lattice by a colouring (SetFunc: every site gets a
// colour 0..n-1); subset c holds this node's sites of colour c as linear
// site indices (zam_layout.h), increasing. Every node builds its sets from
// its own sites, without communication.
//  - OrderedSet: every subset must be one contiguous range start..end
//    (inclusive); an empty subset has start 0 and end -1.
//  - UnorderedSet: any pattern; a subset that happens to be a non-empty
//    contiguous range is marked ordered with its range, any other has
//    start = end = -1.
// A subset refers to the site table of the set it came from (copies of a
// subset too), so the set must outlive every use of its subsets; remaking
// a set invalidates subsets taken from it earlier.
//
// Set::make is fatal through ZAM_error_exit when the layout maps disagree
// or a colour lies outside 0..n-1, and for an ordered set when a subset is
// not contiguous.
//
// The default objects rb (even/odd), mcb (32-colour checkerboard), set_all,
// and the subsets all, even and odd are empty until Layout::create builds
// them (initDefaultSets).
#ifndef ZAM_SUBSET_H
#define ZAM_SUBSET_H

#include "zam_multi.h"

namespace ZAM {

// A subset of this node's sites.
class Subset {
 public:
  virtual ~Subset() {}
  virtual int color() const = 0;
  // True when the subset is the contiguous range start()..end().
  virtual bool hasOrderedRep() const = 0;
  virtual int start() const = 0;
  virtual int end() const = 0;
  // The subset's linear site indices, increasing (empty when it has none).
  virtual const multi1d<int>& siteTable() const = 0;
  virtual int numSiteTable() const = 0;
};

namespace detail {

template <class Sub>
class ColoredSet;

// What ordered and unordered subsets share: the range start..end, the site
// table of the set the subset came from, and the colour.
class TabledSubset : public Subset {
 public:
  int color() const override { return color_; }
  int start() const override { return start_; }
  int end() const override { return end_; }
  const multi1d<int>& siteTable() const override;
  int numSiteTable() const override { return sitetable_ ? sitetable_->size() : 0; }

 protected:
  // An empty subset starting at `start`.
  explicit TabledSubset(int start) : start_(start) {}
  void set(int start, int end, multi1d<int>* siteTable, int color);

 private:
  template <class Sub>
  friend class ColoredSet;  // points a copied set's subsets at its own tables

  int start_;
  int end_ = -1;
  multi1d<int>* sitetable_ = nullptr;
  int color_ = 0;
};

}  // namespace detail

class OrderedSubset : public detail::TabledSubset {
 public:
  OrderedSubset() : TabledSubset(0) {}
  OrderedSubset(const OrderedSubset& s) = default;
  OrderedSubset& operator=(const OrderedSubset& s) = default;

  void make(int start, int end, multi1d<int>* siteTable, int color) {
    set(start, end, siteTable, color);
  }
  void make(const OrderedSubset& s) { *this = s; }

  bool hasOrderedRep() const override { return true; }
};

class UnorderedSubset : public detail::TabledSubset {
 public:
  UnorderedSubset() : TabledSubset(-1) {}
  UnorderedSubset(const UnorderedSubset& s) = default;
  UnorderedSubset& operator=(const UnorderedSubset& s) = default;

  void make(bool ordered, int start, int end, multi1d<int>* siteTable, int color) {
    ordered_ = ordered;
    set(start, end, siteTable, color);
  }
  void make(const UnorderedSubset& s) { *this = s; }

  bool hasOrderedRep() const override { return ordered_; }

 private:
  bool ordered_ = false;
};

// A colouring: the colour of the site with these global coordinates.
class SetFunc {
 public:
  virtual int operator()(const multi1d<int>& coord) const = 0;
  virtual int numSubsets() const = 0;
  virtual ~SetFunc() {}
};

// One colour for every site.
class SetAllFunc : public SetFunc {
 public:
  int operator()(const multi1d<int>&) const override { return 0; }
  int numSubsets() const override { return 1; }
};

// (x + y + z + t) mod 2: 0 even, 1 odd.
class SetRBFunc : public SetFunc {
 public:
  int operator()(const multi1d<int>& c) const override {
    return (c[0] + c[1] + c[2] + c[3]) & 1;
  }
  int numSubsets() const override { return 2; }
};

// 32 colours: the parities of x, y, z, t (bits 0..3) and the parity of
// x/2 + y/2 + z/2 + t/2 (bit 4).
class Set32CBFunc : public SetFunc {
 public:
  int operator()(const multi1d<int>& c) const override {
    return (c[0] & 1) + 2 * (c[1] & 1) + 4 * (c[2] & 1) + 8 * (c[3] & 1) +
           16 * ((c[0] / 2 + c[1] / 2 + c[2] / 2 + c[3] / 2) & 1);
  }
  int numSubsets() const override { return 32; }
};

class Set {
 public:
  // (Re)builds the set from a colouring; replaces the old contents.
  virtual void make(const SetFunc& func) = 0;
  virtual const Subset& operator[](int color) const = 0;
  virtual int numSubsets() const = 0;
  virtual ~Set() {}
  // Colour of every site of this node, by linear site index.
  virtual const multi1d<int>& latticeColoring() const = 0;
};

namespace detail {

// What ordered and unordered sets share: a subset per colour (Sub), the
// colour of every site, and the site tables the subsets refer to; a copy's
// subsets refer to the copy's own tables.
template <class Sub>
class ColoredSet : public Set {
 public:
  const Sub& operator[](int color) const override { return sub[color]; }
  int numSubsets() const override { return sub.size(); }
  const multi1d<int>& latticeColoring() const override { return lat_color; }

 protected:
  ColoredSet() = default;
  ColoredSet(const ColoredSet& s)
      : Set(), sub(s.sub), lat_color(s.lat_color), sitetables(s.sitetables) {
    repoint();
  }
  ColoredSet& operator=(const ColoredSet& s) {
    if (this == &s) return *this;
    sub = s.sub;
    lat_color = s.lat_color;
    sitetables = s.sitetables;
    repoint();
    return *this;
  }

  multi1d<Sub> sub;
  multi1d<int> lat_color;
  multi1d<multi1d<int>> sitetables;

 private:
  void repoint() {
    for (int k = 0; k < sub.size(); ++k) sub[k].sitetable_ = &sitetables[k];
  }
};

}  // namespace detail

class OrderedSet : public detail::ColoredSet<OrderedSubset> {
 public:
  void make(const SetFunc& func) override;
};

class UnorderedSet : public detail::ColoredSet<UnorderedSubset> {
 public:
  void make(const SetFunc& func) override;
};

// Makes rb, mcb and set_all, in this order, then all, even and odd.
// Called by Layout::create.
void initDefaultSets();

extern OrderedSet rb;       // rb[0] even sites, rb[1] odd sites
extern UnorderedSet mcb;    // 32-colour checkerboard
extern OrderedSet set_all;  // one subset of every site
extern OrderedSubset all;   // every site of the node: 0..sitesOnNode()-1
extern OrderedSubset even;  // 0..V/2-1
extern OrderedSubset odd;   // V/2..V-1

}  // namespace ZAM

#endif
