# Writes a header that holds each stored JPEG picture as a byte array:
# cmake -DOUTPUT=<header> -DPICTURES=<folder> -P EmbedPictures.cmake
set(text "#pragma once\n// Generated from the JPEG files in pultrix/shell/pictures.\n\n")
foreach(n 1 2 3)
    file(READ ${PICTURES}/logo${n}.jpg hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "inline constexpr unsigned char kLogo${n}Jpeg[] = {${bytes}};\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
