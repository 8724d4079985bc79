# Byte order of binary files and the CRC-32.
veltra_add_gtest(test_zam_byteorder
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_byteorder.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_crc32.cc
  LIBS zamutil NPROCS 1 MAIN plain)

add_executable(byteorder_probe ${CMAKE_CURRENT_LIST_DIR}/byteorder_probe.cc)
target_link_libraries(byteorder_probe PRIVATE zamutil)
veltra_add_run_test(zam_byte_swap_bad_size COMMAND $<TARGET_FILE:byteorder_probe> 3 EXIT 1
  STDERR "^byte_swap: unsupported word size = 3\n")
veltra_add_run_test(zam_byte_swap_copy_bad_size COMMAND $<TARGET_FILE:byteorder_probe> 16 copy
  EXIT 1 STDERR "^byte_swap_copy: unsupported word size = 16\n")
veltra_add_run_test(zam_byte_swap_good_size COMMAND $<TARGET_FILE:byteorder_probe> 8 EXIT 0)
