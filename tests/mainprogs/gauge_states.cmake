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

# A run from the classical Schroedinger-functional field on 4 4 4 8: its
# start line, its record XML, and its plaquettes (spatial 1, temporal from
# the boundary phases) before and through the non-perturbative SF state,
# which leaves that field as it is.
set(SF_T_PLAQ 0.990354729319518)
set(SF_W_PLAQ 0.995177364659759)
set(SF_LINK 0.965140124752738)
foreach(np 1 4)
  set(out start_classical_sf_np${np}.out.xml)
  veltra_add_run_test(veltra_start_classical_sf_np${np}
    COMMAND ${VELTRA} -i ${IN}/start_classical_sf.ini.xml -o ${out} NPROCS ${np} WORKDIR ${RUNS}
    STDOUT "Attempt to read gauge field\nStarting up a classical Schroedinger functional config\nGauge field successfully read"
           "Doing 1 measurements\n"
    NOT_STDERR ".")
  set_tests_properties(veltra_start_classical_sf_np${np} PROPERTIES
    FIXTURES_SETUP veltra_start_classical_sf_np${np})
  add_test(NAME veltra_start_classical_sf_output_np${np}
    COMMAND ${CHECK} ${out}
      --eq /veltra/Input/veltra/Cfg/cfg_type CLASSICAL_SF
      --eq /veltra/Config_info/file_xml/gauge/id 0
      --count "/veltra/Config_info/gauge_xml/*" 1
      --count "/veltra/Config_info/gauge_xml/SF_classical/*" 3
      --eq /veltra/Config_info/gauge_xml/SF_classical/SchrPhiMult 1
      --eq /veltra/Config_info/gauge_xml/SF_classical/decay_dir 3
      --eq /veltra/Config_info/gauge_xml/SF_classical/loop_extent 1
      --num /veltra/Observables/s_plaq 1 1e-15
      --num /veltra/Observables/t_plaq ${SF_T_PLAQ} 1e-14
      --num /veltra/Observables/w_plaq ${SF_W_PLAQ} 1e-14
      --num /veltra/Observables/link ${SF_LINK} 1e-14
      --num ${OBS}/Plaquette/t_plaq ${SF_T_PLAQ} 1e-14
      --num ${OBS}/Plaquette/link ${SF_LINK} 1e-14
    WORKING_DIRECTORY ${RUNS})
  set_tests_properties(veltra_start_classical_sf_output_np${np} PROPERTIES
    FIXTURES_REQUIRED veltra_start_classical_sf_np${np} LABELS run TIMEOUT 60)
endforeach()
