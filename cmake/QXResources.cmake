# qx_add_resources(<target> <script>...)
# Compiles the resource scripts with qxrc at build time into one resource table, a generated
# C++ source added to the target (an executable or a shared library), which exports it under
# the symbol the platform looks up. Editing a script, or a file it names, rebuilds it.
function(qx_add_resources target)
  if(NOT ARGN)
    message(FATAL_ERROR "qx_add_resources(${target}): no script given")
  endif()
  set(scripts)
  foreach(s IN LISTS ARGN)
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND scripts ${abs})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND qxrc --cpp ${out} --depfile ${out}.d ${scripts}
    DEPENDS qxrc ${scripts}
    DEPFILE ${out}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # Module 0: the executable's own table must be visible to the platform's lookup.
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=PmModuleResources")
  endif()
endfunction()
