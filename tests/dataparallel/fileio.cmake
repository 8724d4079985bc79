# Binary and text file streams of the primary node.
veltra_add_gtest(test_zam_fileio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_binaryio.cc
          ${CMAKE_CURRENT_LIST_DIR}/test_zam_textio.cc
  LIBS zam NPROCS 1 4 MAIN zam)
# One-value containers of the site types read from the streams.
veltra_add_gtest(test_zam_fileio_scalar
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_fileio_scalar.cc
  LIBS zam NPROCS 1 4 MAIN zam)

# Failure paths: messages and exit codes (probes/fileio_probe.cc).
add_executable(fileio_probe ${CMAKE_CURRENT_LIST_DIR}/probes/fileio_probe.cc)
target_link_libraries(fileio_probe PRIVATE zam)
set(P $<TARGET_FILE:fileio_probe>)
set(FATAL "ZAM m0,n[0-9]+@[^ ]+ fatal error:  ")

veltra_add_run_test(zam_fileio_unstarted COMMAND ${P} unstarted NPROCS 4
  STDOUT "before start: 0 0 0 0\n")
veltra_add_run_test(zam_fileio_open_unstarted COMMAND ${P} open-unstarted fileio_unstarted.bin
  EXIT 1 STDERR "fatal error:  BinaryWriter: error opening file fileio_unstarted.bin\n"
  NOT_STDOUT "Initialize done")

# Opening fails on every node with the stream's own message.
set(MISSING /nonexistent-dir/file)
foreach(np 1 4)
  veltra_add_run_test(zam_binary_reader_open_np${np} COMMAND ${P} open-binary-reader ${MISSING}
    NPROCS ${np} EXIT 1 STDERR "${FATAL}BinaryReader: error opening file ${MISSING}\n"
    NOT_STDOUT "survived")
endforeach()
veltra_add_run_test(zam_binary_reader_open_every_node COMMAND ${P} open-binary-reader ${MISSING}
  NPROCS 2 EXIT 1 STDERR "ZAM m1,n2@[^ ]+ fatal error:  BinaryReader: error opening file")
veltra_add_run_test(zam_binary_writer_open COMMAND ${P} open-binary-writer ${MISSING} NPROCS 4
  EXIT 1 STDERR "${FATAL}BinaryWriter: error opening file ${MISSING}\n" NOT_STDOUT "survived")
veltra_add_run_test(zam_text_reader_open COMMAND ${P} open-text-reader ${MISSING} NPROCS 4
  EXIT 1 STDERR "${FATAL}failed to open file ${MISSING}\n" NOT_STDOUT "survived")
veltra_add_run_test(zam_text_writer_open COMMAND ${P} open-text-writer ${MISSING} NPROCS 1
  EXIT 1 STDERR "${FATAL}failed to open file ${MISSING}\n" NOT_STDOUT "survived")

# A failed write, whether seen at once, at close or in the destructor, ends
# the job with a message naming the file (/dev/full refuses every byte).
foreach(mode write-big write-close write-destroy)
  veltra_add_run_test(zam_binary_writer_${mode} COMMAND ${P} ${mode} /dev/full NPROCS 4 EXIT 1
    STDERR "${FATAL}BinaryWriter: error writing file /dev/full\n" NOT_STDOUT "survived")
endforeach()
veltra_add_run_test(zam_text_writer_full COMMAND ${P} text-close /dev/full NPROCS 1 EXIT 1
  STDERR "${FATAL}TextWriter: error writing file /dev/full\n" NOT_STDOUT "survived")
veltra_add_run_test(zam_binary_writer_long_too_wide COMMAND ${P} long-too-wide fileio_long.bin
  NPROCS 1 EXIT 1
  STDERR "${FATAL}BinaryWriter: value 1099511627776 does not fit the 4 bytes of a long in file fileio_long.bin\n"
  NOT_STDOUT "survived")

# A short read ends the job; a broadcast read tells every node.
veltra_add_run_test(zam_binary_short_read COMMAND ${P} short-read fileio_short.bin NPROCS 4
  EXIT 1 STDERR "${FATAL}BinaryReader: error reading file fileio_short.bin: 2 of 4 bytes read\n"
  "ZAM m3,n4@[^ ]+ fatal error:  BinaryReader: error reading file" NOT_STDOUT "survived")
veltra_add_run_test(zam_binary_short_read_primary COMMAND ${P} short-read-primary
  fileio_short_primary.bin NPROCS 4 EXIT 1
  STDERR "${FATAL}BinaryReader: error reading file fileio_short_primary.bin: 2 of 4 bytes read\n"
  NOT_STDOUT "survived")
