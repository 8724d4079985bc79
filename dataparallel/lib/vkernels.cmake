# Vector kernels of the LatticeFermion fast paths and local reductions.
list(APPEND ZAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/zam_vkernels.cc)
