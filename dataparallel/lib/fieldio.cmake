# Whole-field and one-site transfer of lattice fields to and from the
# primary node's binary files.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_fieldio.cc)
