# Pictures built into the program: the PNG files of a folder's resources/ become named picture
# resources (the file name without its ending), registered by the function
# tl_picture_resources_<target>() that the library calls before it loads one
# (see RegisterPictureResource in Graphics.h).
set(TL_PICTURE_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" pictures "${PICTURES}")
  set(text "// Generated from the picture resources; do not edit.\n#include <cstddef>\n#include <string>\n")
  string(APPEND text "void RegisterPictureResource(const std::string &name, const unsigned char *data, std::size_t size);\n")
  set(calls "")
  set(i 0)
  foreach(f IN LISTS pictures)
    get_filename_component(name ${f} NAME_WE)
    file(READ ${f} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "static const unsigned char picture${i}[] = {${bytes}};\n")
    string(APPEND calls "  RegisterPictureResource(\"${name}\", picture${i}, sizeof picture${i});\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND text "void tl_picture_resources_${TARGET}() {\n${calls}}\n")
  file(WRITE ${OUT}.tmp "${text}")
  file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
  return()
endif()

function(tl_picture_resources target)
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/*.png)
  if(NOT pictures)
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_picture_resources.cpp)
  string(REPLACE ";" "|" joined "${pictures}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DTARGET=${target} -DPICTURES=${joined} -P ${TL_PICTURE_RESOURCES_SCRIPT}
    DEPENDS ${pictures} ${TL_PICTURE_RESOURCES_SCRIPT}
    COMMENT "Picture resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
