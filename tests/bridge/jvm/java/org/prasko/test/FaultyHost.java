package org.prasko.test;

/** A host whose methods throw: the game must clear the exception and go on. */
public final class FaultyHost {
    private FaultyHost() {}

    public static void throwing() {
        Recorder.record("FaultyHost.throwing");
        throw new IllegalStateException("host failure");
    }

    public static boolean throwingBool() {
        Recorder.record("FaultyHost.throwingBool");
        throw new IllegalStateException("host failure");
    }
}
