# Sources listed before they are written are skipped with a warning while developing, so one
# folder in progress does not stop everyone's build. Under CI a missing source is an error.

# zv_existing_sources(OUT file...): the files of the list that exist (or are generated in the build).
function(zv_existing_sources out)
  set(sources)
  foreach(source ${ARGN})
    if(IS_ABSOLUTE ${source})
      set(path ${source})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    string(FIND "${path}" "${PROJECT_BINARY_DIR}" in_build)
    if(EXISTS ${path} OR in_build EQUAL 0)
      list(APPEND sources ${source})
    elseif(DEFINED ENV{CI})
      message(FATAL_ERROR "missing source ${source}")
    else()
      message(WARNING "missing source ${source}, skipped")
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# zv_target_sources(TARGET file...): target_sources(TARGET PRIVATE file...) over the existing ones.
function(zv_target_sources target)
  zv_existing_sources(sources ${ARGN})
  target_sources(${target} PRIVATE ${sources})
endfunction()
