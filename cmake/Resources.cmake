# The generated pictures: resgen draws every row of resources/images.manifest into
# ${KVR_RESOURCE_DIR}; the code looks there first (see pf::Resources).
set(KVR_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
add_executable(resgen ${CMAKE_SOURCE_DIR}/scripts/resgen/resgen.cpp)
# The generator is a build tool: no sanitizers, so it stays quick.
target_compile_options(resgen PRIVATE -fno-sanitize=all -O2)
target_link_options(resgen PRIVATE -fno-sanitize=all)
target_link_libraries(resgen PRIVATE kvr::pango kvr::cairo kvr::png)
add_custom_command(
  OUTPUT ${KVR_RESOURCE_DIR}/.generated
  COMMAND resgen ${CMAKE_SOURCE_DIR}/resources/images.manifest ${CMAKE_SOURCE_DIR}/resources/faces.txt ${KVR_RESOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KVR_RESOURCE_DIR}/.generated
  DEPENDS resgen ${CMAKE_SOURCE_DIR}/resources/images.manifest ${CMAKE_SOURCE_DIR}/resources/faces.txt
  COMMENT "Generating pictures"
  VERBATIM)
add_custom_target(resources ALL DEPENDS ${KVR_RESOURCE_DIR}/.generated)
