package org.prasko.lib;

import org.prasko.test.Recorder;

/** Stand-in for the activity base with the video-network call. */
public class TovariActivityWithoutMoreRate {
    public static void showAdColonyVideoAd() { Recorder.record("TovariActivityWithoutMoreRate.showAdColonyVideoAd"); }
}
