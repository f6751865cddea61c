package org.prasko.lib;

import org.prasko.test.Recorder;

/** Stand-in for the GL view's multi-touch switch. */
public class PraskoGLSurfaceView {
    public static void multitouchon() { Recorder.record("PraskoGLSurfaceView.multitouchon"); }
    public static void multitouchoff() { Recorder.record("PraskoGLSurfaceView.multitouchoff"); }
}
