# Generic registries: singletons, handles, object factories, function maps
# (templates, with the count helpers of handles and the duplicate-key
# report out of line) and the named-object map.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/handle.cc
  ${CMAKE_CURRENT_LIST_DIR}/registry_detail.cc
  ${CMAKE_CURRENT_LIST_DIR}/named_objmap.cc)
