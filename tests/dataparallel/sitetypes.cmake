# Site types, colour and spin algebra at a site, field containers.
veltra_add_gtest(test_zam_sitetypes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_site_storage.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_site_color.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_site_gamma.cc
  LIBS zam NPROCS 1 MAIN plain)

veltra_add_gtest(test_zam_fields
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_site_fields.cc
  LIBS zam NPROCS 1 4 MAIN zam)

# A gamma matrix index from outside 0..15 is refused, naming the value.
add_executable(gamma_probe ${CMAKE_CURRENT_LIST_DIR}/probes/gamma_probe.cc)
target_link_libraries(gamma_probe PRIVATE zam)
set(GP $<TARGET_FILE:gamma_probe>)
veltra_add_run_test(gamma_index_16 COMMAND ${GP} 16 NPROCS 1 EXIT 1
  STDERR "ZAM m0,n1@[^ ]+ fatal error: +Gamma: gamma matrix index 16 is outside 0\\.\\.15\n"
  NOT_STDOUT "gamma ok")
veltra_add_run_test(gamma_index_negative_np2 COMMAND ${GP} -1 NPROCS 2 EXIT 1
  STDERR "fatal error: +Gamma: gamma matrix index -1 is outside 0\\.\\.15\n"
  NOT_STDOUT "gamma ok")
veltra_add_run_test(gamma_index_15 COMMAND ${GP} 15 NPROCS 1 STDOUT "gamma ok 15\n")
