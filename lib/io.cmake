# Parameter I/O: version records, mass/kappa conversion, XML parameter
# groups, and the enumeration string maps.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/io/param_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/xml_group_reader.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_cfgtype_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_coeffs_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_eigenvectype_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_overlap_inner_solver_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_quarkspintype_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_stochsrc_io.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/enum_io/enum_wvfkind_io.cc)
