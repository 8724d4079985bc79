// KIV logical topology: a Cartesian grid of nodes, numbered
// lexicographically with dimension 0 fastest, periodic neighbours.
//   KIV_declare_logical_topology  checks and stores a grid (0 or 4111).
//   crtesn_coord / crtesn_pos     node number <-> coordinates.
//   KIV_layout_grid               takes the -kiv-geom geometry or a declared
//                                 topology, or factors the node count over
//                                 the primes 2..53, declares the machine grid
//                                 and records the sub-grid (0, 4097, 4111).
// Arrays handed out stay valid for the life of the process, also after a
// later declaration replaces the topology.
#include <climits>
#include <cstdlib>
#include <deque>

#include "kiv_internal.h"

namespace {

// KIV_declare_logical_topology fills this only after all its checks have passed, so a refused
// request leaves the earlier grid in force; start-up clears declared through KIV_topo.
par_logical_topology topology;

// The identity permutation: in which order dimensions enter node numbers.
std::vector<int> remap;

// Every array ever handed out; replaced arrays are kept so that pointers
// obtained earlier never dangle.
std::deque<std::vector<int>> kept_arrays;

// Moving the vector keeps its heap buffer, and push_back on a deque does not relocate existing
// elements, so the returned pointer survives later calls. Nothing is removed, so each accepted
// declaration or layout adds to the memory held.
const int* keep(std::vector<int> v) {
  kept_arrays.push_back(std::move(v));
  return kept_arrays.back().data();
}

// Stays null and 0 until a KIV_layout_grid call succeeds.
struct Subgrid {
  const int* dims = nullptr;
  int sites = 0;
} subgrid;

// Must stay in ascending order: kiv_choose_grid walks it from the end to split off the largest
// factors first.
const int prime[16] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};

int remap_at(int i, int ndim) {
  return (static_cast<int>(remap.size()) == ndim) ? remap[i] : i;
}

}  // namespace

par_logical_topology* KIV_topo = &topology;

// Peels off one mixed-radix digit per dimension, fastest first. On extents {4, 2}, node 6 gives 6
// % 4 = 2, then 6 / 4 = 1, so the coordinates are (2, 1).
void crtesn_coord(int node, int* coordinates, const int* extents, int ndim) {
  for (int i = 0; i < ndim; ++i) {
    int j = remap_at(i, ndim);
    coordinates[j] = node % extents[j];
    node = node / extents[j];
  }
}

// Inverse of crtesn_coord, evaluated from the slowest dimension inwards: (2, 1) on {4, 2} gives 1,
// then 2 + 1 * 4 = 6. Coordinates are not range-checked.
int crtesn_pos(const int* coordinates, const int* extents, int ndim) {
  int pos = 0;
  for (int i = ndim - 1; i >= 0; --i) {
    int j = remap_at(i, ndim);
    pos = coordinates[j] + pos * extents[j];
  }
  return pos;
}

int KIV_declare_logical_topology(const int* extents, int ndim) {
  if (ndim < 0) {
    KIV_error("KIV_declare_logical_topology: invalid ndim = %d\n", ndim);
    return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  }
  long long product = 1;
  for (int i = 0; i < ndim; ++i) {
    if (extents[i] < 1) {
      KIV_error("KIV_declare_logical_topology: invalid length\n");
      return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    }
    product *= extents[i];
    // Capping after each factor keeps the next multiplication within long long; extents are at
    // least 1, so a capped product never drops back into int range.
    if (product > INT_MAX) product = static_cast<long long>(INT_MAX) + 1;  // cannot match
  }
  // With ndim 0 the product stays 1, so an empty grid is accepted only on a single node.
  if (product != KIV_global_m->num_nodes) {
    KIV_error("KIV_declare_logical_topology: requested machine size not equal to number of "
              "nodes\n");
    return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  }
  const par_machine& m = *KIV_global_m;
  // A geometry from -kiv-geom is binding: any declaration must repeat it exactly, in number of
  // dimensions and in each extent.
  if (m.msg_passing_type == 1 && m.geom_ndim > 0) {
    if (ndim != m.geom_ndim) {
      KIV_error("KIV_declare_logical_topology: requested ndim (%d) not equal to machine ndim "
                "(%d)\n",
                ndim, m.geom_ndim);
      return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    }
    for (int i = 0; i < ndim; ++i) {
      if (extents[i] != m.geom_dims[i]) {
        KIV_error("KIV_declare_logical_topology: requested dim (%d) not equal to machine geom "
                  "(%d) in direction %d\n",
                  extents[i], m.geom_dims[i], i);
        return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
      }
    }
  }
  remap.resize(ndim);
  for (int i = 0; i < ndim; ++i) remap[i] = i;
  std::vector<int> dims(extents, extents + ndim);
  std::vector<int> coords(ndim);
  crtesn_coord(m.node_number, coords.data(), dims.data(), ndim);
  // The first ndim entries are the backward neighbours, the next ndim the forward ones.
  std::vector<int> neighbors(2 * static_cast<size_t>(ndim));
  std::vector<int> c = coords;
  for (int i = 0; i < ndim; ++i) {
    // Adding the extent first keeps the left operand of % non-negative: coordinate 0 on a ring of
    // 4 gives 3. With extent 1 both neighbours are the node itself.
    c[i] = (coords[i] + dims[i] - 1) % dims[i];
    neighbors[i] = crtesn_pos(c.data(), dims.data(), ndim);
    c[i] = (coords[i] + 1) % dims[i];
    neighbors[ndim + i] = crtesn_pos(c.data(), dims.data(), ndim);
    c[i] = coords[i];
  }
  topology.ndim = ndim;
  topology.dims = keep(std::move(dims));
  topology.coords = keep(std::move(coords));
  const int* both = keep(std::move(neighbors));
  topology.neighbor[0] = both;
  topology.neighbor[1] = both + ndim;
  topology.declared = 1;
  return 0;
}

