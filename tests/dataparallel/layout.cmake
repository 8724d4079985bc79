# Arrays, lattice layout, sets and subsets, lattice memory allocator.

veltra_add_gtest(test_zam_multi
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_multi.cc
  LIBS zam NPROCS 1 MAIN plain)

# The layout tests run on the lattice named by ZAM_TEST_LATTICE: the
# default 4x4x4x8 on 1, 2, 4 and 16 processes, and the variants below.
veltra_add_gtest(test_zam_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_layout.cc
  LIBS zam NPROCS 1 2 4 16)
foreach(variant
    "1:4 2 2 2" "1:2 2 2 2" "1:6 3 5 7" "2:8 8 8 7" "4:6 4 2 8" "16:8 8 8 16")
  string(REPLACE ":" ";" parts "${variant}")
  list(GET parts 0 np)
  list(GET parts 1 lattice)
  string(REPLACE " " "x" tag "${lattice}")
  add_test(NAME test_zam_layout_${tag}_np${np}
           COMMAND ${VELTRA_MPIEXEC} -n ${np} $<TARGET_FILE:test_zam_layout>)
  if(np EQUAL 1)
    set(label unit)
  else()
    set(label mpi)
  endif()
  set_tests_properties(test_zam_layout_${tag}_np${np} PROPERTIES
    ENVIRONMENT "ZAM_TEST_LATTICE=${lattice}" LABELS ${label} PROCESSORS ${np} TIMEOUT 300)
endforeach()

veltra_add_gtest(test_zam_allocator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_allocator.cc
  LIBS zam NPROCS 1 2)

# ---- Layout printout and failures ---------------------------------------------
add_executable(layout_probe ${CMAKE_CURRENT_LIST_DIR}/probes/layout_probe.cc)
target_link_libraries(layout_probe PRIVATE zam)
set(LP $<TARGET_FILE:layout_probe>)
set(FATAL "ZAM m[0-9]+,n[0-9]+@[^ ]+ fatal error:  ")

veltra_add_run_test(layout_print_8x8x8x16_np16 COMMAND ${LP} 8 8 8 16 NPROCS 16
  STDOUT "Lattice initialized:\n  problem size = 8 8 8 16\n  layout size = 4 8 8 16\n  logical machine size = 1 2 2 4\n  logical node coord = 0 0 0 0\n  subgrid size = 8 4 4 4\n  total volume = 8192\n  subgrid volume = 512\nFinished init of RNG\nFinished lattice layout\n"
  NOT_STDOUT "Lattice initialized[^\n]*\n[\\s\\S]*Lattice initialized")
veltra_add_run_test(layout_print_8x8x8x7_np1 COMMAND ${LP} 8 8 8 7 NPROCS 1
  STDOUT "  problem size = 8 8 8 7\n  layout size = 4 8 8 7\n  logical machine size = 1 1 1 1\n  logical node coord = 0 0 0 0\n  subgrid size = 8 8 8 7\n  total volume = 3584\n  subgrid volume = 3584\nFinished init of RNG\nFinished lattice layout\n")
veltra_add_run_test(layout_print_4x4x4x8_np2 COMMAND ${LP} 4 4 4 8 NPROCS 2
  STDOUT "  layout size = 2 4 4 8\n  logical machine size = 1 1 1 2\n  logical node coord = 0 0 0 0\n  subgrid size = 4 4 4 4\n  total volume = 512\n  subgrid volume = 256\n")
veltra_add_run_test(layout_print_6x4x2x8_np4 COMMAND ${LP} 6 4 2 8 NPROCS 4
  STDOUT "  layout size = 3 4 2 8\n  logical machine size = 1 1 1 4\n  logical node coord = 0 0 0 0\n  subgrid size = 6 4 2 2\n  total volume = 384\n  subgrid volume = 96\n")
veltra_add_run_test(layout_geom_1x1x4x4_np16 COMMAND ${LP} -geom 1 1 4 4 8 8 8 16 NPROCS 16
  STDOUT "  logical machine size = 1 1 4 4\n  logical node coord = 0 0 0 0\n  subgrid size = 8 8 2 4\n")

veltra_add_run_test(layout_odd_x COMMAND ${LP} 7 8 8 8 NPROCS 1 EXIT 1
  STDERR "${FATAL}Layout::create - Error: problem size not multiple of smallest size allowed for this type of layout\n"
  NOT_STDOUT "Lattice initialized")
veltra_add_run_test(layout_three_extents COMMAND ${LP} 8 8 8 NPROCS 1 EXIT 1
  STDERR "${FATAL}dimension of lattice size not the same as the default\n")
veltra_add_run_test(layout_not_divisible_np3 COMMAND ${LP} 8 8 8 8 NPROCS 3 EXIT 1
  STDERR "${FATAL}Layout::create - problem size not divisible by number of processors\n"
  NOT_STDERR "KIV m" NOT_STDOUT "Lattice initialized")
veltra_add_run_test(layout_before_init COMMAND ${LP} --before-init 4 4 4 4 EXIT 1
  STDERR "fatal error:  ZAM is not initialized\n")
veltra_add_run_test(layout_zero_extent COMMAND ${LP} 4 0 4 4 NPROCS 1 EXIT 1
  STDERR "${FATAL}Layout::create - lattice extent 0 in direction 1 is not at least 1\n")
veltra_add_run_test(layout_negative_extent COMMAND ${LP} 4 4 -2 4 NPROCS 1 EXIT 1
  STDERR "${FATAL}Layout::create - lattice extent -2 in direction 2 is not at least 1\n")
