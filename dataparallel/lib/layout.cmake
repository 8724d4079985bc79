# Lattice layout, sets and subsets, the lattice memory allocator.
# (zam_layout.cc is listed in core.cmake.)
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_subset.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_allocator.cc)
