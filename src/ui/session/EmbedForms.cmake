# Window resources (*.form, the component-stream text form) are built into the program: each
# becomes the byte array TL_FORM_<file name> that the window's code reads.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ ${IN} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
  file(WRITE ${OUT}.tmp "// Generated from ${NAME}.form; do not edit.\nextern const char TL_FORM_${NAME}[];\nconst char TL_FORM_${NAME}[] = \"${hex}\";\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
  return()
endif()

set(TL_EMBED_FORMS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(tl_embed_forms target)
  file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.form)
  foreach(form ${forms})
    get_filename_component(name ${form} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.form.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${form} -DOUT=${out} -DNAME=${name} -P ${TL_EMBED_FORMS_SCRIPT}
      DEPENDS ${form} ${TL_EMBED_FORMS_SCRIPT}
      COMMENT "Embedding the window resource ${name}.form"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
