// Maps: moving a lattice field by a permutation of its sites, and the
// process-wide nearest-neighbour shift.
//
// A map is made once from a map function (tables of where each site's
// value comes from, which of this node's sites another node needs) and then
// applied any number of times. Applying a map that crosses a node boundary
// is collective between neighbours: every node must apply the same map at
// the same point. A node may take values from at most one other node and
// give values to at most one; the nearest-neighbour shift always does.
//
// shift(x, sign, mu): at site n the value of x at n + sign e_mu, periodic
// (sign FORWARD = +1 takes from the forward neighbour, BACKWARD = -1 from
// the backward one). x may be a field or an expression; an expression is
// first evaluated into a temporary field.
//
// Buffers and message handles are made on the first application for a
// given site size and reused afterwards, so repeated shifts allocate
// nothing but their result field. Every map is listed in a registry while it
// lives, so that ZAM_finalize can free the handles and buffers of all maps
// (releaseAllMapMessages) while message passing still runs; a map applied
// after that builds them again, and a map that dies after shut-down has
// nothing left to free.
#ifndef ZAM_MAP_H
#define ZAM_MAP_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "zam_multi.h"
#include "zam_outer.h"
#include "zam_params.h"

namespace ZAM {

enum { FORWARD = 1, BACKWARD = -1 };

// A permutation of the lattice: with sign +1, the site whose value lands at
// coord; with sign -1, the site that receives the value of coord.
class MapFunc {
 public:
  virtual ~MapFunc() = default;
  virtual multi1d<int> operator()(const multi1d<int>& coord, int sign) const = 0;
};

// A family of map functions indexed by dir.
class ArrayMapFunc {
 public:
  virtual ~ArrayMapFunc() = default;
  virtual multi1d<int> operator()(const multi1d<int>& coord, int sign, int dir) const = 0;
  virtual int numArray() const = 0;
};

// One member per direction: coordinate dir moved by +1 (sign > 0) or -1.
class NearestNeighborMapFunc : public ArrayMapFunc {
 public:
  multi1d<int> operator()(const multi1d<int>& coord, int sign, int dir) const override;
  int numArray() const override;
};

// Adapters from a member of a family, or a sign, to a plain MapFunc.
class PackageBiDirectionalMapFunc : public MapFunc {
 public:
  PackageBiDirectionalMapFunc(const MapFunc& f, int mult) : f_(f), mult_(mult) {}
  multi1d<int> operator()(const multi1d<int>& coord, int sign) const override {
    return f_(coord, sign * mult_);
  }

 private:
  const MapFunc& f_;
  int mult_;
};

class PackageArrayMapFunc : public MapFunc {
 public:
  PackageArrayMapFunc(const ArrayMapFunc& f, int dir) : f_(f), dir_(dir) {}
  multi1d<int> operator()(const multi1d<int>& coord, int sign) const override {
    return f_(coord, sign, dir_);
  }

 private:
  const ArrayMapFunc& f_;
  int dir_;
};

class PackageArrayBiDirectionalMapFunc : public MapFunc {
 public:
  PackageArrayBiDirectionalMapFunc(const ArrayMapFunc& f, int mult, int dir)
      : f_(f), mult_(mult), dir_(dir) {}
  multi1d<int> operator()(const multi1d<int>& coord, int sign) const override {
    return f_(coord, sign * mult_, dir_);
  }

 private:
  const ArrayMapFunc& f_;
  int mult_;
  int dir_;
};

namespace MapDetail {
struct Exchange;  // buffers and message handles of one site size

// The tables of a map, built by Map::make; copied as a whole.
struct Tables {
  multi1d<int> soffsets_, send_offsets_, srcnode_, dstnode_;
  multi1d<int> srcenodes_, destnodes_, srcenodes_num_, destnodes_num_;
  bool offnodeP_ = false;
  // Unpack plan: sites whose source is on this node (destination, source
  // offset pairs) and sites filled from the receive buffer, in order.
  std::vector<int> local_dest_, local_src_, remote_dest_;
  // Per destination site: the source site, or sitesOnNode() + face slot.
  std::vector<int> gather_;
};
}  // namespace MapDetail

class Map : private MapDetail::Tables {
 public:
  Map();
  Map(const Map& other);
  Map& operator=(const Map& other);
  ~Map();

  // Builds the tables for this layout. Fatal (ZAM_error_exit) when a node
  // would need sources from, or send to, more than one other node.
  void make(const MapFunc& func);

