# add_win_module(<target> FILE <DOS file name> [DEST <image folder>...] [RC <script>]
#                SOURCES <src>... [LIBS <lib>...])
#
# Builds a program or library module: a shared object named like a DOS file (VARNOCK.EXE,
# BWCC.DLL) that links against the platform library and carries its resources compiled in.
# Each DEST is a folder of the default machine image (drive_c/VARNOCK, disk) that gets a copy.
# Every module joins the build's list of modules (add_module_manifest), the only ones that a
# session of this build loads.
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
  # The copies are files of their own, made again whenever they are missing (a build without
  # the tests removes the test programs' copies from the image).
  set(copies)
  foreach(dest ${M_DEST})
    set(copy ${VARNOCK_IMAGE_DIR}/${dest}/${M_FILE})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNOCK_IMAGE_DIR}/${dest}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${copy}
      DEPENDS ${target})
    list(APPEND copies ${copy})
  endforeach()
  if(copies)
    add_custom_target(${target}_in_image ALL DEPENDS ${copies})
    add_dependencies(${target}_in_image machine_image)
  endif()
  add_dependencies(${target} machine_image)
  set_property(GLOBAL APPEND PROPERTY VARNOCK_WIN_MODULES ${target})
endfunction()

# add_module_manifest(): after every add_win_module, writes bin/modules.sha256 beside win: the
# SHA-256 of every module of the build and its file name, a line each as sha256sum writes them.
function(add_module_manifest)
  get_property(modules GLOBAL PROPERTY VARNOCK_WIN_MODULES)
  set(files "")
  foreach(module ${modules})
    string(APPEND files "$<TARGET_FILE:${module}>\n")
  endforeach()
  set(file_list ${CMAKE_BINARY_DIR}/module_files.txt)
  file(GENERATE OUTPUT ${file_list} CONTENT "${files}")
  set(manifest ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/modules.sha256)
  add_custom_command(OUTPUT ${manifest}
    COMMAND ${CMAKE_COMMAND} -DLIST=${file_list} -DOUTPUT=${manifest}
            -P ${CMAKE_SOURCE_DIR}/cmake/WriteModuleManifest.cmake
    DEPENDS ${modules} ${file_list} ${CMAKE_SOURCE_DIR}/cmake/WriteModuleManifest.cmake
    COMMENT "Listing the modules of the build in modules.sha256")
  add_custom_target(module_manifest ALL DEPENDS ${manifest})
endfunction()
