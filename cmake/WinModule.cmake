# add_win_module(<target> FILE <DOS file name> [DEST <image folder>...] [RC <script>]
#                SOURCES <src>... [LIBS <lib>...])
#
# Builds a program or library module: a shared object named like a DOS file (VARNOCK.EXE,
# BWCC.DLL) that links against the platform library and carries its resources compiled in.
# Each DEST is a folder of the default machine image (drive_c/VARNOCK, disk) that gets a copy.
function(add_win_module target)
  cmake_parse_arguments(M "" "FILE;RC" "DEST;SOURCES;LIBS" ${ARGN})
  set(sources ${M_SOURCES})
  if(M_RC)
    get_filename_component(rc_abs ${M_RC} ABSOLUTE)
    get_filename_component(rc_dir ${rc_abs} DIRECTORY)
    file(GLOB rc_inputs CONFIGURE_DEPENDS ${rc_dir}/*.ico ${rc_dir}/*.h)
    set(rc_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(OUTPUT ${rc_out}
      COMMAND rc ${rc_abs} -o ${rc_out}
      DEPENDS rc ${rc_abs} ${rc_inputs}
      COMMENT "Compiling resources ${M_RC}")
    list(APPEND sources ${rc_out})
  endif()
  add_library(${target} MODULE ${sources})
  target_link_libraries(${target} PRIVATE winplat ${M_LIBS})
  target_compile_options(${target} PRIVATE ${VARNOCK_WARNINGS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${M_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules
    CXX_VISIBILITY_PRESET hidden)
  foreach(dest ${M_DEST})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNOCK_IMAGE_DIR}/${dest}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${VARNOCK_IMAGE_DIR}/${dest}/${M_FILE})
  endforeach()
  add_dependencies(${target} machine_image)
endfunction()
