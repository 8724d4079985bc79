# The expression forms of the physics code: fermion, propagator, diquark,
# real/complex/boolean, one-value, reduction and colour forms, each checked
# site by site against references in the orders the forms fix. A 4^4
# lattice, on one and on four processes.
foreach(t fermion propagator diquark real complex onevalue reduction colour)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/test_forms_${t}.cc)
    veltra_add_gtest(test_forms_${t}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_forms_${t}.cc
      LIBS zam MAIN zam NPROCS 1 4)
  endif()
endforeach()

# Fatal paths of the reductions: a second array shorter than the first, and
# a global sum that fails.
add_executable(forms_probe ${CMAKE_CURRENT_LIST_DIR}/probes/forms_probe.cc)
target_link_libraries(forms_probe PRIVATE zam)
set(FP $<TARGET_FILE:forms_probe>)
veltra_add_run_test(forms_inner_product_arrays_ok COMMAND ${FP} ok NPROCS 2
  STDOUT "reductions ok 0\n")
veltra_add_run_test(forms_inner_product_short_array COMMAND ${FP} short NPROCS 2 EXIT 1
  STDERR "fatal error: +innerProductReal: second array has 1 fields, the first 2\n"
  NOT_STDOUT "reductions ok")
veltra_add_run_test(forms_failed_global_sum COMMAND ${FP} badsum NPROCS 1 EXIT 1
  STDERR "fatal error: +global sum of -1 doubles failed"
  NOT_STDOUT "reductions ok")
