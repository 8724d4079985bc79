# Vector kernels of the fermion fast paths.
veltra_add_gtest(test_vkernels SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vkernels.cc
  LIBS zam MAIN plain NPROCS 1)
