# Writes the list of the return types' facts functions from their descriptor files: each
# descriptor file defines `TFormFacts <Name>Facts()` at the start of a line. Run by the build
# with SOURCES (the descriptor files) and OUTPUT; the file is rewritten only when the list
# changes, so an edit inside a descriptor recompiles nothing else.
set(declarations "")
set(entries "")
list(SORT SOURCES)
foreach(source IN LISTS SOURCES)
    file(STRINGS "${source}" lines REGEX "^TFormFacts [A-Za-z0-9_]+Facts\\(\\)$")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^TFormFacts ([A-Za-z0-9_]+)\\(\\)$" "\\1" name "${line}")
        string(APPEND declarations "TFormFacts ${name}();\n")
        string(APPEND entries "    &${name},\n")
    endforeach()
endforeach()
set(text "// Written by the build from the descriptor files (src/forms/FormFactsList.cmake).
#pragma once

#include \"forms/FormDescriptor.h\"

${declarations}
// Every return type's facts, in the order of the descriptor files' names.
inline TFormFacts (*const RegisteredFormFacts[])() = {
${entries}};
")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY)
