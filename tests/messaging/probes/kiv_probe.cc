// Small program for the run tests of the KIV layer: it exercises start-up
// with command-line options and the paths that end the job.
//   kiv_probe layout E0 E1 E2 E3 [args]  start, print the argument list left
//       after start-up, lay out the grid and print grid, sub-grid, status.
//   kiv_probe declare E0 E1 ...         start and declare that topology.
//   kiv_probe abort-before-init CODE     KIV_abort(CODE) without MPI.
//   kiv_probe allocated-before-init      geometry query before start-up.
//   kiv_probe reinit                     second start-up.
//   kiv_probe free-member                free a handle owned by a multiple.
//   kiv_probe nested-binary              binary reduction inside another.
//   kiv_probe lines                      one KIV_error and one KIV_info line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kiv.h"

namespace {

void start(int* argc, char*** argv) {
  int provided = -1;
  KIV_init_msg_passing(argc, argv, 0, &provided);
}

void nested_combine(void* acc, void* in) {
  unsigned v = 0;
  KIV_binary_reduction(&v, sizeof v, nested_combine);
  *static_cast<unsigned*>(acc) += *static_cast<unsigned*>(in);
}

int layout(int argc, char** argv) {
  start(&argc, &argv);
  if (argc < 6) {
    std::fprintf(stderr, "usage: kiv_probe layout E0 E1 E2 E3\n");
    KIV_abort(2);
  }
  int extents[4];
  for (int i = 0; i < 4; ++i) extents[i] = std::atoi(argv[2 + i]);
  if (KIV_is_primary_node()) {
    std::printf("argc %d:", argc);
    for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
    std::printf("\nargv[argc] %s\n", argv[argc] ? "set" : "null");
    std::printf("type %d geom", KIV_get_msg_passing_type());
    int n = KIV_get_allocated_number_of_dimensions();
    for (int i = 0; i < n; ++i) std::printf(" %d", KIV_get_allocated_dimensions()[i]);
    std::printf("\n");
  }
  // Every node's -kiv-geom coordinates are its number, lexicographically.
  int n = KIV_get_allocated_number_of_dimensions(), wrong = 0, node = KIV_get_node_number();
  for (int i = 0; i < n; ++i) {
    int extent = KIV_get_allocated_dimensions()[i];
    if (KIV_get_allocated_coordinates()[i] != node % extent) wrong = 1;
    node /= extent;
  }
  KIV_sum_int(&wrong);
  if (KIV_is_primary_node()) std::printf("nodes with wrong coordinates %d\n", wrong);
  int rc = KIV_layout_grid(extents, 4);
  if (KIV_is_primary_node()) {
    std::printf("status %d\n", rc);
    if (rc == 0) {
      // The machine grid: the topology's extents, 1 beyond its dimensions.
      int nd = KIV_get_logical_number_of_dimensions();
      const int* T = KIV_get_logical_dimensions();
      int P[4];
      for (int i = 0; i < 4; ++i) P[i] = i < nd ? T[i] : 1;
      const int* S = KIV_get_subgrid_dimensions();
      std::printf("topology ndim %d\n", nd);
      std::printf("grid %d %d %d %d subgrid %d %d %d %d\n", P[0], P[1], P[2], P[3], S[0], S[1],
                  S[2], S[3]);
    }
  }
  std::fflush(stdout);
  KIV_finalize_msg_passing();
  return 0;
}

// Declares the topology given on the command line; prints the status.
int declare(int argc, char** argv) {
  start(&argc, &argv);
  std::vector<int> extents;
  for (int i = 2; i < argc; ++i) extents.push_back(std::atoi(argv[i]));
  int rc = KIV_declare_logical_topology(extents.data(), static_cast<int>(extents.size()));
  if (KIV_is_primary_node()) std::printf("status %d\n", rc);
  std::fflush(stdout);
  KIV_finalize_msg_passing();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "layout") == 0) return layout(argc, argv);
  if (std::strcmp(mode, "declare") == 0) return declare(argc, argv);
  if (std::strcmp(mode, "abort-before-init") == 0)
    KIV_abort(argc > 2 ? std::atoi(argv[2]) : 0);
  if (std::strcmp(mode, "allocated-before-init") == 0) {
    KIV_get_allocated_dimensions();
    return 0;
  }
  start(&argc, &argv);
  if (std::strcmp(mode, "reinit") == 0) {
    start(&argc, &argv);
  } else if (std::strcmp(mode, "free-member") == 0) {
    static char out[4] = "abc", in[4];
    KIV_msgmem_t* mo = KIV_declare_msgmem(out, 4);
    KIV_msgmem_t* mi = KIV_declare_msgmem(in, 4);
    KIV_msghandle_t* h[2] = {KIV_declare_send_to(mo, KIV_get_node_number(), 0),
                             KIV_declare_receive_from(mi, KIV_get_node_number(), 0)};
    KIV_msghandle_t* multi = KIV_declare_multiple(h, 2);
    (void)multi;
    KIV_free_msghandle(h[0]);
  } else if (std::strcmp(mode, "nested-binary") == 0) {
    unsigned v = 1;
    KIV_binary_reduction(&v, sizeof v, nested_combine);
  } else if (std::strcmp(mode, "lines") == 0) {
    KIV_error("probe %d", 42);
    KIV_info("note %s", "x");
  } else {
    std::fprintf(stderr, "kiv_probe: unknown mode \"%s\"\n", mode);
    KIV_abort(2);
  }
  KIV_finalize_msg_passing();
  return 0;
}