int KIV_logical_topology_is_declared() { return topology.declared; }
int KIV_get_logical_number_of_dimensions() { return topology.ndim; }
const int* KIV_get_logical_dimensions() { return topology.dims; }
const int* KIV_get_logical_coordinates() { return topology.coords; }

// The caller owns the malloc'd array and must free it, unlike the arrays from the other getters.
// At least one int is requested, so null means a bad node number or no memory.
int* KIV_get_logical_coordinates_from(int node) {
  if (node < 0 || node >= KIV_global_m->num_nodes) return nullptr;
  int* c = static_cast<int*>(std::malloc(sizeof(int) * (topology.ndim > 0 ? topology.ndim : 1)));
  if (!c) return nullptr;
  crtesn_coord(node, c, topology.dims, topology.ndim);
  return c;
}

int KIV_get_node_number_from(const int* coordinates) {
  return crtesn_pos(coordinates, topology.dims, topology.ndim);
}

// A sign of 0 counts as backward. The -1 is what declare_relative turns into its invalid-arguments
// error.
int kiv_neighbor(int direction, int sign) {
  if (!topology.declared || direction < 0 || direction >= topology.ndim) return -1;
  return topology.neighbor[sign > 0 ? 1 : 0][direction];
}

// Greedy split of nodes over the directions, with P the node grid and S the remaining sub-grid.
// For 12 nodes on {8, 8, 12}, 3 divides only the 12, giving S = {8, 8, 4}; the two factors of 2
// then go to direction 1 and direction 0, ending with P = {2, 2, 3} and S = {4, 4, 4}.
int kiv_choose_grid(const int* extents, int ndim, int nodes, int* P, int* S) {
  for (int i = 0; i < ndim; ++i) {
    S[i] = extents[i];
    P[i] = 1;
  }
  int n = nodes;
  int k = 15;
  while (n > 1) {
    while (k > 0 && n % prime[k] != 0) --k;
    int p = prime[k];
    int g = -1;
    for (int i = 0; i < ndim; ++i) {
      if (S[i] % p != 0) continue;
      // The longest remaining extent wins. On a tie the later direction takes over only while the
      // current choice is still uncut.
      if (g < 0 || S[i] > S[g] || (S[i] == S[g] && P[g] == 1)) g = i;
    }
    if (g < 0) {
      KIV_error("Not enough prime factors for KIV_layout_grid\n");
      return kiv_set_error(KIV_ERR_GENERAL);
    }
    S[g] /= p;
    P[g] *= p;
    n /= p;
  }
  return 0;
}

int KIV_layout_grid(const int* extents, int ndim) {
  if (ndim < 0) {
    KIV_error("KIV_layout_grid: invalid ndim = %d\n", ndim);
    return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
  }
  const par_machine& m = *KIV_global_m;
  if (m.msg_passing_type == 1 && m.geom_ndim > 0)
    (void)KIV_declare_logical_topology(m.geom_dims.data(), m.geom_ndim);
  std::vector<int> P(ndim), S(ndim);
  // A grid chosen by an earlier call also counts as declared, so later layouts must fit it instead
  // of getting a new factorisation.
  if (topology.declared) {
    if (topology.ndim > ndim) {
      KIV_error("grid dimension is less than logical dimension\n");
      return kiv_set_error(KIV_ERR_GENERAL);
    }
    for (int i = 0; i < ndim; ++i) {
      // Directions beyond the declared topology are not divided between nodes.
      P[i] = i < topology.ndim ? topology.dims[i] : 1;
      if (extents[i] % P[i] != 0) {
        KIV_error("grid size does not fit on logical topology\n");
        return kiv_set_error(KIV_ERR_GENERAL);
      }
      S[i] = extents[i] / P[i];
    }
  } else {
    int rc = kiv_choose_grid(extents, ndim, m.num_nodes, P.data(), S.data());
    if (rc != 0) return rc;
    rc = KIV_declare_logical_topology(P.data(), ndim);
    if (rc != 0) {
      KIV_error("KIV_layout_grid: error creating logical topology\n");
      return rc;
    }
  }
  long long sites = 1;
  for (int i = 0; i < ndim; ++i) {
    sites *= S[i];
    if (sites > INT_MAX || sites < 0) {
      KIV_error("KIV_layout_grid: sub-grid has more than %d sites\n", INT_MAX);
      return kiv_set_error(KIV_ERR_INVALID_ARGUMENTS);
    }
  }
  // Recorded last, so a refused layout leaves the earlier sub-grid values in place.
  subgrid.dims = keep(std::move(S));
  subgrid.sites = static_cast<int>(sites);
  return 0;
}

const int* KIV_get_subgrid_dimensions() { return subgrid.dims; }
int KIV_get_number_of_subgrid_sites() { return subgrid.sites; }
