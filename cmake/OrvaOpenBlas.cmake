# The OpenMP build of OpenBLAS, found by its path and bound by run path: Debian prefers the
# pthread build when both are installed, and the two thread pools fight each other.
set(ORVA_OPENBLAS_DIR /usr/lib/x86_64-linux-gnu/openblas-openmp CACHE PATH
    "Folder of the OpenMP build of OpenBLAS")
find_library(ORVA_OPENBLAS_LIBRARY NAMES openblas PATHS ${ORVA_OPENBLAS_DIR} NO_DEFAULT_PATH
    REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS C CXX)
add_library(orva_openblas INTERFACE)
target_link_libraries(orva_openblas INTERFACE ${ORVA_OPENBLAS_LIBRARY} OpenMP::OpenMP_CXX)
target_include_directories(orva_openblas INTERFACE
    /usr/include/x86_64-linux-gnu/openblas-openmp)
target_link_options(orva_openblas INTERFACE "LINKER:-rpath,${ORVA_OPENBLAS_DIR}")
