# The Klein-Gordon operator of gaussian smearing as one stencil pass against
# its whole-lattice form, fermions and propagators on 12^4, and gaussian
# smearing, on 1 and on several processes (mpiexec -n 4 build/bench/bench_smear).
if(TARGET veltra_lib)
  add_executable(bench_smear ${CMAKE_CURRENT_LIST_DIR}/bench_smear.cc)
  target_link_libraries(bench_smear PRIVATE veltra_lib benchmark::benchmark)
endif()
