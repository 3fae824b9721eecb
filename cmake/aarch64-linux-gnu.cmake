# Cross-compiles the Linux programs for arm64 with Debian's
# g++-aarch64-linux-gnu, against the arm64 SDL 2, OpenGL and GLU of
# Debian's multiarch (libsdl2-dev:arm64, libglu1-mesa-dev:arm64). The tests
# run what it builds under qemu's user-mode emulation.
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

find_program(CMAKE_C_COMPILER NAMES aarch64-linux-gnu-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES aarch64-linux-gnu-g++ REQUIRED)

# Multiarch keeps the arm64 libraries beside the machine's own, under
# lib/aarch64-linux-gnu, and the headers shared: the machine's root is the
# sysroot, and CMAKE_LIBRARY_ARCHITECTURE picks the arm64 folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
