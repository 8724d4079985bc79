# Shift maps and the random-number generator: the defaults that the layout
# builds when it is created.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_map.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_random.cc)
