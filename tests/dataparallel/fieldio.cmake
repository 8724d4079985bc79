# Whole-field and one-site transfer of lattice fields to and from the
# primary node's files, and routing between nodes.
veltra_add_gtest(test_zam_fieldio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_fieldio.cc
  LIBS zam NPROCS 1 2 4 MAIN zam)
# The same on a grid machine: the rows of the field are cut in direction 0
# (one row per node and run), clear-to-send is off and routes go hop by
# hop, the nodes between the two ends relaying the bytes.
add_test(NAME test_zam_fieldio_grid_np4
  COMMAND ${VELTRA_MPIEXEC} -n 4 $<TARGET_FILE:test_zam_fieldio> -kiv-geom 2 1 1 2)
set_tests_properties(test_zam_fieldio_grid_np4 PROPERTIES LABELS mpi PROCESSORS 4 TIMEOUT 300)
