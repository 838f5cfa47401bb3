# ASan and UBSan for everything built here, the CPU platform and its kernels included.
if(ORVA_SANITIZE)
    set(orva_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${orva_sanitizers}>")
    add_link_options(${orva_sanitizers})
endif()
