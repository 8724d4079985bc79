# Start-up, diagnostics, node-to-node helpers, timers, profiling, streams.
list(APPEND ZAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/zam_init.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_internal.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_profile.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_timer.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_stdio.cc
  ${CMAKE_CURRENT_LIST_DIR}/zam_layout.cc)
