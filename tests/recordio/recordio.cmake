# LIME container, LIME record layer, record-layer strings and file names.
veltra_add_gtest(test_recordio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lime.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_lrl.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_vorn_util.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_ildg_file.cc
  LIBS recordio NPROCS 1 MAIN plain)
# Test data written by other programs live beside the repository.
target_compile_definitions(test_recordio PRIVATE
  VELTRA_SHARED_DATA_DIR="${VELTRA_SHARED_DATA_DIR}")

veltra_add_gtest(test_recordio_shared
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_lrl_mpi.cc
  LIBS recordio NPROCS 1 2 4 MAIN kiv)

add_executable(recordio_probe ${CMAKE_CURRENT_LIST_DIR}/recordio_probe.cc)
target_link_libraries(recordio_probe PRIVATE recordio)
set(P $<TARGET_FILE:recordio_probe>)
veltra_add_run_test(lrl_read_past_end COMMAND ${P} read-past-end probe-past-end.lime EXIT 1
  STDOUT "^read 40\nLRL_read_bytes: LIME error -6 has occurred\n$")
veltra_add_run_test(lrl_read_empty_record COMMAND ${P} empty-record probe-empty.lime
  STDOUT "^read 0\nread 0\n$")
if(EXISTS /dev/full)
  veltra_add_run_test(lrl_write_fails COMMAND ${P} write-fails EXIT 1
    STDOUT "LRL_write_bytes: some error has occurred. status is: -5\n"
    NOT_STDOUT "write returned")
endif()
veltra_add_run_test(lime_bad_version COMMAND ${P} bad-version probe-version.lime EXIT 1
  STDERR "^lime::readAndParseHeader Unknown Lime Version\n" NOT_STDOUT "header accepted")
veltra_add_run_test(lime_byte_swap_bad_size COMMAND ${P} bad-word-size EXIT 1
  STDERR "^byte_swap: unsupported word size = 3\n")
veltra_add_run_test(vorn_string_set_null COMMAND ${P} set-null EXIT 255
  STDERR "^Attempt to set NULL VORN_String\n$")
veltra_add_run_test(vorn_string_length_null COMMAND ${P} length-null EXIT 255
  STDERR "^Attempt to get length of NULL VORN_String\\*\n$")
veltra_add_run_test(vorn_string_ptr_null COMMAND ${P} ptr-null EXIT 255)
veltra_add_run_test(vorn_string_realloc_no_memory COMMAND ${P} realloc-huge EXIT 255
  STDOUT "^VORN_string_realloc: Can't malloc size [0-9]+\n$")
