# Expression engine against hand-written site loops: a*chi + phi, u*chi,
# adj(u)*chi, u1*u2*adj(u3)*adj(u4), real(trace(u*v)) on 8^4 and 16^4.
add_executable(bench_expressions ${CMAKE_CURRENT_LIST_DIR}/bench_expressions.cc)
target_link_libraries(bench_expressions PRIVATE zam benchmark::benchmark)
