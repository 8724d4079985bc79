# Shift maps.
veltra_add_gtest(test_zam_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_map.cc
  LIBS zam NPROCS 1 2 4 16)
# A machine grid that splits every direction.
add_test(NAME test_zam_map_np16_grid2222
         COMMAND ${VELTRA_MPIEXEC} -n 16 $<TARGET_FILE:test_zam_map> -geom 2 2 2 2)
set_tests_properties(test_zam_map_np16_grid2222 PROPERTIES LABELS "mpi" PROCESSORS 16 TIMEOUT 300)
