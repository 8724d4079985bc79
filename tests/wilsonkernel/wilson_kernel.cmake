# The Wilson hopping-term kernel against the shift-and-Gamma form of D, on
# 1, 2, 4 and 16 processes and on machine grids that split each direction
# alone (one node pair, one message a direction), four nodes in a row
# (separate messages up and down, a sub-lattice one site thick) and all
# directions at once.
veltra_add_gtest(test_wilson_kernel SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_wilson_kernel.cc
  LIBS wilson_kernel NPROCS 1 2 4 16
  GRIDS 2x1x1x1 1x2x1x1 1x1x2x1 1x1x1x2 1x4x1x1 1x1x1x4 2x2x2x1 2x2x2x2)

# The same D to the last bit on every grid: one process writes the hashes
# of D for each site loop, the other grids compare.
add_executable(wilson_kernel_probe ${CMAKE_CURRENT_LIST_DIR}/wilson_kernel_probe.cc)
target_link_libraries(wilson_kernel_probe PRIVATE wilson_kernel)
set(WKP $<TARGET_FILE:wilson_kernel_probe>)
set(WKP_DIR ${CMAKE_CURRENT_BINARY_DIR}/wilson_kernel_runs)
file(MAKE_DIRECTORY ${WKP_DIR})
veltra_add_run_test(wilson_kernel_bits_np1 COMMAND ${WKP} --checksum write bits.txt
  NPROCS 1 WORKDIR ${WKP_DIR} STDOUT "probe done\n")
set_tests_properties(wilson_kernel_bits_np1 PROPERTIES FIXTURES_SETUP wilson_kernel_bits)
foreach(grid 1x1x1x2 2x1x1x1 1x4x1x1 2x2x1x1 2x2x2x2)
  string(REPLACE "x" ";" dims "${grid}")
  set(n 1)
  foreach(d IN LISTS dims)
    math(EXPR n "${n} * ${d}")
  endforeach()
  veltra_add_run_test(wilson_kernel_bits_grid${grid}
    COMMAND ${WKP} --checksum compare bits.txt -geom ${dims}
    NPROCS ${n} WORKDIR ${WKP_DIR} STDOUT "match\nprobe done\n")
  set_tests_properties(wilson_kernel_bits_grid${grid} PROPERTIES
    FIXTURES_REQUIRED wilson_kernel_bits)
endforeach()

# Fatal conditions: the message on the error stream, status 1.
set(WK_FATAL "")
foreach(c
    "init-twice|1|wfm_vec_init: the Wilson kernel is already started"
    "bad-extent|1|wfm_vec_init: sub-lattice extent 6 in direction 1 differs from the layout's 4"
    "bad-wrap|1|wfm_vec_init: wrapOnNode 0 in direction 2 differs from the layout, which has 1 nodes there"
    "odd-lattice|1|wfm_vec_init: lattice extent 3 in direction 1 is odd, but the hopping term needs even extents"
    "not-started|2|wfm_dslash: the Wilson kernel is not started"
    "bad-board|2|wfm_dslash: source checkerboard 2 is neither 0 nor 1")
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 np)
  list(GET parts 2 message)
  veltra_add_run_test(wilson_kernel_${name} COMMAND ${WKP} --${name} NPROCS ${np} EXIT 1
    STDERR "${message}\n" NOT_STDOUT "probe done")
endforeach()
