# Image conversion speed: a 24-megapixel JPEG photograph converted to WBMP, side by
# side with libjpeg's own grayscale decoding of the file, ImageMagick and netpbm.
# Then the peak memory of converting it and a tiny GIF declaring a huge screen.
find_package(JPEG REQUIRED)
add_executable(bench_imageconv ${CMAKE_CURRENT_LIST_DIR}/imageconv_bench.cpp)
target_link_libraries(bench_imageconv PRIVATE sitecore JPEG::JPEG benchmark::benchmark)
set_target_properties(bench_imageconv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
