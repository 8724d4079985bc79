# The meson, baryon and current contractions of one propagator pair on 8^4,
# on 1 and on several processes (mpiexec -n 4 build/bench/bench_hadron).
if(TARGET veltra_lib)
  add_executable(bench_hadron ${CMAKE_CURRENT_LIST_DIR}/bench_hadron.cc)
  target_link_libraries(bench_hadron PRIVATE veltra_lib benchmark::benchmark)
endif()
