# Start-up to the first shown window: Sorvane and Varnelo, each built again
# from its own main with a probe that ends the process at the first paint,
# against a bare Qt window built the same way (and the same window showing one
# line of text). bench_start runs them in turn.
add_executable(bench_start_bare ${CMAKE_CURRENT_LIST_DIR}/start_bare.cpp ${CMAKE_CURRENT_LIST_DIR}/start_probe.cpp)
target_link_libraries(bench_start_bare PRIVATE Qt6::Widgets)
add_executable(bench_start_bare_text ${CMAKE_CURRENT_LIST_DIR}/start_bare.cpp ${CMAKE_CURRENT_LIST_DIR}/start_probe.cpp)
target_compile_definitions(bench_start_bare_text PRIVATE BARE_WITH_TEXT)
target_link_libraries(bench_start_bare_text PRIVATE Qt6::Widgets)
add_executable(bench_start_sorvane $<TARGET_OBJECTS:sorvane_start> ${CMAKE_CURRENT_LIST_DIR}/start_probe.cpp)
target_link_libraries(bench_start_sorvane PRIVATE sorvane_lib sorvane_logika)
add_executable(bench_start_varnelo $<TARGET_OBJECTS:varnelo_start> ${CMAKE_CURRENT_LIST_DIR}/start_probe.cpp)
target_link_libraries(bench_start_varnelo PRIVATE varnelo_program)
foreach(t bench_start_bare bench_start_bare_text bench_start_sorvane bench_start_varnelo)
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/start)
endforeach()
add_executable(bench_start ${CMAKE_CURRENT_LIST_DIR}/start_bench.cpp)
target_link_libraries(bench_start PRIVATE Qt6::Core)
add_dependencies(bench_start bench_start_bare bench_start_bare_text bench_start_sorvane bench_start_varnelo)
set_target_properties(bench_start PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
