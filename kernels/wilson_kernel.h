// The Wilson hopping-term kernel: D on checkerboarded half-fields of the
// data-parallel layer's storage, with the face exchange between nodes over
// KIV. The four-dimensional hopping term and the array hopping term of the
// five-dimensional operators both run on it; they share one start and one
// stop (the use count lives with them, see lib/actions/ferm/linop).
//
// The operator. For a fermion field psi, sign s (+1 when dag is 0, -1 when
// dag is 1) and a sink site x of the output checkerboard,
//
//   (D psi)(x) = sum_mu [ V_mu(x) (1 - s gamma_mu) psi(x + mu)
//                         + V_mu(x - mu)^dag (1 + s gamma_mu) psi(x - mu) ]
//
// with gamma_mu = Gamma(2^mu) (DeGrand-Rossi), neighbours periodic over the
// whole lattice and V the links the caller packed.
//
// Storage (all host byte order, doubles):
//  - fermion site: 24 doubles, spin 0..3 outermost, colour 0..2, re/im; a
//    half-field is the halfSites = sitesOnNode/2 consecutive sites of one
//    checkerboard in the layer's on-node order (even sites first);
//  - packed links: sitesOnNode x 144 doubles in on-node site order; for
//    site k and direction mu, double 144 k + 18 mu starts the TRANSPOSE of
//    V_mu(k), row-major: element (i, j) is V_mu(k)(j, i) (not conjugated),
//    and double 144 k + 72 + 18 mu the transpose of V_mu(k - mu)^dag,
//    element (i, j) the conjugate of V_mu(k - mu)(i, j): the matrix of the
//    backward hop into k (k - mu periodic over the whole lattice; the
//    kernel reads it only where k - mu is on the node). An output site's
//    eight links then lie together and stream from memory in one run,
//    instead of four of them gathered from the sites around it, and the
//    backward hops multiply by their matrix as the forward ones do, with
//    no rearrangement of its elements.
//
// Entry points:
//  wfm_vec_init(arg)  starts the kernel on the current layout: checks the
//    record against it, builds the neighbour tables, the face buffers and
//    the persistent messages, picks the widest SIMD path the processor
//    runs, and writes arg->kitWord (the number of sites of one
//    checkerboard on this node). Collective over the nodes (every node
//    calls it with its own record). Returns 0. The kernel keeps the layout
//    it started on: stop it before the layout is made again. Fatal when the
//    kernel is already started, when the record disagrees with the layout
//    (sub-grid extents, which directions are split) or when a lattice extent is
//    odd (the neighbours of a checkerboard would not all lie on the other one).
//  wfm_dslash(out, links, in, srcCb, dag)  writes D psi on every site of
//    the output half-field `out` (checkerboard 1 - srcCb) from the input
//    half-field `in` (checkerboard srcCb) and the packed links of all
//    on-node sites. Reads only `in` and `links`, writes only `out`; `out`
//    must not overlap `in`. Collective: every node calls it in the same
//    order with the same srcCb. Allocates nothing. Returns 0. Fatal when
//    the kernel is not started or srcCb is not 0 or 1.
//  wfm_dslash_vec(n, out, links, in, srcCb, dag)  the same on n fields at
//    once: out[i] from in[i] with source checkerboard srcCb[i], i = 0..n-1,
//    without copying them (the slices of a five-dimensional field), each
//    field the bits wfm_dslash gives it. When every srcCb[i] is the same
//    (and n > 1), one face exchange carries the faces of all n fields and
//    one pass over the sites reads each site's links once for all of them;
//    the face buffers and messages of a count n are made on its first
//    application and kept until wfm_vec_end. Otherwise the fields are
//    applied one by one. Collective; a negative n is fatal. Returns 0.
//  wfm_vec_end(arg)  stops the kernel and releases its tables, buffers
//    and messages (the record is not read). Does not communicate; safe
//    after message passing has stopped. Stopping a stopped kernel does
//    nothing. A later wfm_vec_init starts it again.
//
// Results do not depend on the node grid: every site sums its eight terms
// in one fixed order, each term computed by the same instructions whether
// its neighbour is on the node or arrives from another one. The SIMD paths
// use fused multiply-adds and agree with the portable path to rounding.
#ifndef VELTRA_WILSON_KERNEL_H
#define VELTRA_WILSON_KERNEL_H

#include <cstdint>

// The kernel's argument record (44 bytes). The constructor sets the mode
// fields; the caller fills nodeExtent and wrapOnNode, the kernel kitWord.
struct WilsonArg {
  int32_t nodeExtent[4] = {0, 0, 0, 0};  // sub-lattice extent per direction
  int32_t wrapOnNode[4] = {0, 0, 0, 0};  // 1: direction not split over nodes
  int32_t kitWord = 0;                   // written by wfm_vec_init
  unsigned char modeByte0 = 0;
  unsigned char modeByte1 = 1;  // wfm_bgl_def
  int32_t modeWord = 1;
};
static_assert(sizeof(WilsonArg) == 44, "the kernel record is 44 bytes");

// The default mode byte of the record.
constexpr unsigned char wfm_bgl_def = 1;

int wfm_vec_init(WilsonArg* arg);
int wfm_dslash(double* out, const double* links, const double* in, int srcCb, int dag);
int wfm_dslash_vec(int n, double* const* out, const double* links, const double* const* in,
                   const int* srcCb, int dag);
void wfm_vec_end(WilsonArg* arg = nullptr);

// ---- Queries and path choice (tests and benchmarks) -------------------------
// 1 while the kernel is started, else 0.
int wfm_vec_started();

// The site loops: a portable one and SIMD ones for the processor's vector
// units. wfm_best_path() is the widest this processor runs (and this build
// holds); wfm_vec_init selects it. wfm_set_path selects another one for the
// following applications and returns 0, or -1 (nothing changed) when the
// processor or the build lacks it. Every node must select the same path.
// wfm_cpu_runs(path) is 1 when the processor (and its operating system)
// runs the instructions of the path, whatever this build holds; other
// kernels with site loops of the same instruction sets (the clover term's)
// choose by it too.
enum { WFM_PATH_PORTABLE = 0, WFM_PATH_AVX2 = 1, WFM_PATH_AVX512 = 2 };
int wfm_best_path();
int wfm_path_available(int path);
int wfm_cpu_runs(int path);
int wfm_get_path();
int wfm_set_path(int path);

// The loop over several fields writes its output by streaming stores (past
// the caches) when the application's output, n half-fields, holds at least
// wfm_get_stream_bytes() bytes and every output field starts on a 64-byte
// line; wfm_vec_init sets the threshold from the last-level cache.
// wfm_set_stream_bytes sets it for the following applications (0: every
// aligned output; negative: back to the cache's figure). The results are
// the same bits either way.
int64_t wfm_get_stream_bytes();
void wfm_set_stream_bytes(int64_t bytes);
const char* wfm_path_name(int path);

#endif
