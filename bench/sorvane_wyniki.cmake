# Sorvane's results table: reading a results file, the combination search and
# the last occurrences, against the form that tests every number against
# every line as text.
add_executable(bench_sorvane_wyniki ${CMAKE_CURRENT_LIST_DIR}/sorvane_wyniki.cpp)
target_include_directories(bench_sorvane_wyniki PRIVATE ${CMAKE_SOURCE_DIR}/sorvane/tests)
target_link_libraries(bench_sorvane_wyniki PRIVATE sorvane_logika benchmark::benchmark)
set_target_properties(bench_sorvane_wyniki PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
