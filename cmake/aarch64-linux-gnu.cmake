# Cross build for 64-bit ARM with Debian's cross compiler and the arm64 multiarch packages
# (tools/bootstrap --arm64). Headers are shared with the native packages in /usr/include; the
# arm64 libraries live in /usr/lib/aarch64-linux-gnu, where the cross compiler looks by itself.
# Programs built here (tests, the runner) run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The .pc files of the arm64 packages, not the build machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Libraries and packages of the target only; programs (javac, python) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# simdjson's arm64 -dev package conflicts with the native one: its target from the arm64 library.
list(PREPEND CMAKE_PREFIX_PATH ${CMAKE_CURRENT_LIST_DIR}/arm64)

find_program(ZV_QEMU_AARCH64 qemu-aarch64 REQUIRED)
# The arm64 loader and libraries are installed as multiarch packages, so no -L prefix is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZV_QEMU_AARCH64})
