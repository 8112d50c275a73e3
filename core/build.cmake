# The built-in content: every content/*.txt table is compiled into the
# program as text, and read into the content tables at start-up.
file(GLOB SOV3_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.txt)
set(SOV3_CONTENT_CPP ${CMAKE_BINARY_DIR}/gen/builtincontent.cpp)
add_custom_command(
  OUTPUT ${SOV3_CONTENT_CPP}
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_SOURCE_DIR}/content -DOUT=${SOV3_CONTENT_CPP}
          -P ${CMAKE_SOURCE_DIR}/core/content/embedcontent.cmake
  DEPENDS ${SOV3_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/core/content/embedcontent.cmake
  COMMENT "Embedding the built-in content"
  VERBATIM)
target_sources(sov3game PRIVATE ${SOV3_CONTENT_CPP})
