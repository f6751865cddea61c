/*
 * Carries host calls to Java through the VM handle kept at load time. Each call resolves the
 * thread's environment, class, method and arguments into a Lookup, makes the call, and lets the
 * Lookup's destructor release the references. Nothing is cached between calls.
 */
#include "bridge/JniHostChannel.hpp"

#include <jni.h>

#include <memory>

#include "bridge/AndroidStart.hpp"

namespace {
JavaVM* g_vm = nullptr;

// A JNIEnv belongs to one thread, so it is fetched anew for each call. A thread not attached to
// the VM gets null, and its call ends as "not found".
JNIEnv* currentEnv() {
    if (!g_vm) return nullptr;
    void* env = nullptr;
    if (g_vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// The resolved method of one call, with the local references it made.
struct Lookup {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    std::vector<jvalue> args;
    std::vector<jobject> locals;

    // Runs on the early returns too, so a lookup that fails halfway still releases what it had
    // made.
    ~Lookup() {
        if (!env) return;
        for (jobject local : locals) env->DeleteLocalRef(local);
        if (cls) env->DeleteLocalRef(cls);
    }
};

bool lookUp(const HostCall& call, Lookup& out) {
    out.env = currentEnv();
    if (!out.env) return false;
    JNIEnv* env = out.env;
    out.cls = env->FindClass(call.classPath.c_str());
    if (!out.cls || env->ExceptionCheck()) {
        // A failed FindClass leaves an exception pending, which would upset the next JNI call.
        env->ExceptionClear();
        out.cls = nullptr;
        return false;
    }
    out.method = env->GetStaticMethodID(out.cls, call.method.c_str(), call.signature.c_str());
    if (!out.method || env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    for (const std::string& text : call.args) {
        jstring s = env->NewStringUTF(text.c_str());
        if (!s) {
            env->ExceptionClear();
            return false;
        }
        // Recorded at once, so that this string is released even if a later one fails.
        out.locals.push_back(s);
        jvalue v;
        v.l = s;
        out.args.push_back(v);
    }
    return true;
}
}  // namespace

bool hasJavaVm() { return g_vm != nullptr; }

bool JniHostChannel::callVoid(const HostCall& call) {
    Lookup l;
    if (!lookUp(call, l)) return false;
    l.env->CallStaticVoidMethodA(l.cls, l.method, l.args.data());
    if (l.env->ExceptionCheck()) l.env->ExceptionClear();  // a throwing host must not take the game down
    // True means the method was found and called, even if it threw.
    return true;
}

std::optional<bool> JniHostChannel::callBool(const HostCall& call) {
    Lookup l;
    if (!lookUp(call, l)) return std::nullopt;
    const jboolean result = l.env->CallStaticBooleanMethodA(l.cls, l.method, l.args.data());
    if (l.env->ExceptionCheck()) {
        l.env->ExceptionClear();
        // Here a throw gives no answer, the same as a failed lookup.
        return std::nullopt;
    }
    return result == JNI_TRUE;
}

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // Set first, because every lookup starts from it.
    g_vm = vm;
    setHostChannel(std::make_unique<JniHostChannel>());
    startAndroidGlue();  // the one application object, for the surface's first frame to launch
    return JNI_VERSION_1_6;
}
