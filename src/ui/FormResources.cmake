# Window resources: the .form files of a folder become text constants of its library,
# tl_formres_<file name> (see ui/FormResources.h).
set(TL_FORM_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" forms "${FORMS}")
  set(text "// Generated from the window resources; do not edit.\n")
  foreach(f IN LISTS forms)
    get_filename_component(base ${f} NAME_WE)
    file(READ ${f} content)
    string(APPEND text "extern const char tl_formres_${base}[];\nconst char tl_formres_${base}[] = R\"tlform(${content})tlform\";\n")
  endforeach()
  file(WRITE ${OUT}.tmp "${text}")
  file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
  return()
endif()

function(tl_form_resources target)
  file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.form)
  if(NOT forms)
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_form_resources.cpp)
  string(REPLACE ";" "|" joined "${forms}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFORMS=${joined} -P ${TL_FORM_RESOURCES_SCRIPT}
    DEPENDS ${forms} ${TL_FORM_RESOURCES_SCRIPT}
    COMMENT "Window resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
