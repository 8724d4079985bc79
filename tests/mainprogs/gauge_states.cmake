# Runs whose gauge measurements see the field through gauge states, on 1
# and 4 processes, from the unit field on 4 4 4 8: the simple state with an
# antiperiodic time direction leaves every plaquette 1 and flips the time
# Polyakov loop to -1; a stout state over a boundary phase i keeps the loop
# i (smearing does not see a constant phase on a slice); a stout state over
# the periodic BC leaves the plaquette 1. A stout state without its GaugeBC
# group ends the run when the measurement makes its state.
# xml_check is made by veltra.cmake of this folder.
if(NOT TARGET veltra)
  return()
endif()

set(VELTRA $<TARGET_FILE:veltra>)
set(IN ${CMAKE_CURRENT_LIST_DIR}/inputs)
set(RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs)
set(CHECK $<TARGET_FILE:xml_check>)
file(MAKE_DIRECTORY ${RUNS})

set(OBS /veltra/InlineObservables/elem)
foreach(np 1 4)
  set(out gauge_states_np${np}.out.xml)
  veltra_add_run_test(veltra_gauge_states_np${np}
    COMMAND ${VELTRA} -i ${IN}/gauge_states.ini.xml -o ${out} NPROCS ${np} WORKDIR ${RUNS}
    STDOUT "Factory Callback: Creating SimpleGaugeBC \nCreating SimpleGaugeBCParams with boundary: Boundary.size = 4\n"
           "GaugeBC Callback: Creating PeriodicGaugeBC \n" "Doing 4 measurements\n"
    NOT_STDERR ".")
  set_tests_properties(veltra_gauge_states_np${np} PROPERTIES FIXTURES_SETUP veltra_gauge_states_np${np})
  add_test(NAME veltra_gauge_states_output_np${np}
    COMMAND ${CHECK} ${out}
      --count ${OBS} 4
      --num ${OBS}[1]/Plaquette/w_plaq 1 1e-15
      --num ${OBS}[1]/Plaquette/t_plaq 1 1e-15
      --count "${OBS}[2]/PolyakovLoop/poly_loop/elem[re='1' and im='0']" 3
      --num ${OBS}[2]/PolyakovLoop/poly_loop/elem[4]/re -1 1e-15
      --num ${OBS}[2]/PolyakovLoop/poly_loop/elem[4]/im 0 1e-15
      --num ${OBS}[3]/PolyakovLoop/poly_loop/elem[4]/re 0 1e-14
      --num ${OBS}[3]/PolyakovLoop/poly_loop/elem[4]/im 1 1e-14
      --num ${OBS}[3]/PolyakovLoop/poly_loop/elem[1]/re 1 1e-14
      --num ${OBS}[4]/Plaquette/w_plaq 1 1e-14
      --num ${OBS}[4]/Plaquette/link 1 1e-14
    WORKING_DIRECTORY ${RUNS})
  set_tests_properties(veltra_gauge_states_output_np${np} PROPERTIES
    FIXTURES_REQUIRED veltra_gauge_states_np${np} LABELS run TIMEOUT 60)
endforeach()

veltra_add_run_test(veltra_gauge_state_without_bc
  COMMAND ${VELTRA} -i ${IN}/plaquette_stout_no_gaugebc.ini.xml -o err_state_bc.out.xml NPROCS 2
  EXIT 1 WORKDIR ${RUNS} STDERR "^Error: GaugeBC group not found\n")
