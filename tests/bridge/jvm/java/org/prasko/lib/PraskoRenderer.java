package org.prasko.lib;

/**
 * Stand-in for the GL view's renderer on the Java side. On a device it is the view's
 * GLSurfaceView.Renderer: its three callbacks and the events it queues run on the GL thread.
 */
public class PraskoRenderer {
    /** {red, green, blue, alpha, depth, stencil, samples} bits for the EGL config. */
    public static native int[] nativeContextAttributes();
    public static native void nativeSetPaths(String assetDir, String writableDir);
    public static native void nativeSurfaceCreated(int width, int height);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame(long frameTimeNanos);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeLowMemory();
}
