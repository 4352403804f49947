# Sorvane: opening results files of 20,000, 200,000 and 400,000 draws, the
# time per draw (linear) and the peak memory against the file's size.
add_executable(bench_sorvane_otwarcie ${CMAKE_CURRENT_LIST_DIR}/sorvane_otwarcie.cpp)
target_link_libraries(bench_sorvane_otwarcie PRIVATE sorvane_logika)
set_target_properties(bench_sorvane_otwarcie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
