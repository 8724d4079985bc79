# Start-up, shut-down, diagnostics, node-to-node helpers and timers.
add_executable(zam_start_probe ${CMAKE_CURRENT_LIST_DIR}/probes/zam_start_probe.cc)
target_link_libraries(zam_start_probe PRIVATE zam)

veltra_add_gtest(test_zam_core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_internal.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_zam_timer.cc
  LIBS zam NPROCS 1 2 4 16)

set(P $<TARGET_FILE:zam_start_probe>)
foreach(np 1 2 4 16)
  veltra_add_run_test(zam_start_stop_np${np} COMMAND ${P} NPROCS ${np}
    STDOUT "Initialize done" NOT_STDOUT "Initialize done.*Initialize done")
endforeach()

# "-h" ends with status 1 before message passing starts. Every process
# prints the usage, but the launcher may stop the others as soon as the
# first one exits, so only one copy is certain to arrive.
set(USAGE_RE
  "Usage:    [^\n]*zam_start_probe options\noptions:\n    -h        help\n    -V        %d \\[0\\] verbose mode for KIV\n    -geom     %d %d %d %d \\[-1,-1,-1,-1\\] logical machine geometry\n")
veltra_add_run_test(zam_help_alone COMMAND ${P} -V 3 -h EXIT 1 STDERR "${USAGE_RE}"
  NOT_STDOUT "Initialize done")
veltra_add_run_test(zam_help_np2 COMMAND ${P} -geom 1 1 1 2 -h NPROCS 2 EXIT 1
  STDERR "${USAGE_RE}" NOT_STDOUT "Initialize done")

veltra_add_run_test(zam_geom_missing COMMAND ${P} -geom 1 1 1 NPROCS 1 EXIT 1
  STDERR "ZAM_initialize: missing argument at the end")
veltra_add_run_test(zam_geom_product COMMAND ${P} -geom 2 2 2 2 NPROCS 4 EXIT 1
  STDERR "ZAM_initialize: KIV_declare_logical_topology failed")
veltra_add_run_test(zam_geom_ok COMMAND ${P} -geom 1 2 1 2 --print-args NPROCS 4
  STDOUT "Initialize done" "argc=7 \\[-geom\\] \\[1\\] \\[2\\] \\[1\\] \\[2\\] \\[--print-args\\]")
veltra_add_run_test(zam_geom_not_number COMMAND ${P} -geom 1 x 1 1 NPROCS 1 EXIT 1
  STDERR "ZAM_initialize: invalid -geom value x")
veltra_add_run_test(zam_geom_zero COMMAND ${P} -geom 1 0 1 1 NPROCS 1 EXIT 1
  STDERR "ZAM_initialize: invalid -geom value 0")
veltra_add_run_test(zam_kiv_geom_removed COMMAND ${P} -kiv-geom 2 2 --print-args NPROCS 4
  STDOUT "argc=2 \\[--print-args\\]\n")

veltra_add_run_test(zam_fatal_prefix COMMAND ${P} --fatal-on 1 NPROCS 2 EXIT 1
  STDERR "ZAM m1,n2@[^ ]+ fatal error:  boom 42\n")
veltra_add_run_test(zam_info_prefix COMMAND ${P} --info NPROCS 2
  STDOUT "ZAM m0,n2@[^ ]+ info:  node 0 here\n" "ZAM m1,n2@[^ ]+ info:  node 1 here\n")
veltra_add_run_test(zam_init_twice COMMAND ${P} --init-twice NPROCS 1 EXIT 1
  STDERR "ZAM already inited")
veltra_add_run_test(zam_finalize_twice COMMAND ${P} --finalize-twice NPROCS 1 EXIT 1
  STDERR "ZAM is not inited")
veltra_add_run_test(zam_finalize_unstarted COMMAND ${P} --finalize-only EXIT 1
  STDERR "ZAM is not inited")
veltra_add_run_test(zam_stopwatch_stop_unstarted COMMAND ${P} --stop-unstarted NPROCS 1 EXIT 1
  STDERR "Attempting to stop a non running stopwatch in StopWatch::stop\\(\\)")
veltra_add_run_test(zam_stopwatch_unstopped COMMAND ${P} --elapsed-unstopped NPROCS 1 EXIT 1
  STDERR "Either stopwatch not started, or not stopped")

add_executable(global_field_probe ${CMAKE_CURRENT_LIST_DIR}/probes/global_field_probe.cc)
target_link_libraries(global_field_probe PRIVATE zam)
veltra_add_run_test(zam_global_field_outlives_main COMMAND $<TARGET_FILE:global_field_probe>
  NPROCS 1 STDOUT "Finished lattice layout" NOT_STDERR "malloc|Pointer not found")
