# Bandwidth of the LatticeFermion fast paths against a plain triad.
add_executable(bench_fastpaths ${CMAKE_CURRENT_LIST_DIR}/bench_fastpaths.cc)
target_link_libraries(bench_fastpaths PRIVATE zam benchmark::benchmark)
