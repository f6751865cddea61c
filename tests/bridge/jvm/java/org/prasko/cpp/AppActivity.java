package org.prasko.cpp;

import org.prasko.test.Recorder;

/** Stand-in for the app's main activity: records each static call. */
public class AppActivity {
    public static void hideMore() { Recorder.record("AppActivity.hideMore"); }
    public static void showMore() { Recorder.record("AppActivity.showMore"); }
    public static void mainScreenTrue() { Recorder.record("AppActivity.mainScreenTrue"); }
    public static void mainScreenFalse() { Recorder.record("AppActivity.mainScreenFalse"); }
    public static void adshow() { Recorder.record("AppActivity.adshow"); }
    public static void adhide() { Recorder.record("AppActivity.adhide"); }
    public static void MoreAppBTNOnClickListenerF() { Recorder.record("AppActivity.MoreAppBTNOnClickListenerF"); }
    public static void getInstance() { Recorder.record("AppActivity.getInstance"); }
    public static boolean CheckInstalledAppVersion() {
        Recorder.record("AppActivity.CheckInstalledAppVersion");
        return Recorder.versionAnswer;
    }
}
