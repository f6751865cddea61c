# simdjson::simdjson for the arm64 cross build: the arm64 shared library from libsimdjson14:arm64
# and the header of the native libsimdjson-dev (the same file for every architecture).
if(NOT TARGET simdjson::simdjson)
  find_library(ZV_SIMDJSON_ARM64 NAMES simdjson libsimdjson.so.14
    PATHS /usr/lib/aarch64-linux-gnu NO_DEFAULT_PATH REQUIRED)
  find_path(ZV_SIMDJSON_INCLUDE simdjson.h PATHS /usr/include NO_DEFAULT_PATH REQUIRED)
  add_library(simdjson::simdjson SHARED IMPORTED)
  set_target_properties(simdjson::simdjson PROPERTIES
    IMPORTED_LOCATION ${ZV_SIMDJSON_ARM64}
    INTERFACE_INCLUDE_DIRECTORIES ${ZV_SIMDJSON_INCLUDE})
endif()
set(simdjson_FOUND TRUE)
