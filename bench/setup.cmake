# Benchmarks of the clock setup screens (included from bench/CMakeLists.txt).
find_package(benchmark REQUIRED)
add_executable(bench_setup_pc_time ${CMAKE_CURRENT_LIST_DIR}/setup_pc_time.cpp ${CMAKE_CURRENT_LIST_DIR}/qt_bench_main.cpp)
target_link_libraries(bench_setup_pc_time PRIVATE pellix_core benchmark::benchmark)
