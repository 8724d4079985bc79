# The random-number generator.
veltra_add_gtest(test_zam_random SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_zam_random.cc
  LIBS zam NPROCS 1 2 4 16)
add_test(NAME test_zam_random_np16_grid2222
         COMMAND ${VELTRA_MPIEXEC} -n 16 $<TARGET_FILE:test_zam_random> -geom 2 2 2 2)
set_tests_properties(test_zam_random_np16_grid2222 PROPERTIES LABELS "mpi" PROCESSORS 16 TIMEOUT 300)

add_executable(rng_probe ${CMAKE_CURRENT_LIST_DIR}/probes/rng_probe.cc)
target_link_libraries(rng_probe PRIVATE zam)
veltra_add_run_test(rng_seed_in_range COMMAND $<TARGET_FILE:rng_probe> 4095 4095 4095 2047 NPROCS 2
  STDOUT "Finished init of RNG")
veltra_add_run_test(rng_seed_limb_too_wide COMMAND $<TARGET_FILE:rng_probe> 1 4096 0 0 NPROCS 2 EXIT 1
  STDERR "RNG::setrn: seed limb 1 = 4096 is outside 0..4095")
veltra_add_run_test(rng_seed_top_limb_too_wide COMMAND $<TARGET_FILE:rng_probe> 1 0 0 2048 NPROCS 1 EXIT 1
  STDERR "RNG::setrn: seed limb 3 = 2048 is outside 0..2047")
veltra_add_run_test(rng_seed_negative COMMAND $<TARGET_FILE:rng_probe> -1 0 0 0 NPROCS 1 EXIT 1
  STDERR "RNG::setrn: seed limb 0 = -1 is outside 0..4095")
veltra_add_run_test(rng_seed_zero COMMAND $<TARGET_FILE:rng_probe> 0 0 0 0 NPROCS 1 EXIT 1
  STDERR "RNG::setrn: the seed 0 0 0 0 is not allowed")
