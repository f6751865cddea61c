package com.fennick.prasko.jni;

import org.prasko.test.Recorder;

/** The host's bridge class: picture sharing calls, and the game's native callbacks. */
public class AndroidJNI {
    public static void SaveImageAndroidJNI(String name) { Recorder.record("AndroidJNI.SaveImageAndroidJNI:" + name); }
    public static void SaveImageToGallery(String name) { Recorder.record("AndroidJNI.SaveImageToGallery:" + name); }

    public static native void ScreenResolution(String scale, String second);
    public static native void getReward();
    public static native void isRewardedVideoAdDisplayFromService(boolean value);
    public static native void isAdLoadFirstTimeAtLevelFromService(boolean value);
    public static native void isMoreAppShowFromService(boolean value);
    public static native void isshowFullAdAtLevelScreenFromService(boolean value);
    public static native void getMorePath(String path);
    public static native void PauseView();
    public static native void ResumeView();
    public static native boolean isSoundFIleExist(String path);
    public static native void getMountFilePath(String directory);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native String GetAccessModifier();
    public static native void FullAdClosedCallback(boolean closed);
    public static native void ScaleMyView(String value);
    public static native void getMoreAppImgPath(String[] paths, String[] links);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] links);
    public static native void getMoreAppExtras(int[] extras);
    public static native void DeviceAPIVersionReturn();
    public static native void videoFailCallback();
    public static native void saveShareCallback();
}
