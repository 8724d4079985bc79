# Boundary conditions and field states: the gauge and fermion BCs with
# their registries, and the gauge and fermion states with their creators.
# Everything works on lattice fields, so each runs on 1 and 4 processes;
# the lattice each binary needs is named with it.
set(FS ${CMAKE_CURRENT_LIST_DIR}/actions)
set(FS_INCLUDES ${FS} ${CMAKE_CURRENT_LIST_DIR}/gauge)

# 8^4: the gauge BCs.
veltra_add_gtest(test_gaugebcs SOURCES ${FS}/gauge/gaugebcs/test_gaugebcs.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_gaugebcs PRIVATE ${FS_INCLUDES})
# 4^4: the plain fermion BCs and the SF fermion masks.
veltra_add_gtest(test_fermbcs SOURCES ${FS}/ferm/fermbcs/test_fermbcs.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_fermbcs PRIVATE ${FS_INCLUDES})
# 8 x 4 x 4 x 8: the SF fermion BCs along time directions of extent 8.
veltra_add_gtest(test_schr_fermbcs SOURCES ${FS}/ferm/fermbcs/test_schr_fermbcs.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_schr_fermbcs PRIVATE ${FS_INCLUDES})

# Paths that end the job, each in a process of its own: every refused
# parameter with its message, and the factories' listings of their keys.
add_executable(states_probe ${FS}/states_probe.cc)
target_link_libraries(states_probe PRIVATE veltra_lib)
set(SP $<TARGET_FILE:states_probe>)
set(NOT_DONE NOT_STDOUT "probe done")
# Mode, process count, then the standard error expected.
set(STATES_FATAL
  simple-gaugebc-short 2 "^SimpleGaugeBCParams: Invalid size for boundary. Should be 4  but is 3\n"
  simple-gaugebc-long 1 "^SimpleGaugeBCParams: Invalid size for boundary. Should be 4  but is 5\n"
  simple-gaugebc-unreadable 2 "^Error reading XML: Failed to match element 0 of array"
  gaugebc-missing 2 "^Error: GaugeBC group not found\n"
  simple-fermbc-short 2 "^SimpleFermBCParams: Invalid size for boundary. Should be 4  but is 3\n"
  simple-fermbc-long 1 "^SimpleFermBCParams: Invalid size for boundary. Should be 4  but is 5\n"
  fermbc-missing 2 "^Error: neither FermionBC group nor boundary found\n"
  twisted-boundary 2 "^TwistedFermBCParams: Invalid size for boundary. Should be 4  but is 3\n"
  twisted-phases 2 "^TwistedFermBCParams: Invalid size for phases_by_pi. Should be 3  but is 2\n"
  twisted-dirs-size 1 "^TwistedFermBCParams: Invalid size for phases_dir. Should be 3  but is 4\n"
  twisted-dir-range 2 "^Invalid value in phases_dir, direction 2 should be between 0 and 3 but is 4\n"
  schr-gauge-decay-dir 2 "^SchrGaugeBCParams: Invalid value for decay_dir. Should be between 0 and 3  but is 4\n"
  schr-ferm-decay-dir 2 "^SchrGaugeBCParams: Invalid value for decay_dir. Should be between 0 and 3  but is -1\n"
  schr-ferm-params-decay-dir 1 "^SchrFermBCParams: Invalid value for decay_dir. Should be between 0 and 3  but is 7\n"
  schr-theta-short 2 "^SchrFermBCParams: Invalid size for theta. Should be at least 3  but is 2\n"
  schr-loop-extent 2 "^SchrSFGaugeBC: unsupported igluetmp = 3\n"
  schr-chromomag-loop-extent 1 "^SchrSFGaugeBC: unsupported igluetmp = 0\n"
  dirichlet-extent3-min 2 "^getDecayMin: unsupport max extent\n"
  dirichlet-extent3-max 2 "^getDecayMax: unsupport max extent\n"
  schr-array-modifyf 2 "^not implemented\n"
  stout-nsmear-negative 2 "^StoutFermStateParams: Invalid value for n_smear. Should be at least 0  but is -1\n"
  stout-read-error 2 "^Failed to read stout action XML:XPath Query: rho"
  stout-force-size 2 "^StoutFermState::deriv: Invalid size for force. Should be 4  but is 3\n"
  slic-force-size 1 "^SLICFermState::deriv: Invalid size for force. Should be 4  but is 5\n"
  fat-force-size 2 "^StoutFermState::fatForceToThin: Invalid size for force. Should be 4  but is 2\n"
  stout-gauge-force-size 2 "^StoutGaugeState::deriv: Invalid size for force. Should be 4  but is 3\n"
  fermstate-no-bc 2 "^Error: neither FermionBC group nor boundary found\n"
  gaugestate-no-bc 2 "^Error: GaugeBC group not found\n")
