# Lattice layout, sets and subsets, the lattice memory allocator.
# (zam_layout.cc is listed in core.cmake.) The two pending files hold empty
# defaults that the shift-map and random-number families replace.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_subset.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_allocator.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_pending_maps.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_pending_rng.cc)
