// Lattice layout state, the site numbering and Layout::create.
//
// init() records the node count and number from the message-passing layer.
// create() validates the extents, has KIV choose the machine grid, prints
// the layout, checks the numbering over the whole lattice on every node and
// builds the defaults. The maps are arithmetic on
// each call, helped by two small per-direction tables (one entry per
// coordinate value) that replace the divisions; the plain-array forms do
// not allocate, the multi1d forms check their arguments first.
#include "zam_layout.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "kiv.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_profile.h"
#include "zam_stdio.h"
#include "zam_subset.h"

namespace ZAM {

// Defaults of other families, built at the end of create(); see
// zam_map.cc and zam_random.cc.
void initDefaultMaps();
namespace RNG {
void initDefaultRNG();
}

namespace Layout {
namespace {

constexpr int Nd = 4;

// The process-wide layout record. The plain arrays mirror the multi1d
// fields for the per-site arithmetic.
struct LayoutRecord {
  int vol = 0;
  multi1d<int> nrow;
  multi1d<int> subgrid_nrow;
  multi1d<int> logical_coord;
  multi1d<int> logical_size;
  int subgrid_vol = 0;
  int node_rank = 0;
  int num_nodes = 0;

  int latt[Nd] = {0, 0, 0, 0};
  int sub[Nd] = {0, 0, 0, 0};
  int half[Nd] = {0, 0, 0, 0};  // (sub0 / 2, sub1, sub2, sub3)
  int msize[Nd] = {0, 0, 0, 0};
  int vol_cb = 0;                // sites of one parity on a node
  std::vector<int> node_coords;  // Nd entries per node
  // Per direction and global coordinate x: the machine-grid coordinate of
  // the node holding x, and x's position in the (half) block. They replace
  // the divisions of the per-site maps.
  std::vector<int> grid_of[Nd];
  std::vector<int> pos_of[Nd];
};

LayoutRecord _layout;

multi1d<int> fromArray(const int* v) {
  multi1d<int> r(Nd);
  for (int i = 0; i < Nd; ++i) r[i] = v[i];
  return r;
}

void printList(const char* label, const int* v) {
  ZARIR::cout << label;
  for (int i = 0; i < Nd; ++i) ZARIR::cout << " " << v[i];
  ZARIR::cout << std::endl;
}

// The machine grid that KIV declared, padded to Nd directions.
void readMachineGrid() {
  const int nd = KIV_get_logical_number_of_dimensions();
  const int* dims = KIV_get_logical_dimensions();
  const int* coords = KIV_get_logical_coordinates();
  if (nd < 0 || nd > Nd || (nd > 0 && (dims == nullptr || coords == nullptr)))
    ZAM_error_exit("Layout::create - the machine grid has %d dimensions, expected at most %d",
                   nd, Nd);
  int mcoord[Nd];
  std::int64_t nodes = 1;
  for (int i = 0; i < Nd; ++i) {
    _layout.msize[i] = i < nd ? dims[i] : 1;
    mcoord[i] = i < nd ? coords[i] : 0;
    const int p = _layout.msize[i];
    if (p < 1 || _layout.latt[i] % p != 0)
      ZAM_error_exit("Layout::create - machine size %d in direction %d does not divide the "
                     "lattice extent %d", p, i, _layout.latt[i]);
    nodes *= p;
  }
  if (nodes != _layout.num_nodes)
    ZAM_error_exit("Layout::create - machine grid of %lld nodes on a job of %d nodes",
                   static_cast<long long>(nodes), _layout.num_nodes);
  for (int i = 0; i < Nd; ++i) _layout.sub[i] = _layout.latt[i] / _layout.msize[i];
  if (_layout.sub[0] % 2 != 0)
    ZAM_error_exit("Layout::create - subgrid extent %d in direction 0 is odd", _layout.sub[0]);
  _layout.half[0] = _layout.sub[0] / 2;
  for (int i = 1; i < Nd; ++i) _layout.half[i] = _layout.sub[i];
  for (int i = 0; i < Nd; ++i) {
    _layout.grid_of[i].resize(static_cast<std::size_t>(_layout.latt[i]));
    _layout.pos_of[i].resize(static_cast<std::size_t>(_layout.latt[i]));
    for (int x = 0; x < _layout.latt[i]; ++x) {
      _layout.grid_of[i][x] = x / _layout.sub[i];
      _layout.pos_of[i][x] = i == 0 ? (x / 2) % _layout.half[0] : x % _layout.sub[i];
    }
  }
  _layout.subgrid_vol = _layout.vol / _layout.num_nodes;
  _layout.vol_cb = _layout.subgrid_vol / 2;
  _layout.logical_size = fromArray(_layout.msize);
  _layout.logical_coord = fromArray(mcoord);
  _layout.subgrid_nrow = fromArray(_layout.sub);
}

// The memory this machine can still give, in bytes, as the kernel
// estimates it (MemAvailable); -1 when it does not say.
long long availableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kib = -1;
  while (meminfo >> key) {
    if (key == "MemAvailable:") {
      meminfo >> kib;
      break;
    }
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return kib < 0 ? -1 : kib * 1024;
}

// Every run holds at least the gauge field: Nd SU(3) matrices of complex
// doubles a site. A sub-lattice whose gauge field alone does not fit in
// the memory a node has left would be killed by the system part way
// through (or fail its allocation much later): the job ends first, on
// every node, naming the lattice and the bytes.
void checkLatticeFitsMemory() {
  const long long needed = static_cast<long long>(_layout.subgrid_vol) * Nd * 3 * 3 * 2 *
                           static_cast<long long>(sizeof(double));
  const MemoryShortfall s = memoryShortfall(needed);
  if (s.nodes_short == 0) return;
  fatal("Layout::create - the lattice ", extentsText(_layout.nrow), " needs ", needed,
        " bytes a node for its gauge field alone (sub-lattice ", extentsText(_layout.subgrid_nrow),
        "), more than the ", s.available, " bytes of memory available (", s.nodes_short,
        " node(s) short)");
}

}  // namespace

MemoryShortfall memoryShortfall(long long bytes) {
  const long long available = availableMemory();
  MemoryShortfall s;
  s.nodes_short = available >= 0 && bytes > available ? 1 : 0;
  Internal::globalSum(s.nodes_short);
  // The primary node's figure, so that every node names the same one.
  s.available = available;
  Internal::broadcast(s.available);
  return s;
}

void setLattSize(const multi1d<int>& extents) { _layout.nrow = extents; }

void init() {
  _layout.node_rank = KIV_get_node_number();
  _layout.num_nodes = KIV_get_number_of_nodes();
}

void create() {
  if (!ZAM_isInitialized()) ZAM_error_exit("ZAM is not initialized");
  if (_layout.nrow.size() != Nd)
    ZAM_error_exit("dimension of lattice size not the same as the default");

  std::int64_t volume = 1;
  for (int i = 0; i < Nd; ++i) {
    const int e = _layout.nrow[i];
    if (e < 1)
      ZAM_error_exit("Layout::create - lattice extent %d in direction %d is not at least 1", e, i);
    _layout.latt[i] = e;
    volume *= e;
    if (volume > INT_MAX)
      ZAM_error_exit("Layout::create - problem size too large: the volume exceeds %d sites",
                     INT_MAX);
  }
  _layout.vol = static_cast<int>(volume);
  if (_layout.num_nodes < 1 || _layout.vol % _layout.num_nodes != 0)
    ZAM_error_exit("Layout::create - problem size not divisible by number of processors");

  multi1d<int> minimal = minimalLayoutMapping();
  for (int i = 0; i < Nd; ++i)
    if (_layout.latt[i] % minimal[i] != 0)
      ZAM_error_exit("Layout::create - Error: problem size not multiple of smallest size "
                     "allowed for this type of layout");

  int layout_size[Nd];
  for (int i = 0; i < Nd; ++i) layout_size[i] = _layout.latt[i] / minimal[i];
  const int status = KIV_layout_grid(layout_size, Nd);
  if (status != 0)
    ZAM_error_exit("Layout::create - KIV_layout_grid could not lay out the machine grid for "
                   "this lattice size (status %d)", status);
  readMachineGrid();

  ZARIR::cout << "Lattice initialized:\n";
  printList("  problem size =", _layout.latt);
  printList("  layout size =", layout_size);
  printList("  logical machine size =", _layout.msize);
  printList("  logical node coord =", _layout.logical_coord.slice());
  printList("  subgrid size =", _layout.sub);
  ZARIR::cout << "  total volume = " << _layout.vol << std::endl;
  ZARIR::cout << "  subgrid volume = " << _layout.subgrid_vol << std::endl;
  checkLatticeFitsMemory();

  // Node map: KIV's coordinates of every node must give back its number.
  _layout.node_coords.assign(static_cast<std::size_t>(_layout.num_nodes) * Nd, 0);
  for (int k = 0; k < _layout.num_nodes; ++k) {
    multi1d<int> c = getLogicalCoordFrom(k);
    if (getNodeNumberFrom(c) != k)
      ZAM_error_exit("Layout::create - Layout problems, the KIV logical to physical node map "
                     "functions do not work correctly with this lattice size");
    for (int i = 0; i < Nd; ++i) _layout.node_coords[static_cast<std::size_t>(k) * Nd + i] = c[i];
  }

  // Site map: every site of the lattice goes to a (node, index) pair and
  // back to itself.
  // c runs through crtesn(k, extents) as an odometer, direction 0 fastest.
  int c[Nd] = {0, 0, 0, 0};
  int back[Nd];
  for (int k = 0; k < _layout.vol; ++k) {
    if (k > 0) {
      for (int i = 0; i < Nd && ++c[i] == _layout.latt[i]; ++i) c[i] = 0;
    }
    siteCoordsOf(nodeNumberOf(c), linearSiteIndexOf(c), back);
    int lex = 0;
    for (int i = Nd - 1; i >= 1; --i) lex = _layout.latt[i - 1] * (lex + back[i]);
    lex += back[0];
    if (lex != k)
      ZAM_error_exit("Layout::create - Layout problems, the layout functions do not work "
                     "correctly with this lattice size");
  }

  initDefaults();
  ZARIR::cout << "Finished lattice layout" << std::endl;
}

void initDefaults() {
  initDefaultSets();
  initDefaultMaps();
  RNG::initDefaultRNG();
  setProfileLevel(getProgramProfileLevel());
}

multi1d<int> minimalLayoutMapping() {
  multi1d<int> m(Nd);
  m[0] = 2;
  for (int i = 1; i < Nd; ++i) m[i] = 1;
  return m;
}

void destroy() {}
void setSMPFlag(bool) {}
void setNumProc(int) {}

int vol() { return _layout.vol; }
const multi1d<int>& lattSize() { return _layout.nrow; }
const multi1d<int>& subgridLattSize() { return _layout.subgrid_nrow; }

std::string extentsText(const multi1d<int>& extents) {
  std::ostringstream os;
  for (int i = 0; i < extents.size(); ++i) os << (i ? " " : "") << extents[i];
  return os.str();
}
int sitesOnNode() { return _layout.subgrid_vol; }
const multi1d<int>& logicalSize() { return _layout.logical_size; }
const multi1d<int>& nodeCoord() { return _layout.logical_coord; }
int nodeNumber() { return _layout.node_rank; }
int numNodes() { return _layout.num_nodes; }
bool primaryNode() { return _layout.node_rank == 0; }

int getNodeNumberFrom(const multi1d<int>& logicalCoord) {
  return KIV_get_node_number_from(logicalCoord.slice());
}

multi1d<int> getLogicalCoordFrom(int node) {
  int* kc = KIV_get_logical_coordinates_from(node);
  if (kc == nullptr)
    ZAM_error_exit("Layout::getLogicalCoordFrom - no machine-grid position for node %d", node);
  const int nd = KIV_get_logical_number_of_dimensions();
  multi1d<int> r(Nd);
  for (int i = 0; i < Nd; ++i) r[i] = i < nd ? kc[i] : 0;
  std::free(kc);
  return r;
}

int nodeNumberOf(const int* coord) {
  int nc[Nd];
  for (int i = 0; i < Nd; ++i) nc[i] = _layout.grid_of[i][coord[i]];
  return KIV_get_node_number_from(nc);
}

// Position p in the half block: p0 = (c0 / 2) mod h0, pi = ci mod si; the
// index is local_site(p, h) + parity * V/2.
int linearSiteIndexOf(const int* coord) {
  const int* h = _layout.half;
  const int cb = (coord[0] + coord[1] + coord[2] + coord[3]) & 1;
  const int p0 = _layout.pos_of[0][coord[0]];
  const int p1 = _layout.pos_of[1][coord[1]];
  const int p2 = _layout.pos_of[2][coord[2]];
  const int p3 = _layout.pos_of[3][coord[3]];
  return p0 + h[0] * (p1 + h[1] * (p2 + h[2] * p3)) + cb * _layout.vol_cb;
}

// Inverse: the half-block position q of the index within its half, placed at
// the node's origin with x doubled, then x moved by one where needed to give
// the site the parity of its half (the origin's x is even).
void siteCoordsOf(int node, int linear, int* coord) {
  const int* origin = &_layout.node_coords[static_cast<std::size_t>(node) * Nd];
  const int cb = linear >= _layout.vol_cb ? 1 : 0;
  int rest = linear - cb * _layout.vol_cb;
  int q[Nd];
  for (int i = 0; i < Nd - 1; ++i) {
    q[i] = rest % _layout.half[i];
    rest /= _layout.half[i];
  }
  q[Nd - 1] = rest;
  coord[0] = origin[0] * _layout.sub[0] + 2 * q[0];
  for (int i = 1; i < Nd; ++i) coord[i] = origin[i] * _layout.sub[i] + q[i];
  coord[0] += (cb + coord[1] + coord[2] + coord[3]) & 1;
}

// The multi1d forms check their arguments, which may come from outside,
// before the unchecked plain-array forms index the tables.
namespace {
void checkCoord(const multi1d<int>& coord, const char* who) {
  if (coord.size() != Nd)
    ZAM_error_exit("Layout::%s - %d coordinates given, expected %d", who, coord.size(), Nd);
  for (int i = 0; i < Nd; ++i)
    if (coord[i] < 0 || coord[i] >= _layout.latt[i])
      ZAM_error_exit("Layout::%s - coordinate %d in direction %d is outside the lattice", who,
                     coord[i], i);
}
}  // namespace

int nodeNumber(const multi1d<int>& coord) {
  checkCoord(coord, "nodeNumber");
  return nodeNumberOf(coord.slice());
}

multi1d<int> nodeCoord(const multi1d<int>& coord) {
  checkCoord(coord, "nodeCoord");
  multi1d<int> r(Nd);
  for (int i = 0; i < Nd; ++i) r[i] = _layout.grid_of[i][coord[i]];
  return r;
}

int linearSiteIndex(const multi1d<int>& coord) {
  checkCoord(coord, "linearSiteIndex");
  return linearSiteIndexOf(coord.slice());
}

int linearSiteIndex(int lexicoIndex) {
  if (lexicoIndex < 0 || lexicoIndex >= _layout.vol)
    ZAM_error_exit("Layout::linearSiteIndex - site %d is outside the lattice", lexicoIndex);
  int c[Nd];
  for (int i = 0; i < Nd; ++i) {
    c[i] = lexicoIndex % _layout.latt[i];
    lexicoIndex /= _layout.latt[i];
  }
  return linearSiteIndexOf(c);
}

multi1d<int> siteCoords(int node, int linear) {
  if (node < 0 || node >= _layout.num_nodes || linear < 0 || linear >= _layout.subgrid_vol)
    ZAM_error_exit("Layout::siteCoords - no site %d on node %d", linear, node);
  multi1d<int> r(Nd);
  siteCoordsOf(node, linear, r.slice());
  return r;
}

}  // namespace Layout

int local_site(const multi1d<int>& coord, const multi1d<int>& extents) {
  int v = 0;
  for (int i = extents.size() - 1; i >= 1; --i) v = extents[i - 1] * (v + coord[i]);
  return v + coord[0];
}

multi1d<int> crtesn(int index, const multi1d<int>& extents) {
  multi1d<int> c(extents.size());
  for (int i = 0; i < extents.size(); ++i) {
    c[i] = index % extents[i];
    index /= extents[i];
  }
  return c;
}

}  // namespace ZAM
