# LatticeFermion fast paths: one kernel call per shape, the generic loop's
# values, the near misses on the generic loop. A 4^4 lattice.
veltra_add_gtest(test_fastpaths SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fastpaths.cc
  LIBS zam MAIN zam NPROCS 1 4)
