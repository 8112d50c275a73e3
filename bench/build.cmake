# Micro-benchmarks: one program per bench/*_bench.cpp, linked with the whole
# game like the test binaries. They are not tests and are not run by ctest;
# run them by hand, e.g. build/cleargame_bench. The other sources of bench/
# (the worlds the benchmarks share) are linked into every one of them.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
  file(GLOB bench_helpers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  list(REMOVE_ITEM bench_helpers ${bench_sources})
  foreach(src ${bench_sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src} ${bench_helpers} $<TARGET_OBJECTS:sov3game>)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${SDL_INCLUDE_DIR})
    target_link_libraries(${name} PRIVATE ${GAME_LIBS} benchmark::benchmark benchmark::benchmark_main)
    # A window's start-up (the frame harness) loads the font of the data.
    target_compile_definitions(${name} PRIVATE SOV3_DATA_DIR="${SOV3_DATA_DIR}")
    add_dependencies(${name} gfxdata)
  endforeach()
else()
  message(STATUS "Google Benchmark not found: no benchmarks are built")
endif()

# The compression benchmark codes the network tests' turn file.
if(TARGET lzh_bench)
  target_sources(lzh_bench PRIVATE ${CMAKE_SOURCE_DIR}/net/tests/corpus.cpp)
endif()

# The random map and new game benchmarks decorate their maps with the
# sprites the build drew.
foreach(b randmap_bench newgame_bench)
  if(TARGET ${b})
    target_compile_definitions(${b} PRIVATE SOV3_DATA_DIR="${SOV3_DATA_DIR}")
    add_dependencies(${b} gfxdata)
  endif()
endforeach()

# The computer players' hosted turn fights its battles on the battle maps
# the build generated.
if(TARGET ai_bench)
  target_compile_definitions(ai_bench PRIVATE SOV3_DATA_DIR="${SOV3_DATA_DIR}")
  add_dependencies(ai_bench battledata)
endif()

# The battle benchmarks fight on the battle maps the build made.
foreach(b battle_bench battleview_bench)
  if(TARGET ${b})
    target_compile_definitions(${b} PRIVATE SOV3_DATA_DIR="${SOV3_DATA_DIR}")
    add_dependencies(${b} battledata)
  endif()
endforeach()

# The layout benchmark lays boxes out in the font and borders the build made.
if(TARGET layout_bench)
  target_compile_definitions(layout_bench PRIVATE SOV3_DATA_DIR="${SOV3_DATA_DIR}")
  add_dependencies(layout_bench gfxdata)
endif()
