package org.prasko.lib;

import org.prasko.test.Recorder;

/** Stand-in for the ad activity base. */
public class OmbrelActivity {
    public static void showInterstitialAd() { Recorder.record("OmbrelActivity.showInterstitialAd"); }
    public static void showVideoAd() { Recorder.record("OmbrelActivity.showVideoAd"); }
    public static void hideRectAd() { Recorder.record("OmbrelActivity.hideRectAd"); }
    public static void showRectAd() { Recorder.record("OmbrelActivity.showRectAd"); }
}
