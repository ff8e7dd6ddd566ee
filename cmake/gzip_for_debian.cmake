# Debian wants manual pages and changelogs compressed at the highest level, without the name and
# time gzip would otherwise store, so the package is the same whenever it is built.
#   kelvo_gzip(TARGET SOURCE...)
# makes NAME.gz in this build directory for each SOURCE, with everything; the paths are left in
# ${TARGET}_FILES for the install rule.
function(kelvo_gzip target)
  set(compressed)
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${output}
      DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${compressed})
  set(${target}_FILES ${compressed} PARENT_SCOPE)
endfunction()
