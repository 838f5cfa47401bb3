# Warnings are errors in every target of this project; orva_warnings carries them.
add_library(orva_warnings INTERFACE)
target_compile_options(orva_warnings INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror>)
