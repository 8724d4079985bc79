# Global reductions and the masked copy.
list(APPEND ZAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/zam_reduction.cc)
