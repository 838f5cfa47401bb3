# What `cmake --install` lays out: the versioned shared libraries, orva.h with the companion's
# orva_core.h, a CMake package (find_package(orva), target orva::lapack) and a pkg-config file.
# A CPU-platform build also installs the platform's runtime and its headers, in a folder of
# their own, so that a program that allocates device arrays for the device forms builds the
# same way on either platform.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(orva_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/orva)
set_target_properties(orva_lapack orva_core PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS orva_lapack orva_core EXPORT orvaTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/orva.h platform/companion/include/orva_core.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(orva_pc_libs "-lorva_lapack -lorva_core")
if(ORVA_PLATFORM STREQUAL "cpu")
    set(orva_runtime_dir ${CMAKE_INSTALL_INCLUDEDIR}/orva/cpu)
    install(TARGETS orva_cpu EXPORT orvaTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(FILES
        platform/cpu/include/cuda_runtime.h platform/cpu/include/cuda_runtime_api.h
        platform/cpu/include/host_defines.h platform/cpu/include/vector_types.h
        DESTINATION ${orva_runtime_dir})
    # The platform's headers are the interface of orva_cpu only where it is installed.
    set_property(TARGET orva_cpu APPEND PROPERTY
        INTERFACE_INCLUDE_DIRECTORIES $<INSTALL_INTERFACE:${orva_runtime_dir}>)
    set(orva_pc_cflags "-I\${includedir}/orva/cpu")
    set(orva_pc_libs "${orva_pc_libs} -lorva_cpu")
else()
    # The CUDA runtime lies outside the prefix: the file names it where CMake found it, as the
    # package does through CUDA::cudart.
    list(TRANSFORM CUDAToolkit_INCLUDE_DIRS PREPEND "-I" OUTPUT_VARIABLE orva_cuda_includes)
    list(JOIN orva_cuda_includes " " orva_pc_cflags)
    set(orva_pc_libs "${orva_pc_libs} -L${CUDAToolkit_LIBRARY_DIR} -lcudart")
endif()

install(EXPORT orvaTargets NAMESPACE orva_installed:: DESTINATION ${orva_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvaConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/orvaConfig.cmake INSTALL_DESTINATION ${orva_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/orvaConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvaConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/orvaConfigVersion.cmake DESTINATION ${orva_cmake_dir})

# The prefix is found from the file's own place, so that any --prefix at install time holds.
file(RELATIVE_PATH orva_pc_up ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/orva.pc.in ${CMAKE_CURRENT_BINARY_DIR}/orva.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orva.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
