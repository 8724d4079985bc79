// Lattice layout: global extents, the node grid and the numbering of
// sites on each node.
//
// The lattice has 4 directions (0..3 = x, y, z, t). Layout::create divides
// it into equal blocks, one per node, on the machine grid that the
// message-passing layer chooses. On a node with V sites the linear site
// index runs 0..V-1: the even sites (coordinate sum even) take 0..V/2-1 and
// the odd ones V/2..V-1; within each half the sites are in lexicographic
// order of (x/2, y, z, t) inside the node's block, x fastest.
//
// Numberings used here:
//  - global lexicographic index x + L0 (y + L1 (z + L2 t)), local_site/crtesn;
//  - node number: lexicographic over the machine grid, direction 0 fastest;
//  - linear site index on a node (above).
//
// Start-up state: until Layout::init() the node number and count are 0 on
// every node, so diagnostics printed that early carry those values. The
// extents, grid and per-node queries are valid after create().
#ifndef ZAM_LAYOUT_H
#define ZAM_LAYOUT_H

#include <string>

#include "zam_multi.h"

namespace ZAM {
namespace Layout {

// ---- Set-up ----------------------------------------------------------------
// Copies the global extents (any number of entries; create() requires 4).
void setLattSize(const multi1d<int>& extents);
// Takes the node count and this node's number from the message-passing
// layer. Called once by ZAM_initialize.
void init();
// Lays the lattice out: checks the extents (4 entries, each at least 1,
// direction 0 even, volume divisible by the node count and inside an int),
// has the message-passing layer choose and declare the machine grid,
// prints the layout on the primary node, checks the node and site
// numbering exhaustively and builds the defaults (initDefaults). Collective.
// Every failure is fatal through ZAM_error_exit, but one: a sub-lattice
// whose gauge field alone (Nd SU(3) matrices of complex doubles a site)
// needs more bytes than a node's available memory (MemAvailable) ends the
// job through ZAM::fatal, after the layout is printed and before any work,
// with "Layout::create - the lattice X Y Z T needs N bytes a node for its
// gauge field alone (sub-lattice ...), more than the M bytes of memory
// available (K node(s) short)". Requires ZAM_initialize.
void create();
// The test create() makes of the gauge field, for any number of bytes
// that each node must hold at once (the fields of a fifth dimension, a
// set of vectors): collective, every node passing the same bytes.
// nodes_short counts the nodes whose available memory (MemAvailable) is
// below bytes (a node whose system does not say counts as holding them);
// available is the primary node's figure (-1 when its system does not
// say), the same on every node. Requires Layout::init().
struct MemoryShortfall {
  int nodes_short = 0;
  long long available = -1;
};
MemoryShortfall memoryShortfall(long long bytes);
// Builds, in order, the default sets, the nearest-neighbour shift maps and
// the random-number state, and sets the profiling level. Called by create().
void initDefaults();
// The smallest block this layout can place: (2, 1, 1, 1).
multi1d<int> minimalLayoutMapping();
// Accepted; they do nothing.
void destroy();
void setSMPFlag(bool);
void setNumProc(int);

// ---- Queries ---------------------------------------------------------------
int vol();                               // sites of the whole lattice
const multi1d<int>& lattSize();          // global extents
const multi1d<int>& subgridLattSize();   // extents of one node's block
// Extents as the messages give them: "X Y Z T".
std::string extentsText(const multi1d<int>& extents);
int sitesOnNode();                       // sites of one node's block
const multi1d<int>& logicalSize();       // nodes per direction
const multi1d<int>& nodeCoord();         // this node's machine-grid position
// This node's number (0 before init()).
int nodeNumber();
// The number of nodes in the job (0 before init()).
int numNodes();
// True on node 0, the node that does all input and output.
bool primaryNode();

// Node number of a machine-grid position.
int getNodeNumberFrom(const multi1d<int>& logicalCoord);
// Machine-grid position (4 entries) of a node. Fatal for a node outside
// the job.
multi1d<int> getLogicalCoordFrom(int node);

// The multi1d forms below are fatal (ZAM_error_exit) for coordinates
// outside the lattice, sites outside the lexicographic range and (node,
// index) pairs that do not exist.
//
// The node holding the site with global coordinates coord, and its
// machine-grid position.
int nodeNumber(const multi1d<int>& coord);
multi1d<int> nodeCoord(const multi1d<int>& coord);
// Linear index of a site on the node that holds it, from its coordinates or
// from its global lexicographic index.
int linearSiteIndex(const multi1d<int>& coord);
int linearSiteIndex(int lexicoIndex);
// Global coordinates of the site with linear index `linear` on `node`.
multi1d<int> siteCoords(int node, int linear);

// The same maps on plain arrays of 4 ints, for code that visits every site
// and must not allocate per site. Coordinates must lie inside the lattice,
// linear indices inside 0..sitesOnNode()-1, nodes inside 0..numNodes()-1.
int nodeNumberOf(const int* coord);
int linearSiteIndexOf(const int* coord);
void siteCoordsOf(int node, int linear, int* coord);

}  // namespace Layout

// Lexicographic index of coord inside a box of the given extents,
// direction 0 fastest. coord and extents have the same number of entries.
int local_site(const multi1d<int>& coord, const multi1d<int>& extents);
// Inverse of local_site: the coordinates (as many as extents) of index.
multi1d<int> crtesn(int index, const multi1d<int>& extents);

}  // namespace ZAM

#endif
