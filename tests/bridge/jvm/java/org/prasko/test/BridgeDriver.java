package org.prasko.test;

import com.fennick.prasko.jni.AndroidJNI;
import org.prasko.lib.AsyncExtractor;

import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's native library into a real JVM, asks it to make every host call and checks
 * each arrives at the right class and method, then invokes every native callback and checks its
 * effect. Exits non-zero on the first failure.
 */
public final class BridgeDriver {
    static native void setUp(String dataDir, String assetDir);
    static native void callHost(String operation);
    static native boolean storeBool(String key);
    static native String storeString(String key);
    static native String global(String name);
    static native String searchPaths();
    static native boolean directorPaused();
    static native boolean pendingJavaException();
    static native int callRaw(String classPath, String method, String signature);

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    private static void expectCalls(String operation, String... expected) {
        Recorder.takeAll();
        callHost(operation);
        List<String> got = Recorder.takeAll();
        check(got.equals(Arrays.asList(expected)), operation + " -> " + Arrays.toString(expected) + " (got " + got + ")");
        check(!pendingJavaException(), operation + " leaves no pending exception");
    }

    public static void main(String[] args) {
        System.load(args[0]);
        setUp(args[1], args[2]);

        expectCalls("OmbrelPromotion_HideMoreButton", "AppActivity.hideMore");
        expectCalls("OmbrelPromotion_ShowMoreButton", "AppActivity.showMore");
        expectCalls("OmbrelPromotion_ShowHomeScreenPopup:true", "AppActivity.mainScreenTrue");
        expectCalls("OmbrelPromotion_ShowHomeScreenPopup:false", "AppActivity.mainScreenFalse");
        expectCalls("ShowFullScreenAd", "OmbrelActivity.showInterstitialAd");
        expectCalls("showVideoAd:VideoWatchToSkipLevel", "OmbrelActivity.showVideoAd");
        check("VideoWatchToSkipLevel".equals(storeString("TempItem")), "showVideoAd stores TempItem");
        expectCalls("Show_Banner", "AppActivity.adshow");
        expectCalls("Hide_Banner", "AppActivity.adhide");
        expectCalls("Hide_Small_Ad", "OmbrelActivity.hideRectAd");
        expectCalls("Show_Small_Ad", "OmbrelActivity.showRectAd");
        expectCalls("MoreAppBTNOnClickListener", "AppActivity.MoreAppBTNOnClickListenerF");
        Recorder.versionAnswer = true;
        expectCalls("isNewVersionOfAppInstalled", "AppActivity.CheckInstalledAppVersion");
        check("true".equals(global("lastBool")), "isNewVersionOfAppInstalled returns the host's answer");
        Recorder.versionAnswer = false;
        expectCalls("getInstance", "AppActivity.getInstance");
        expectCalls("ShareImage", "AndroidJNI.SaveImageAndroidJNI:Image_Save.png");
        expectCalls("Open_Share_Sheet", "AppActivity.hideMore", "AndroidJNI.SaveImageAndroidJNI:Image_Save.png");
        expectCalls("TakePhoto", "AppActivity.hideMore");
        expectCalls("saveToGallry:Prank.png", "AndroidJNI.SaveImageToGallery:Prank.png");
        expectCalls("setMultiTouchOn:true", "PraskoGLSurfaceView.multitouchon");
        expectCalls("setMultiTouchOn:false", "PraskoGLSurfaceView.multitouchoff");
        expectCalls("ShowAdColonyAd", "TovariActivityWithoutMoreRate.showAdColonyVideoAd");

        // Lookups that fail are skipped silently and leave no pending exception; a throwing host
        // method is cleared. Each row: class, method, signature, expected result, expected record.
        String app = "org/prasko/cpp/AppActivity";
        String faulty = "org/prasko/test/FaultyHost";
        Object[][] raw = {
            {"org/prasko/lib/NoSuchActivity", "hideMore", "()V", 0, null},
            {app, "noSuchMethod", "()V", 0, null},
            {app, "hideMore", "(Ljava/lang/String;)V", 0, null},
            {app, "hideMore", "()Z", 0, null},
            {app, "CheckInstalledAppVersion", "()V", 0, null},
            {faulty, "throwing", "()V", 1, "FaultyHost.throwing"},
            {faulty, "throwingBool", "()Z", 0, "FaultyHost.throwingBool"},
        };
        for (Object[] row : raw) {
            String what = row[0] + "." + row[1] + row[2];
            Recorder.takeAll();
            int result = callRaw((String) row[0], (String) row[1], (String) row[2]);
            List<String> got = Recorder.takeAll();
            check(result == (Integer) row[3], what + " gives " + row[3] + " (got " + result + ")");
            check(row[4] == null ? got.isEmpty() : got.equals(Arrays.asList((String) row[4])), what + " records " + got);
            check(!pendingJavaException(), what + " leaves no pending exception");
        }
        expectCalls("Show_Banner", "AppActivity.adshow");

        // Callbacks from the host.
        AndroidJNI.ScreenResolution("0.75", "1.0");
        check("0.75".equals(global("viewScaleXValue")) && "1.44".equals(global("bgScaleXValue")), "ScreenResolution");
        AndroidJNI.getReward();
        check(storeBool("VideoWatchToSkipLevel"), "getReward sets the key named by TempItem");
        AndroidJNI.isRewardedVideoAdDisplayFromService(true);
        check(storeBool("IsRewardedVideoDisplayFromService"), "isRewardedVideoAdDisplayFromService");
        AndroidJNI.isAdLoadFirstTimeAtLevelFromService(true);
        check(storeBool("isAdLoadFirstTimeAtLevelFromService"), "isAdLoadFirstTimeAtLevelFromService");
        AndroidJNI.isMoreAppShowFromService(true);
        check("true".equals(global("isMoreAppShowFromService")), "isMoreAppShowFromService");
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        check("true".equals(global("isshowFullAdAtLevelScreenFromService")), "isshowFullAdAtLevelScreenFromService");
        AndroidJNI.getMorePath("/sdcard/more.png");
        check("/sdcard/more.png".equals(global("MoreAppPath")), "getMorePath");
        AndroidJNI.PauseView();
        check(directorPaused(), "PauseView pauses the director");
        AndroidJNI.ResumeView();
        check(!directorPaused(), "ResumeView resumes it");
        check(AndroidJNI.isSoundFIleExist("probe.txt"), "isSoundFIleExist finds a packaged file");
        check(!AndroidJNI.isSoundFIleExist("nothing-here.mp3"), "isSoundFIleExist on a missing file");
        AndroidJNI.isAdColonyAdAvailable();
        check(storeBool("isAdColonyAdAvailable"), "isAdColonyAdAvailable");
        AndroidJNI.AdColonyVideoShown();
        check(!storeBool("isAdColonyAdAvailable"), "AdColonyVideoShown");
        String key = AndroidJNI.GetAccessModifier();
        check(key != null && key.matches("[0-9]{3}"), "GetAccessModifier gives three digits");
        check(key != null && key.equals(AsyncExtractor.getKeyValue()), "the extractor asks for the same key");
        AndroidJNI.FullAdClosedCallback(true);
        AndroidJNI.ScaleMyView("1.0");
        AndroidJNI.getMoreAppImgPath(new String[] {"a"}, new String[] {"b"});
        AndroidJNI.getMoreAppBtnImgPath(new String[] {"a"}, new String[] {"b"});
        AndroidJNI.getMoreAppExtras(new int[] {1, 2});
        AndroidJNI.DeviceAPIVersionReturn();
        AndroidJNI.videoFailCallback();
        AndroidJNI.saveShareCallback();
        check(true, "ignored callbacks are accepted");
        AndroidJNI.getMountFilePath("/mnt/obb");
        check("/mnt/obb/Ombrel".equals(searchPaths()) && storeBool("isObbLoaded"), "getMountFilePath");

        System.out.println(failures == 0 ? "BridgeDriver: all checks passed" : "BridgeDriver: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
