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