list(LENGTH STATES_FATAL n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET STATES_FATAL ${i} mode)
  list(GET STATES_FATAL ${j} np)
  list(GET STATES_FATAL ${k} err)
  veltra_add_run_test(states_${mode} COMMAND ${SP} --${mode} NPROCS ${np} EXIT 1
    STDERR "${err}" ${NOT_DONE})
endforeach()

# The factories' listings: every registered key, in order, then the text.
set(MISS "^Couldnt find key NO_SUCH_KEY in the map: \nAvailable Keys are : \n")
veltra_add_run_test(states_list_gaugebc COMMAND ${SP} --list-gaugebc NPROCS 2
  STDERR "${MISS}PERIODIC_GAUGEBC\nSCHROEDINGER_CHROMOMAG_GAUGEBC\nSCHROEDINGER_COUPLING_GAUGEBC\nSCHROEDINGER_DIRICHLET_GAUGEBC\nSCHROEDINGER_NONPERT_GAUGEBC\nSCHROEDINGER_TRIVIAL_GAUGEBC\nSCHROEDINGER_ZERO_GAUGEBC\nSIMPLE_GAUGEBC\n$"
  STDOUT "caught: Factory error: unknown identifier: id = NO_SUCH_KEY\n\nprobe done\n")
veltra_add_run_test(states_list_gaugestate COMMAND ${SP} --list-gaugestate NPROCS 2
  STDERR "${MISS}PERIODIC_GAUGE_STATE\nSIMPLE_GAUGE_STATE\nSTOUT_GAUGE_STATE\n$"
  STDOUT "caught: Factory error: unknown identifier: id = NO_SUCH_KEY\n\nprobe done\n")
veltra_add_run_test(states_list_fermstate COMMAND ${SP} --list-fermstate NPROCS 2
  STDERR "${MISS}PERIODIC_FERM_STATE\nSIMPLE_FERM_STATE\nSLIC_FERM_STATE\nSTOUT_FERM_STATE\n$"
  STDOUT "caught: Factory error: unknown identifier: id = NO_SUCH_KEY\n\nprobe done\n")
# The default force rule throws its text, which reaches the caller.
veltra_add_run_test(states_default-force-size COMMAND ${SP} --default-force-size NPROCS 2
  STDOUT "caught: F has wrong size\nprobe done\n")
veltra_add_run_test(states_list_fermbc COMMAND ${SP} --list-fermbc NPROCS 2
  STDERR "${MISS}PERIODIC_FERMBC\nSCHROEDINGER_CHROMOMAG_FERMBC\nSCHROEDINGER_COUPLING_FERMBC\nSCHROEDINGER_DIRICHLET_FERMBC\nSCHROEDINGER_NONPERT_FERMBC\nSCHROEDINGER_TRIVIAL_FERMBC\nSIMPLE_FERMBC\nTWISTED_FERMBC\n$"
  STDOUT "caught: Factory error: unknown identifier: id = NO_SUCH_KEY\n\nprobe done\n")

# 4^4: the gauge and fermion states.
veltra_add_gtest(test_gaugestates SOURCES ${FS}/gauge/gaugestates/test_gaugestates.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_gaugestates PRIVATE ${FS_INCLUDES})
veltra_add_gtest(test_fermstates SOURCES ${FS}/ferm/fermstates/test_fermstates.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_fermstates PRIVATE ${FS_INCLUDES})

# 4 x 4 x 4 x 8: the classical Schroedinger-functional start of the gauge
# start-up.
veltra_add_gtest(test_gauge_startup_sf SOURCES ${CMAKE_CURRENT_LIST_DIR}/io/test_gauge_startup_sf.cc
  LIBS veltra_lib NPROCS 1 4 MAIN zam)
target_include_directories(test_gauge_startup_sf PRIVATE ${FS_INCLUDES})
