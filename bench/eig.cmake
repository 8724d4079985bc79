# The Kalkreuter-Simma eigensolver for the 8 lowest eigenpairs of a Wilson
# M^dag M on 8^4, on 1 and on 4 processes (mpiexec -n 4 build/bench/bench_eig).
if(TARGET veltra_lib)
  add_executable(bench_eig ${CMAKE_CURRENT_LIST_DIR}/bench_eig.cc)
  target_link_libraries(bench_eig PRIVATE veltra_lib benchmark::benchmark)
endif()
