# Shared by the project's scripts: the Debian packages the project needs, and the CUDA toolkit.

orva_packages=(
    cmake ninja-build g++ pkg-config clang-format clang-tidy
    libboost-thread-dev libopenblas-openmp-dev
    libgtest-dev libgmock-dev libbenchmark-dev libblas-test liblapack-test
)

# Installs the packages that are missing, with sudo unless root.
orva_install_packages() {
    local missing=() p
    for p in "${orva_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# The CUDA toolkit's usual place is not always on PATH.
if [ -d /usr/local/cuda/bin ] && ! command -v nvcc >/dev/null 2>&1; then
    export PATH="/usr/local/cuda/bin:${PATH}"
fi

orva_have_nvcc() { command -v nvcc >/dev/null 2>&1; }
