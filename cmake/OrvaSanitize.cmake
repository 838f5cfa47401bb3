# ASan and UBSan for everything built here, the CPU platform and its kernels included.
if(ORVA_SANITIZE)
    set(orva_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${orva_sanitizers}>")
    add_link_options(${orva_sanitizers})
endif()

# TSan, for the tests of threads that share the library. It cannot be combined with ASan.
option(ORVA_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(ORVA_SANITIZE_THREAD)
    if(ORVA_SANITIZE)
        message(FATAL_ERROR "ORVA_SANITIZE and ORVA_SANITIZE_THREAD exclude each other")
    endif()
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=thread;-fno-omit-frame-pointer>")
    add_link_options(-fsanitize=thread)
endif()
