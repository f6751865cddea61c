# The JNI headers of the JDK whose javac is on the PATH (only the headers: the game never links
# the JVM; it is loaded by one).
if(ANDROID)
  set(ZV_JNI_INCLUDE_DIRS)  # the NDK's sysroot has jni.h on the compiler's own path
  return()
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
get_filename_component(zv_javac_real ${Java_JAVAC_EXECUTABLE} REALPATH)
get_filename_component(zv_jdk_home ${zv_javac_real} DIRECTORY)
get_filename_component(zv_jdk_home ${zv_jdk_home} DIRECTORY)
find_path(ZV_JNI_INCLUDE_DIR jni.h HINTS ${zv_jdk_home}/include $ENV{JAVA_HOME}/include REQUIRED)
find_path(ZV_JNI_MD_INCLUDE_DIR jni_md.h HINTS ${ZV_JNI_INCLUDE_DIR}/linux REQUIRED)
set(ZV_JNI_INCLUDE_DIRS ${ZV_JNI_INCLUDE_DIR} ${ZV_JNI_MD_INCLUDE_DIR})
