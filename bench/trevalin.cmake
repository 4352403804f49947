# bench_trevalin: WapBuildWml on generated sites of 8,000 and 20,000 nodes,
# beside reading and parsing the same site texts.
add_executable(bench_trevalin ${CMAKE_CURRENT_LIST_DIR}/trevalin_bench.cpp)
target_link_libraries(bench_trevalin PRIVATE trevalin trevalin_impl benchmark::benchmark Qt6::Core)
set_target_properties(bench_trevalin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
