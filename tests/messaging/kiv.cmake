# Tests of the KIV message-passing layer.
set(KIV_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

# Start-up state, topology, grid choice and diagnostics; the grid needs 16.
veltra_add_gtest(test_kiv_machine SOURCES ${KIV_TEST_DIR}/test_kiv_machine.cc
                 LIBS kiv NPROCS 1 2 4 16 MAIN kiv)
# Memory, persistent messages and collectives.
veltra_add_gtest(test_kiv_comm SOURCES ${KIV_TEST_DIR}/test_kiv_comm.cc
                 LIBS kiv NPROCS 1 2 4 MAIN kiv)

# Start-up with options and the paths that end the job.
add_executable(kiv_probe ${KIV_TEST_DIR}/probes/kiv_probe.cc)
target_link_libraries(kiv_probe PRIVATE kiv)
set(PROBE $<TARGET_FILE:kiv_probe>)

veltra_add_run_test(kiv_layout_np16 NPROCS 16
  COMMAND ${PROBE} layout 4 8 8 16
  STDOUT "argc 6: layout 4 8 8 16\n" "type 0 geom\n" "status 0\n"
         "grid 1 2 2 4 subgrid 4 4 4 4\n")
veltra_add_run_test(kiv_geom_4x4_np16 NPROCS 16
  COMMAND ${PROBE} layout 8 8 8 8 -kiv-geom 4 4 extra
  STDOUT "argc 7: layout 8 8 8 8 extra\n" "argv\\[argc\\] null\n" "type 1 geom 4 4\n"
         "nodes with wrong coordinates 0\n"
         "status 0\n" "topology ndim 2\n" "grid 4 4 1 1 subgrid 2 2 8 8\n")
veltra_add_run_test(kiv_geom_last_decides_np2 NPROCS 2
  COMMAND ${PROBE} layout 8 8 8 8 -kiv-geom 1 -kiv-geom 2 a
  STDOUT "argc 9: layout 8 8 8 8 -kiv-geom 1 a\n" "type 1 geom 2\n" "topology ndim 1\n"
         "grid 2 1 1 1 subgrid 4 8 8 8\n")
veltra_add_run_test(kiv_geom_without_values_np1 NPROCS 1
  COMMAND ${PROBE} layout 4 4 4 4 -kiv-geom
  STDOUT "argc 6: layout 4 4 4 4\n" "type 0 geom\n" "grid 1 1 1 1 subgrid 4 4 4 4\n")
veltra_add_run_test(kiv_geom_misfit_np16 NPROCS 16
  COMMAND ${PROBE} layout 3 4 4 4 -kiv-geom 2 2 2 2
  STDOUT "type 1 geom 2 2 2 2\n" "status 4097\n"
  STDERR "KIV m0,n16@[^ ]* error: grid size does not fit on logical topology\n")

# A declaration must agree with the -kiv-geom geometry.
veltra_add_run_test(kiv_geom_declare_other_dims_np2 NPROCS 2
  COMMAND ${PROBE} declare 2 1 -kiv-geom 1 2
  STDOUT "status 4111\n"
  STDERR "KIV m0,n2@[^ ]* error: KIV_declare_logical_topology: requested dim \\(2\\) not equal to machine geom \\(1\\) in direction 0\n")
# A geometry that does not match the node count cannot be declared; the
# grid chosen instead does not match the geometry either.
veltra_add_run_test(kiv_geom_wrong_size_np2 NPROCS 2
  COMMAND ${PROBE} layout 4 4 4 4 -kiv-geom 3
  STDOUT "status 4111\n"
  STDERR "error: KIV_declare_logical_topology: requested machine size not equal to number of nodes\n"
         "error: KIV_declare_logical_topology: requested ndim \\(4\\) not equal to machine ndim \\(1\\)\n"
         "KIV m0,n2@[^ ]* error: KIV_layout_grid: error creating logical topology\n")

# -kiv-geom values are divisors: anything but a whole number >= 1 ends the job.
set(i 0)
foreach(bad 0 4x 99999999999)
  math(EXPR i "${i} + 1")
  veltra_add_run_test(kiv_geom_bad_value_${i}_np2 NPROCS 2
    COMMAND ${PROBE} layout 4 4 4 4 -kiv-geom 2 ${bad}
    EXIT 1
    STDERR "KIV m[01],n2@[^ ]* error: invalid -kiv-geom extent \"${bad}\": a whole number of at least 1 is required\n"
    NOT_STDOUT "status")
endforeach()

# Abort before message passing has started: a plain exit with the status.
veltra_add_run_test(kiv_abort_before_init COMMAND ${PROBE} abort-before-init 3 EXIT 3)
veltra_add_run_test(kiv_abort_before_init_np2 NPROCS 2
  COMMAND ${PROBE} abort-before-init 1 EXIT 1)
veltra_add_run_test(kiv_allocated_before_init COMMAND ${PROBE} allocated-before-init
  EXIT 1
  STDERR "KIV m0,n0@ error: In file kiv_startup.cc, function KIV_get_allocated_dimensions, line [0-9]+:\n"
         "KIV m0,n0@ error: KIV system is not initialized\\.\n")

# Internal errors: two error lines, then the whole job ends with status 1.
veltra_add_run_test(kiv_reinit_np2 NPROCS 2 COMMAND ${PROBE} reinit EXIT 1
  STDERR "error: In file kiv_startup.cc, function KIV_init_msg_passing, line [0-9]+:\n"
         "KIV m[01],n2@[^ ]* error: KIV_init_msg_passing called but KIV is already initialized!\n")
veltra_add_run_test(kiv_free_member_np1 NPROCS 1 COMMAND ${PROBE} free-member EXIT 1
  STDERR "function KIV_free_msghandle, line [0-9]+:\n"
         "KIV m0,n1@[^ ]* error: error: attempt to free one message handle of a multiple\n")
veltra_add_run_test(kiv_nested_binary_np2 NPROCS 2 COMMAND ${PROBE} nested-binary EXIT 1
  STDERR "function KIV_binary_reduction, line [0-9]+:\n"
         "KIV m[01],n2@[^ ]* error: Another binary reduction is in progress\\.\n")

# Prefixed lines: every node prints its own.
veltra_add_run_test(kiv_lines_np2 NPROCS 2 COMMAND ${PROBE} lines
  STDERR "KIV m0,n2@[^ ]+ error: probe 42\n" "KIV m1,n2@[^ ]+ error: probe 42\n"
  STDOUT "KIV m0,n2@[^ ]+ info: note x\n" "KIV m1,n2@[^ ]+ info: note x\n")