veltra_add_run_test(layout_volume_too_large COMMAND ${LP} 65536 65536 2 2 NPROCS 1 EXIT 1
  STDERR "${FATAL}Layout::create - problem size too large")
# Halved extents (1, 1, 1, 1) leave no direction for the factor 2.
veltra_add_run_test(layout_grid_fails_np2 COMMAND ${LP} 2 1 1 1 NPROCS 2 EXIT 1
  STDERR "Not enough prime factors for KIV_layout_grid"
         "${FATAL}Layout::create - KIV_layout_grid could not lay out"
  NOT_STDOUT "Lattice initialized")
veltra_add_run_test(layout_coordinate_outside COMMAND ${LP} --bad-coord 4 4 4 8 NPROCS 1 EXIT 1
  STDERR "${FATAL}Layout::nodeNumber - coordinate 8 in direction 3 is outside the lattice\n")

veltra_add_run_test(set_color_range_unordered COMMAND ${LP} --set-error=range 4 2 2 2 NPROCS 1
  EXIT 1 STDERR "${FATAL}UnorderedSet: coloring is outside legal range: color\\[16\\]=3\n")
veltra_add_run_test(set_color_range_ordered COMMAND ${LP} --set-error=ordered-range 4 2 2 2
  NPROCS 1 EXIT 1 STDERR "${FATAL}OrderedSet: coloring is outside legal range: color\\[16\\]=3\n")
veltra_add_run_test(set_ordered_not_contiguous COMMAND ${LP} --set-error=contig 4 4 4 8 NPROCS 2
  EXIT 1 STDERR "${FATAL}OrderedSet: found a subset with sites not contiguous in violation of the semantics imposed by this class. Maybe this object should have been an UnorderedSet.\n")

# ---- Array misuse ---------------------------------------------------------------
add_executable(multi_probe ${CMAKE_CURRENT_LIST_DIR}/probes/multi_probe.cc)
target_link_libraries(multi_probe PRIVATE zam)
set(MP $<TARGET_FILE:multi_probe>)
foreach(case_msg
    "resize-view-1d|invalid resize in 1d\n"
    "assign-view-1d|invalid resize in 1d\n"
    "assign-view-2d|invalid resize in 2d\n"
    "resize-view-2d|invalid resize in 2d\n"
    "fill-1d|multi1d: left hand side not initialized in =\n"
    "fill-2d|^left hand side not initialized\n"
    "add-1d|multi1d: Sizes incompatible in \\+=\n"
    "sub-1d|multi1d: Sizes incompatible in -=\n"
    "mul-1d|multi1d: Sizes incompatible in \\*=\n"
    "rank-nd|multiNd: improper rank of array indices\n"
    "alloc-1d|Unable to allocate memory in multi1d::resize\\(\\)\n"
    "negative-1d|Unable to allocate memory in multi1d::resize\\(\\)\n"
    "alloc-2d|Unable to new memory in multi2d::resize\\(\\)\n"
    "alloc-3d|Unable to new memory in multi3d::resize\\(\\) \n"
    "alloc-nd|Unable to new memory in multiNd::resize\\(\\)\n")
  string(FIND "${case_msg}" "|" bar)
  string(SUBSTRING "${case_msg}" 0 ${bar} case)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${case_msg}" ${from} -1 msg)
  veltra_add_run_test(multi_misuse_${case} COMMAND ${MP} ${case} EXIT 1 STDERR "${msg}"
    NOT_STDOUT "survived")
endforeach()
# Started layer: usage errors still print without prefix and end the job;
# allocation failures take the prefixed fatal path.
veltra_add_run_test(multi_misuse_view_layer_np2 COMMAND ${MP} assign-view-1d --zam NPROCS 2
  EXIT 1 STDERR "invalid resize in 1d\n" NOT_STDERR "fatal error" NOT_STDOUT "survived")
veltra_add_run_test(multi_misuse_alloc_layer_np2 COMMAND ${MP} alloc-2d --zam NPROCS 2
  EXIT 1 STDERR "${FATAL}Unable to new memory in multi2d::resize\\(\\)\n" NOT_STDOUT "survived")

# ---- Allocator failures ---------------------------------------------------------
add_executable(alloc_probe ${CMAKE_CURRENT_LIST_DIR}/probes/alloc_probe.cc)
target_link_libraries(alloc_probe PRIVATE zam)
set(AP $<TARGET_FILE:alloc_probe>)
set(MAP_RE "Dumping memory map\n(mem= 0x[0-9a-f]+  unaligned= 0x[0-9a-f]+\n)(mem= 0x[0-9a-f]+  unaligned= 0x[0-9a-f]+\n)(mem= 0x[0-9a-f]+  unaligned= 0x[0-9a-f]+\n)")
veltra_add_run_test(alloc_out_of_memory COMMAND ${AP} out-of-memory NPROCS 1 EXIT 1
  STDERR "Unable to allocate memory in allocate\\(\\)\nAllocation failed in OLattice alloc_mem\n"
  STDOUT "${MAP_RE}" NOT_STDOUT "survived")
veltra_add_run_test(alloc_size_overflow_np2 COMMAND ${AP} overflow NPROCS 2 EXIT 1
  STDERR "Allocation failed in OLattice alloc_mem\n" STDOUT "${MAP_RE}"
  NOT_STDOUT "survived")
veltra_add_run_test(alloc_double_free COMMAND ${AP} double-free NPROCS 1 EXIT 1
  STDERR "Pointer not found in map\n" NOT_STDOUT "survived")
veltra_add_run_test(alloc_foreign_free COMMAND ${AP} foreign-free NPROCS 1 EXIT 1
  STDERR "Pointer not found in map\n" NOT_STDOUT "survived")
