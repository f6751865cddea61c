package org.prasko.test;

import java.util.ArrayList;
import java.util.List;

/** Every call the game makes into the stand-in host classes, in order. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    public static boolean versionAnswer = false;

    private Recorder() {}

    public static synchronized void record(String call) { calls.add(call); }

    public static synchronized List<String> takeAll() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
