# Site types, colour and spin algebra, field containers (header-only except
# the refusal of bad gamma indices).
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_gamma.cc)
