package org.prasko.lib;

import org.prasko.test.Recorder;

/** Stand-in for the GL view: the game's multi-touch switch, and the input it hands the engine. */
public class PraskoGLSurfaceView {
    public static void multitouchon() { Recorder.record("PraskoGLSurfaceView.multitouchon"); }
    public static void multitouchoff() { Recorder.record("PraskoGLSurfaceView.multitouchoff"); }

    // Surface pixels, origin top-left; may be called on the UI thread.
    public static native void nativeTouchesBegan(int id, float x, float y);
    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnded(int id, float x, float y);
    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
    /** True when the game takes the key (the back key); the system keeps the others. */
    public static native boolean nativeKeyDown(int keyCode);
    public static native boolean nativeKeyUp(int keyCode);
}
