# Site text writer and reader on generated sites of 20,000 and 50,000 nodes,
# and on sites nested as deep as they are large.
add_executable(bench_sitetext ${CMAKE_CURRENT_LIST_DIR}/sitetext_bench.cpp)
target_link_libraries(bench_sitetext PRIVATE sitecore benchmark::benchmark)
set_target_properties(bench_sitetext PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
