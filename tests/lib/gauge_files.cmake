# Foreign gauge files (MILC, YONT, Kentucky, CP-PACS): readers against file images built byte by
# byte from the layouts, the header records in XML, on 1, 2 and 4
# processes; the fatal paths each in a process of its own
# (probes/gauge_file_probe.cc).
veltra_add_gtest(test_gauge_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gauge_files.cc
  LIBS veltra_lib NPROCS 1 2 4 MAIN zam)
target_include_directories(test_gauge_files PRIVATE ${CMAKE_CURRENT_LIST_DIR})

add_executable(gauge_file_probe ${CMAKE_CURRENT_LIST_DIR}/probes/gauge_file_probe.cc)
target_include_directories(gauge_file_probe PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(gauge_file_probe PRIVATE veltra_lib)
set(GFP $<TARGET_FILE:gauge_file_probe>)
set(GFP_DIR ${CMAKE_CURRENT_BINARY_DIR}/gauge_file_runs)
file(MAKE_DIRECTORY ${GFP_DIR})
# Each case: name, process count, the message on the error stream.
set(GAUGE_FILE_CASES
  milc-magic 2 "^readMILC: unexpected magic number\n"
  milc-lattice 4 "^readMILC: unexpected lattice size: header\\.nrow\\[0\\]=8\n"
  milc-sitelist 2 "^readMILC: only support non-sitelist format\n"
  milc-short 4 "^readMILC: file case_milc-short\\.dat holds 294432 bytes, fewer than the 295008 of a MILC file of this lattice\n"
  yont-date-size-0 2 "^readYont: apparently wrong YONT configuration file, date_size=0\n"
  yont-date-size-100 1 "^readYont: apparently wrong YONT configuration file, date_size=100\n"
  yont-banner-huge 2 "^readYont: apparently wrong YONT configuration file, banner_size=1073741824\n"
  yont-banner-negative 2 "^readYont: apparently wrong YONT configuration file, banner_size=-5\n"
  yont-version-0 2 "^readYont: YONT configuration file version is invalid: version0\n"
  yont-version-8 1 "^readYont: YONT configuration file version is invalid: version8\n"
  yont-nd 2 "^readYont: num dimensions different from YONT config file: header\\.Nd=3\n"
  yont-nc 2 "^readYont: number of colors specified different from YONT config file: header\\.Nc=2\n"
  yont-lattice 4 "^readYont: lattice size specified different from configuration file: nrow\\[2\\]=2\n"
  yont-short 4 "^readYont: file case_yont-short\\.dat holds 150828 bytes, fewer than the 150900 of a YONT file of this lattice\n"
  yont-write-date-99 2 "^Apparently wrong configuration file, date_size=100\n"
  yont-write-nrow 2 "^writeYont: header nrow 4 4 4 4 is not the lattice 4 4 4 8\n"
  trunc-direction 2 "^writeYontTrunc: invalid direction for truncation, j_decay=4\n"
  trunc-start 2 "^writeYontTrunc: invalid t_start=8\n"
  trunc-end 1 "^writeYontTrunc: invalid t_end=-1\n"
  trunc-equal 2 "^writeYontTrunc: invalid t_start=3 t_end=3\n"
  trunc-odd-x 2 "^writeYontTrunc: a slab along direction 0 needs an even extent, not 3\n"
  replica-direction 2 "^writeYontReplica: invalid direction for replication, j_decay=-1\n"
  replica-count 1 "^writeYontReplica: invalid n_replica=0\n"
  kyu-short 2 "^readKYU: file case_kyu-short\\.dat holds 294904 bytes, fewer than the 294912 of a Kentucky file of this lattice\n"
  yont-qprop-short 2 "^readYontQprop: file case_yont-qprop-short\\.dat holds 1000 bytes, fewer than the 1179656 of a YONT propagator file of this lattice\n"
  yont-ferm-short 4 "^readYontFerm: file case_yont-ferm-short\\.dat holds 98303 bytes, fewer than the 98304 of a YONT fermion file of this lattice\n"
  milc-zeroed-link 4 "^readMILC: link u\\[2\\] at site \\(1 1 0 0\\) of file case_milc-zeroed-link\\.dat is not unitary: \\|U U\\^dagger - 1\\| = 1 exceeds 1e-10 \\(1 bad links in all\\)\n"
  milc-nan 2 "^readMILC: link u\\[0\\] at site \\(0 0 0 0\\) of file case_milc-nan\\.dat is not finite \\(1 bad links in all\\)\n"
  yont-zeroed-link 4 "^readYont: link u\\[0\\] at site \\(0 0 0 0\\) of file case_yont-zeroed-link\\.dat is not unitary: \\|U U\\^dagger - 1\\| = 1 exceeds 1e-05 \\(1 bad links in all\\)\n"
  kyu-flipped 2 "^readKYU: link u\\[0\\] at site \\(0 0 0 0\\) of file case_kyu-flipped\\.dat is not (finite|unitary)[^\n]* \\([0-9]+ bad links in all\\)\n"
  cppacs-nan 4 "^readCPPACS: link u\\[1\\] at site \\(3 0 0 0\\) of file case_cppacs-nan\\.dat is not finite \\(1 bad links in all\\)\n"
  nersc-scaled-link 4 "^readArchiv: link u\\[1\\] at site \\(3 1 0 0\\) of file case_nersc-scaled-link\\.dat is not unitary: \\|U U\\^dagger - 1\\| = [0-9.]+ exceeds 1e-05 \\(1 bad links in all\\)\n"
  trelvo-double-rounded 2 "^readGauge: link u\\[0\\] at site \\(0 0 0 0\\) of file case_trelvo-double-rounded\\.dat is not unitary: \\|U U\\^dagger - 1\\| = [0-9.e-]+ exceeds 1e-10 \\([0-9]+ bad links in all\\)\n"
  cppacs-magic 2 "^readCPPACS: unexpected magic number\n"
  cppacs-nx 4 "^readCPPACS: NX mismatch  4 8\n"
  cppacs-nt 2 "^readCPPACS: NT mismatch  8 16\n"
  cppacs-short 2 "^readCPPACS: file case_cppacs-short\\.dat holds 289024 bytes, fewer than the 295936 of a CP-PACS file of this lattice\n")
list(LENGTH GAUGE_FILE_CASES n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET GAUGE_FILE_CASES ${i} name)
  list(GET GAUGE_FILE_CASES ${j} np)
  list(GET GAUGE_FILE_CASES ${k} err)
  veltra_add_run_test(lib_gauge_file_${name} COMMAND ${GFP} ${name} case_${name}.dat
    NPROCS ${np} EXIT 1 WORKDIR ${GFP_DIR} STDERR "${err}" NOT_STDOUT "survived")
endforeach()

# A writer refused its arguments before touching the file: an existing
# file keeps its bytes.
file(WRITE ${GFP_DIR}/keep.reference "keep\n")
add_test(NAME lib_gauge_file_keep_prepare
  COMMAND ${CMAKE_COMMAND} -E copy keep.reference keep_trunc.dat WORKING_DIRECTORY ${GFP_DIR})
set_tests_properties(lib_gauge_file_keep_prepare PROPERTIES FIXTURES_SETUP lib_gauge_file_keep LABELS run)
veltra_add_run_test(lib_gauge_file_keep_refused COMMAND ${GFP} trunc-equal keep_trunc.dat
  NPROCS 2 EXIT 1 WORKDIR ${GFP_DIR} STDERR "^writeYontTrunc: invalid t_start=3 t_end=3\n")
set_tests_properties(lib_gauge_file_keep_refused PROPERTIES
  FIXTURES_REQUIRED lib_gauge_file_keep FIXTURES_SETUP lib_gauge_file_kept)
add_test(NAME lib_gauge_file_keep_compare
  COMMAND ${CMAKE_COMMAND} -E compare_files keep.reference keep_trunc.dat WORKING_DIRECTORY ${GFP_DIR})
set_tests_properties(lib_gauge_file_keep_compare PROPERTIES FIXTURES_REQUIRED lib_gauge_file_kept LABELS run)
