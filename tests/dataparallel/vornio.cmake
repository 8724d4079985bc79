# Lattice record files of data-parallel objects (ZAMFileWriter and
# ZAMFileReader): round trips, file bytes and checksums on 1, 2, 4 and 16
# processes, and the failures that end a job (probes/vornio_probe.cc).
veltra_add_gtest(test_zam_vornio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_vornio.cc
  LIBS zam NPROCS 1 2 4 16 MAIN zam)
target_compile_definitions(test_zam_vornio PRIVATE
  VELTRA_SHARED_DATA_DIR="${VELTRA_SHARED_DATA_DIR}")

add_executable(vornio_probe ${CMAKE_CURRENT_LIST_DIR}/probes/vornio_probe.cc)
target_link_libraries(vornio_probe PRIVATE zam)
target_include_directories(vornio_probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set(VP $<TARGET_FILE:vornio_probe>)
set(NO_NODEFILE /nonexistent-dir/vornio.lime)

# Arguments refused before any file is touched.
veltra_add_run_test(vornio_bad_volfmt COMMAND ${VP} bad-volfmt vornio_volfmt.lime NPROCS 2
  EXIT 1 STDERR "^Unknown value for zam_volfmt 3\n" NOT_STDOUT "survived")
veltra_add_run_test(vornio_bad_mode COMMAND ${VP} bad-mode vornio_mode.lime NPROCS 2
  EXIT 1 STDERR "^Unknown value for zam_mode 7\n" NOT_STDOUT "survived")
veltra_add_run_test(vornio_append_refused COMMAND ${VP} append vornio_append.lime NPROCS 2
  EXIT 1
  STDERR "^ZAMFileWriter: append mode is not supported for lattice record files: vornio_append\\.lime\n"
  NOT_STDOUT "survived")
set_tests_properties(vornio_append_refused PROPERTIES FIXTURES_SETUP vornio_append)
veltra_add_run_test(vornio_append_untouched COMMAND ${VP} keep-check vornio_append.lime NPROCS 1
  STDOUT "\nkept\n")
set_tests_properties(vornio_append_untouched PROPERTIES FIXTURES_REQUIRED vornio_append)

# Files that cannot be opened.
veltra_add_run_test(vornio_reader_missing COMMAND ${VP} missing ${NO_NODEFILE} NPROCS 2 EXIT 1
  STDERR "^ZAMFileReader: failed to open file ${NO_NODEFILE}\n" NOT_STDOUT "survived")
veltra_add_run_test(vornio_writer_unwritable COMMAND ${VP} unwritable ${NO_NODEFILE} NPROCS 2
  EXIT 1 STDERR "^ZAMFileWriter: failed to open file ${NO_NODEFILE}\n" NOT_STDOUT "survived")

# A flipped data byte: the checksum-mismatch line, then the reader's line
# and exit code 1; also when the byte sits in another node's volume file.
set(CHECKSUM_MISMATCH
  "VORN_compare_checksum\\(0\\): Checksum mismatch\\.  Found [0-9a-f]+ [0-9a-f]+\\.  Expected [0-9a-f]+ [0-9a-f]+\n")
veltra_add_run_test(vornio_flipped_byte_single COMMAND ${VP} flip-single vornio_flip_single.lime
  NPROCS 4 EXIT 1 STDOUT "flipped byte" "${CHECKSUM_MISMATCH}" STDERR "^Failed to read data\n"
  NOT_STDOUT "survived" "VORN_read_finished")
veltra_add_run_test(vornio_flipped_byte_multi COMMAND ${VP} flip-multi vornio_flip_multi.lime
  NPROCS 2 EXIT 1 STDOUT "flipped byte [0-9]+ of vornio_flip_multi\\.lime\\.vol0001" "${CHECKSUM_MISMATCH}"
  STDERR "^Failed to read data\n" NOT_STDOUT "survived" "VORN_read_finished")

# Records of another kind are refused before their bytes reach the object.
veltra_add_run_test(vornio_refuse_datatype COMMAND ${VP} refuse-datatype vornio_dtype.lime
  NPROCS 2 EXIT 1
  STDOUT "VORN_compare_record_info:Datatype mismatch expected ZAM_D3_ColorMatrix found Lattice \n"
  STDERR "^Failed to read data\n" NOT_STDOUT "survived" "VORN_read_finished")
veltra_add_run_test(vornio_refuse_precision COMMAND ${VP} refuse-precision vornio_prec.lime
  NPROCS 2 EXIT 1
  STDERR "^ZAMFileReader::read - record precision \"I\" is neither D nor F\nFailed to read data\n"
  NOT_STDOUT "survived" "Reading I or U")
veltra_add_run_test(vornio_refuse_count COMMAND ${VP} refuse-count vornio_count.lime NPROCS 1
  EXIT 1 STDOUT "Reading Double Precision\nVORN_compare_record_info:Datacount mismatch expected 5 found 6 \n"
  STDERR "^Failed to read data\n" NOT_STDOUT "survived")
veltra_add_run_test(vornio_refuse_size COMMAND ${VP} refuse-size vornio_size.lime NPROCS 4
  EXIT 1 STDOUT "VORN_compare_record_info:Typesize mismatch expected 2304 found 192 \n"
  STDERR "^Failed to read data\n" NOT_STDOUT "survived")
veltra_add_run_test(vornio_past_end COMMAND ${VP} past-end vornio_end.lime NPROCS 2 EXIT 1
  STDOUT "first record read\n" STDERR "^Failed to read the Record Info\n" NOT_STDOUT "survived")

# A single file written on 4 processes reads back on 1, 2 and 16.
veltra_add_run_test(vornio_cross_write COMMAND ${VP} write-cross vornio_cross.lime NPROCS 4
  STDOUT "\nwrite ok\n")
set_tests_properties(vornio_cross_write PROPERTIES FIXTURES_SETUP vornio_cross)
foreach(n 1 2 16)
  veltra_add_run_test(vornio_cross_read_np${n} COMMAND ${VP} read-cross vornio_cross.lime
    NPROCS ${n} STDOUT "\nread ok\n")
  set_tests_properties(vornio_cross_read_np${n} PROPERTIES FIXTURES_REQUIRED vornio_cross)
endforeach()
