# Runs that start from the disordered and the weak-field configuration, on
# 1, 2 and 4 processes: the start's own line, its file and record XML, and
# the plaquette and link of the field, which the generator makes the same
# on any node layout (each compared with the one-process value to 1e-13
# relative; the field itself is compared bit for bit by gauge_probe).
# xml_check_probe is made by veltra.cmake of this folder (it is found when the
# tests are generated, so the order of the fragments does not matter).
if(NOT TARGET veltra)
  return()
endif()

set(VELTRA $<TARGET_FILE:veltra>)
set(IN ${CMAKE_CURRENT_LIST_DIR}/inputs)
set(RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs)
set(CHECK $<TARGET_FILE:xml_check_probe>)
file(MAKE_DIRECTORY ${RUNS})

# Per start: its line on the standard output, and the one-process w_plaq
# and link with tolerances of 1e-13 of the value.
set(START_disordered_LINE "Starting up disordered \\(random/hot\\) config")
set(START_disordered_PLAQ -0.00138224469560034 1.4e-16)
set(START_disordered_LINK 0.130755260671577 1.4e-14)
set(START_weak_field_LINE "Starting up a weak field config")
set(START_weak_field_PLAQ 0.994707653808568 1e-13)
set(START_weak_field_LINK 0.379237226015972 3.8e-14)

foreach(start disordered weak_field)
  string(TOUPPER ${start} cfg_type)
  foreach(np 1 2 4)
    set(out start_${start}_np${np}.out.xml)
    veltra_add_run_test(veltra_start_${start}_np${np}
      COMMAND ${VELTRA} -i ${IN}/start_${start}.xml -o ${out} NPROCS ${np} WORKDIR ${RUNS}
      STDOUT "Attempt to read gauge field\n${START_${start}_LINE}\nGauge field successfully read"
             "Doing 1 measurements\n$"
      NOT_STDERR ".")
    set_tests_properties(veltra_start_${start}_np${np} PROPERTIES
      FIXTURES_SETUP veltra_start_${start}_np${np})
    list(GET START_${start}_PLAQ 0 plaq)
    list(GET START_${start}_PLAQ 1 plaq_tol)
    list(GET START_${start}_LINK 0 link)
    list(GET START_${start}_LINK 1 link_tol)
    add_test(NAME veltra_start_${start}_output_np${np}
      COMMAND ${CHECK} ${out}
        --eq /veltra/Input/veltra/Cfg/cfg_type ${cfg_type}
        --eq /veltra/Config_info/file_xml/gauge/id 0
        --count "/veltra/Config_info/gauge_xml/*" 1
        --count /veltra/Config_info/gauge_xml/${start} 1
        --num /veltra/Observables/w_plaq ${plaq} ${plaq_tol}
        --num /veltra/Observables/link ${link} ${link_tol}
        --num /veltra/InlineObservables/elem/Plaquette/w_plaq ${plaq} ${plaq_tol}
      WORKING_DIRECTORY ${RUNS})
    set_tests_properties(veltra_start_${start}_output_np${np} PROPERTIES
      FIXTURES_REQUIRED veltra_start_${start}_np${np} LABELS run TIMEOUT 60)
  endforeach()
endforeach()
