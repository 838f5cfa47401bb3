# orva_host_lapack: the host LAPACK and BLAS on which the drivers factor their panels. The CPU
# platform computes with the OpenMP build of OpenBLAS, and its LAPACK serves too, so that one
# thread pool does all the host's work; the `cuda` build takes any LAPACK that CMake finds.
add_library(orva_host_lapack INTERFACE)
if(ORVA_PLATFORM STREQUAL "cpu")
    target_link_libraries(orva_host_lapack INTERFACE orva_openblas)
else()
    find_package(LAPACK REQUIRED)
    target_link_libraries(orva_host_lapack INTERFACE LAPACK::LAPACK)
endif()
