# Sorvane: triple counts and the simulation check against the forms that
# test every number of a line as text.
add_executable(bench_sorvane_stat ${CMAKE_CURRENT_LIST_DIR}/sorvane_stat.cpp)
target_link_libraries(bench_sorvane_stat PRIVATE sorvane_logika benchmark::benchmark)
set_target_properties(bench_sorvane_stat PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
