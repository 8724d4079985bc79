# Expression trees, their evaluation and assignment (header-only), and the
# coordinate fields of the layout.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_latticecoord.cc)
