# Cross-building for 64-bit ARM Linux with Debian's toolchain (g++-aarch64-linux-gnu), linking the
# arm64 libraries installed beside the native ones (multiarch: /usr/lib/aarch64-linux-gnu), and
# running the programs under qemu-user with the cross toolchain's C library as their root. Both are
# installed by scripts/install-deps.sh --arm64; `make test-arm64` uses this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Libraries and package configurations from the arm64 multiarch directories, never the build
# machine's; headers that are the same on every processor (rapidxml, stb, jni.h) from /usr/include.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Tests, test discovery and the scripts' level tool run through the emulator, with the loader and
# the C and C++ libraries of the cross toolchain. The multiarch libraries bring a C library of
# their own (libc6:arm64, another build of glibc), which the host's loader cache points to: a
# program that mixes the two hangs in its first pthread_create, so the toolchain's come first.
find_program(VORDA_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORDA_QEMU_AARCH64} -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