  // The moved field: result site j = x at the source of site j.
  template <class T>
  OLattice<T> operator()(const OLattice<T>& x) const {
    OLattice<T> result;
    apply(reinterpret_cast<const char*>(x.getF()), reinterpret_cast<char*>(result.getF()),
          sizeof(T));
    return result;
  }
  // An expression is evaluated into a temporary first.
  template <class RHS, class T>
  OLattice<T> operator()(const ZAMExpr<RHS, OLattice<T>>& e) const {
    const OLattice<T> tmp(e);
    return (*this)(tmp);
  }

  // Tables (for inspection and tests).
  const multi1d<int>& sourceOffsets() const { return soffsets_; }
  const multi1d<int>& sendOffsets() const { return send_offsets_; }
  const multi1d<int>& sourceNodeTable() const { return srcnode_; }
  const multi1d<int>& destinationNodeTable() const { return dstnode_; }
  const multi1d<int>& sourceNodes() const { return srcenodes_; }
  const multi1d<int>& destinationNodes() const { return destnodes_; }
  const multi1d<int>& sitesPerSourceNode() const { return srcenodes_num_; }
  const multi1d<int>& sitesPerDestinationNode() const { return destnodes_num_; }
  bool offNode() const { return offnodeP_; }
  // Number of site sizes for which buffers and handles are held.
  size_t cachedExchanges() const { return exchanges_.size(); }

  // Frees the buffers and message handles held for every site size; the
  // tables stay. Local (no message); needs message passing to be running.
  void releaseExchanges() const;

  // The map in two halves, for site loops that read the moved values
  // straight from the source field and the received face (stencils), so
  // that the face travels while they work on the sites that need none.
  //  gatherIndex()[j]  where the value of destination site j comes from:
  //      below Layout::sitesOnNode() the on-node site of the source field,
  //      otherwise sitesOnNode() plus its slot in the received face.
  //  faceSendBuffer(S)  the buffer of the sites this node gives away, for
  //      sites of S bytes: entry k (S bytes at k * S) belongs to site
  //      sendOffsets()[k]; the caller fills it with the values to send
  //      (the source values, or values computed from them). Null when the
  //      map stays on the node.
  //  startFace(S)  sends the filled buffer and posts the receive; nothing
  //      when the map stays on the node.
  //  finishFace(S)  waits for both and returns the received face, slot r at
  //      r * S; null when the map stays on the node.
  // startFace and finishFace are collective between neighbours: every node
  // calls them for the same map and size at the same point. Maps started
  // together finish in any order. A failed message ends the job through
  // ZAM_error_exit with the message layer's text.
  const std::vector<int>& gatherIndex() const { return gather_; }
  char* faceSendBuffer(size_t siteBytes) const;
  void startFace(size_t siteBytes) const;
  const char* finishFace(size_t siteBytes) const;

 private:
  void apply(const char* x, char* result, size_t siteBytes) const;
  MapDetail::Exchange& exchangeFor(size_t siteBytes) const;
  void enlist();
  friend void releaseAllMapMessages();

  // Neighbours in the registry of live maps.
  Map* prev_ = nullptr;
  Map* next_ = nullptr;

  mutable std::vector<std::unique_ptr<MapDetail::Exchange>> exchanges_;
};

// Two maps: index 0 for sign -1, index 1 for sign +1.
class BiDirectionalMap {
 public:
  void make(const MapFunc& func);
  template <class X>
  auto operator()(const X& x, int sign) const {
    return maps_[(sign + 1) / 2](x);
  }
  const Map& getMap(int sign) const { return maps_[(sign + 1) / 2]; }

 private:
  Map maps_[2];
};

// One map per member of a family.
class ArrayMap {
 public:
  void make(const ArrayMapFunc& func);
  template <class X>
  auto operator()(const X& x, int dir) const {
    return maps_[dir](x);
  }
  const Map& getMap(int dir) const { return maps_[dir]; }

 private:
  std::vector<Map> maps_;
};

// Row (sign + 1) / 2, column dir.
class ArrayBiDirectionalMap {
 public:
  void make(const ArrayMapFunc& func);
  template <class X>
  auto operator()(const X& x, int sign, int dir) const {
    return getMap(sign, dir)(x);
  }
  const Map& getMap(int sign, int dir) const;

 private:
  std::vector<Map> maps_[2];
};

// The process-wide nearest-neighbour shift, made when the layout is created.
extern ArrayBiDirectionalMap shift;

// Makes `shift` for the current layout.
void initDefaultMaps();

// Frees the cached buffers and message handles of every live map. Called by
// ZAM_finalize before message passing shuts down. Local.
void releaseAllMapMessages();

// The distinct values of a list, in order of first appearance.
multi1d<int> uniquify_list(const multi1d<int>& list);

}  // namespace ZAM

#endif
