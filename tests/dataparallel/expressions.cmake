# Expression trees, tree walk, evaluation over subsets, assignments and
# pokes, coordinate fields. Each binary lays out a 4^4 lattice itself.
foreach(t build eval assign functions)
  veltra_add_gtest(test_expr_${t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_expr_${t}.cc
    LIBS zam MAIN zam NPROCS 1 4)
endforeach()

# Layout::latticeCoordinate: its range on a 4x4x4x8 lattice and the refusal
# of directions outside 0..3.
add_executable(latticecoord_probe ${CMAKE_CURRENT_LIST_DIR}/probes/latticecoord_probe.cc)
target_link_libraries(latticecoord_probe PRIVATE zam)
set(LCP $<TARGET_FILE:latticecoord_probe>)
veltra_add_run_test(latticecoord_range_np2 COMMAND ${LCP} 3 NPROCS 2
  STDOUT "direction 3: 0 \\.\\. 7, every site agrees\n")
veltra_add_run_test(latticecoord_dir4 COMMAND ${LCP} 4 NPROCS 1 EXIT 1
  STDERR "ZAM m[0-9]+,n[0-9]+@[^ ]+ fatal error:  dimension out of bounds\n"
  NOT_STDOUT "direction")
veltra_add_run_test(latticecoord_negative COMMAND ${LCP} -1 NPROCS 1 EXIT 1
  STDERR "fatal error:  dimension out of bounds\n" NOT_STDOUT "direction")
