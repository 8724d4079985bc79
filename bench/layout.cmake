# Lattice layout: creation of a 32^3 x 64 layout, set construction, site maps.
add_executable(bench_layout ${CMAKE_CURRENT_LIST_DIR}/bench_layout.cc)
target_link_libraries(bench_layout PRIVATE zam benchmark::benchmark)
