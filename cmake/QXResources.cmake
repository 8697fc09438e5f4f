# qx_add_resources(<target> <script>...)
# Compiles the resource scripts with qxrc at build time into one resource table, a generated
# C++ source added to the target (an executable or a shared library), which exports it under
# the symbol the platform looks up. Editing a script, or a file it names, rebuilds it. All the
# scripts of a target go into one call.
function(qx_add_resources target)
  if(NOT ARGN)
    message(FATAL_ERROR "qx_add_resources(${target}): no script given")
  endif()
  get_target_property(done ${target} QX_RESOURCES)
  if(done)
    message(FATAL_ERROR "qx_add_resources(${target}): give all scripts of a target in one call")
  endif()
  set_target_properties(${target} PROPERTIES QX_RESOURCES ON)
  # In this tree the compiler is built first; an installed package brings it along.
  if(TARGET qxrc)
    set(compiler qxrc)
  elseif(TARGET QX::qxrc)
    set(compiler QX::qxrc)
  else()
    message(FATAL_ERROR "qx_add_resources: the resource compiler qxrc is not available")
  endif()
  set(scripts)
  foreach(s IN LISTS ARGN)
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND scripts ${abs})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${compiler} --cpp ${out} --depfile ${out}.d ${scripts}
    DEPENDS ${compiler} ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  # Every module exports its table under the same name, so a program with a table of its own
  # that loads the library's holds it twice: the table is data only, left out of the address
  # checks, whose one-definition check would otherwise refuse the program.
  set_source_files_properties(${out} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "-fno-sanitize=address")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # Module 0: the executable's own table must be visible to the platform's lookup.
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=PmModuleResources")
  endif()
endfunction()
