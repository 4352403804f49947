# Sorvane: bet generation against the text-comparing form, and the whole
# generation command against filling the bet list alone.
add_executable(bench_sorvane ${CMAKE_CURRENT_LIST_DIR}/sorvane_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/qt_bench_main.cpp)
target_include_directories(bench_sorvane PRIVATE ${CMAKE_SOURCE_DIR}/sorvane/tests)
target_link_libraries(bench_sorvane PRIVATE sorvane_lib sorvane_logika benchmark::benchmark)
set_target_properties(bench_sorvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
