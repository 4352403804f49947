# Varnelo's site tree: what saving, opening and clearing cost on deep and on
# flat sites of 20,000 and 50,000 nodes.
add_executable(bench_varnelo ${CMAKE_CURRENT_LIST_DIR}/varnelo_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/qt_bench_main.cpp)
target_link_libraries(bench_varnelo PRIVATE varnelo_app benchmark::benchmark)
set_target_properties(bench_varnelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
