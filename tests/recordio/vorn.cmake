# Lattice record files: record info XML, the data-movement layer, and the
# record-file reader and writer over a small test-side layout.
veltra_add_gtest(test_vorn_info
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vorn_info.cc
  LIBS recordio NPROCS 1 MAIN plain)

veltra_add_gtest(test_dml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_dml.cc
  LIBS recordio NPROCS 1 2 4 16 MAIN kiv)

veltra_add_gtest(test_vorn_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_vorn_file.cc
  LIBS recordio NPROCS 1 2 4 16 MAIN kiv)
target_compile_definitions(test_vorn_file PRIVATE
  VELTRA_SHARED_DATA_DIR="${VELTRA_SHARED_DATA_DIR}")

add_executable(vorn_probe ${CMAKE_CURRENT_LIST_DIR}/vorn_probe.cc)
target_link_libraries(vorn_probe PRIVATE recordio GTest::gtest)
set(VP $<TARGET_FILE:vorn_probe>)
set(CHECKSUM_MISMATCH
  "VORN_compare_checksum\\(0\\): Checksum mismatch\\.  Found [0-9a-f]+ [0-9a-f]+\\.  Expected [0-9a-f]+ [0-9a-f]+\n")

# A flipped data byte: the checksum-mismatch line and exit code 1.
veltra_add_run_test(vorn_flipped_byte_single COMMAND ${VP} flip vorn_flip_single.lime s
  NPROCS 4 EXIT 1 STDOUT "${CHECKSUM_MISMATCH}" "VORN_read_record_data failed with status -14"
  NOT_STDOUT "read ok")
veltra_add_run_test(vorn_flipped_byte_volume_file COMMAND ${VP} flip vorn_flip_multi.lime m
  NPROCS 2 EXIT 1 STDOUT "${CHECKSUM_MISMATCH}" NOT_STDOUT "read ok")
veltra_add_run_test(vorn_read_missing_file COMMAND ${VP} read-single vorn_missing.lime
  NPROCS 1 EXIT 1 STDOUT "VORN_open_read failed")

# A file that cannot be written whole ends the job.
if(EXISTS /dev/full)
  veltra_add_run_test(vorn_write_full COMMAND ${VP} write-full NPROCS 2 EXIT 1
    STDOUT "VORN_[a-z_]+\\(0\\): (error|bytes written)" NOT_STDOUT "closed ok")
endif()

# Routes hop by hop on a machine with a grid geometry.
veltra_add_run_test(vorn_grid_roundtrip COMMAND ${VP} grid-roundtrip vorn_grid.lime -kiv-geom 2 2
  NPROCS 4 STDOUT "\ngrid roundtrip ok\n$")

# A single file written on 4 nodes, read on 1, 2 and 16.
veltra_add_run_test(vorn_cross_write COMMAND ${VP} write-single vorn_cross.lime
  NPROCS 4 STDOUT "^write ok\n$")
set_tests_properties(vorn_cross_write PROPERTIES FIXTURES_SETUP vorn_cross)
foreach(n 1 2 16)
  veltra_add_run_test(vorn_cross_read_np${n} COMMAND ${VP} read-single vorn_cross.lime
    NPROCS ${n} STDOUT "^read ok\n$")
  set_tests_properties(vorn_cross_read_np${n} PROPERTIES FIXTURES_REQUIRED vorn_cross)
endforeach()
