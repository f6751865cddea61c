package org.prasko.test;

import org.prasko.lib.PraskoGLSurfaceView;
import org.prasko.lib.PraskoRenderer;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * Drives the game's library as an Android activity with a GL surface would: loads it, makes the
 * surface on a GL thread, draws frames there, and delivers a session's taps and back key from the
 * UI thread and its pauses through the GL thread's queue. Then plays the same session through the
 * desktop runner and holds the two to the same game: the same trace (times aside: frames stop
 * while the activity is paused) and the same pictures.
 *
 * Arguments: library, work folder, asset package, session script, runner executable, and "gpu"
 * to draw the surface with the GPU backend (its pictures then agree within its rounding).
 */
public final class StandInActivity {
    static native void prepare(String traceFile);
    static native boolean useGpu(int width, int height);
    static native boolean saveFrame(String path);
    static native String runningScene();
    static native void finish();

    static final int WIDTH = 1280, HEIGHT = 720;      // the runner's default screen
    static final double FRAME = 1.0 / 60.0;
    static final long FRAME_NANOS = 16_666_667L;
    static final int KEYCODE_BACK = 4;
    // The GPU backend's pictures differ from the rasterizer's by rounding (4 at most on Mesa's
    // software GL); a sprite out of place or missing differs by far more.
    static final int GPU_TOLERANCE = 8;

    /** The GL thread: runs what is queued to it, one task at a time, as the view's thread does. */
    static final class GlThread extends Thread {
        private final BlockingQueue<Runnable> tasks = new LinkedBlockingQueue<>();

        GlThread() {
            super("GLThread");
            setDaemon(true);
        }

        @Override
        public void run() {
            try {
                while (true) tasks.take().run();
            } catch (InterruptedException e) {
                // the activity is gone
            }
        }

        void runAndWait(Runnable task) {
            CountDownLatch done = new CountDownLatch(1);
            tasks.add(() -> {
                task.run();
                done.countDown();
            });
            try {
                done.await();
            } catch (InterruptedException e) {
                throw new IllegalStateException(e);
            }
        }
    }

    /** One input of the session at its time (game seconds of the runner, wall seconds here). */
    record Step(double time, String verb, String[] args) {}

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAIL: ") + what);
        if (!ok) failures++;
    }

    // The runner's script lines: "T VERB ARGS" or "+D VERB ARGS"; a tap is down, then up a frame later.
    static List<Step> readScript(Path script) throws IOException {
        List<Step> steps = new ArrayList<>();
        double last = 0;
        for (String raw : Files.readAllLines(script)) {
            String line = raw.replaceAll("#.*", "").trim();
            if (line.isEmpty()) continue;
            String[] words = line.split("\\s+");
            double t = words[0].startsWith("+") ? last + Double.parseDouble(words[0].substring(1)) : Double.parseDouble(words[0]);
            last = t;
            String[] args = Arrays.copyOfRange(words, 2, words.length);
            switch (words[1]) {
                case "tap" -> {
                    steps.add(new Step(t, "down", args));
                    steps.add(new Step(t + FRAME, "up", args));
                }
                case "down", "move", "up", "back", "background", "foreground", "shot", "quit" -> steps.add(new Step(t, words[1], args));
                default -> throw new IllegalArgumentException("the stand-in activity does not play '" + words[1] + "'");
            }
        }
        steps.sort(Comparator.comparingDouble(Step::time));
        return steps;
    }

    // Design units (origin bottom-left, y up) to surface pixels (origin top-left, y down).
    static float px(String x) { return Float.parseFloat(x) * WIDTH / 1024f; }
    static float py(String y) { return (768f - Float.parseFloat(y)) * HEIGHT / 768f; }

    static void freshFolder(Path dir) throws IOException {
        if (Files.exists(dir)) {
            try (Stream<Path> walk = Files.walk(dir)) {
                walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
        Files.createDirectories(dir);
    }

    // Trace lines without their time, up to the host's call that leaves the app.
    static List<String> events(Path trace) throws IOException {
        List<String> out = new ArrayList<>();
        for (String line : Files.readAllLines(trace)) {
            out.add(line.replaceFirst("^\\{\"t\": [0-9.]+, ", "{"));
            if (line.contains("\"method\": \"getInstance\"")) break;
        }
        return out;
    }

    public static void main(String[] args) throws Exception {
        String library = args[0];
        Path work = Paths.get(args[1]);
        String assets = args[2];
        Path script = Paths.get(args[3]);
        String runner = args[4];
        boolean gpu = args.length > 5 && args[5].equals("gpu");
        if (!Files.isDirectory(Paths.get(assets, "Ombrel"))) {
            System.out.println("StandInActivity: the asset package is not built; skipped");
            System.exit(77);
        }
        Path data = work.resolve("data"), shots = work.resolve("shots");
        Path runnerData = work.resolve("runner-data"), runnerShots = work.resolve("runner-shots");
        for (Path dir : List.of(data, shots, runnerData, runnerShots)) freshFolder(dir);
        Path trace = work.resolve("trace.jsonl"), runnerTrace = work.resolve("runner-trace.jsonl");
        List<Step> steps = readScript(script);

        // onCreate: the library is loaded (its JNI_OnLoad makes the game), the surface is chosen.
        System.load(library);
        prepare(trace.toString());
        int[] attrs = PraskoRenderer.nativeContextAttributes();
        check(Arrays.equals(attrs, new int[] {8, 8, 8, 8, 24, 8, 0}), "context attributes " + Arrays.toString(attrs));
        PraskoRenderer.nativeSetPaths(assets, data.toString());
        // onResume comes before the surface exists: it must not reach the game before its launch.
        PraskoRenderer.nativeResume();

        GlThread gl = new GlThread();
        gl.start();
        if (gpu) {
            boolean[] made = new boolean[1];
            gl.runAndWait(() -> made[0] = useGpu(WIDTH, HEIGHT));
            if (!made[0]) {
                System.out.println("StandInActivity: no GL ES 2.0 context here; skipped");
                System.exit(77);
            }
        }
        gl.runAndWait(() -> {
            PraskoRenderer.nativeSurfaceCreated(WIDTH, HEIGHT);
            PraskoRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        });

        // The display's frames, one every 1/60 s of wall time; none while the activity is paused.
        double end = Math.max(steps.get(steps.size() - 1).time() + 1.0, steps.get(steps.size() - 1).time());
        int next = 0;
        boolean paused = false, quit = false, left = false;
        List<String> shotNames = new ArrayList<>();
        for (long frame = 0; !quit && !left; ++frame) {
            double now = frame * FRAME;
            if (now > end + 1e-9) break;
            while (next < steps.size() && steps.get(next).time() <= now + 1e-9) {
                Step s = steps.get(next++);
                String[] a = s.args();
                switch (s.verb()) {
                    case "down" -> PraskoGLSurfaceView.nativeTouchesBegan(0, px(a[0]), py(a[1]));
                    case "move" -> PraskoGLSurfaceView.nativeTouchesMoved(new int[] {0}, new float[] {px(a[0])}, new float[] {py(a[1])});
                    case "up" -> PraskoGLSurfaceView.nativeTouchesEnded(0, px(a[0]), py(a[1]));
                    case "back" -> {
                        boolean taken = PraskoGLSurfaceView.nativeKeyDown(KEYCODE_BACK);
                        taken &= PraskoGLSurfaceView.nativeKeyUp(KEYCODE_BACK);
                        if (!taken) check(false, "the back key is the game's");
                    }
                    case "background" -> {
                        gl.runAndWait(PraskoRenderer::nativePause);  // onPause: queued to the GL thread
                        paused = true;
                    }
                    case "foreground" -> {
                        paused = false;
                        gl.runAndWait(PraskoRenderer::nativeResume);
                    }
                    case "shot" -> {
                        String name = a[0];
                        shotNames.add(name);
                        gl.runAndWait(() -> check(saveFrame(shots.resolve(name + ".png").toString()), "picture " + name));
                    }
                    case "quit" -> quit = true;
                    default -> throw new IllegalStateException(s.verb());
                }
            }
            if (quit) break;
            if (!paused) {
                final long at = frame * FRAME_NANOS;
                gl.runAndWait(() -> PraskoRenderer.nativeDrawFrame(at));
            }
            // The host's getInstance leaves the app, as the runner's stand-in host ends its run.
            left = Recorder.takeAll().contains("AppActivity.getInstance");
        }
        check(left, "the back key on the home screen asks the host to leave");
        String[] scene = new String[1];
        gl.runAndWait(() -> scene[0] = runningScene());
        check("MainScreenPostWed".equals(scene[0]), "the session ends on the home screen (" + scene[0] + ")");
        gl.runAndWait(StandInActivity::finish);

        // The same session through the desktop runner.
        Process process = new ProcessBuilder(runner, "--headless", "--assets", assets, "--data", runnerData.toString(),
                "--script", script.toString(), "--trace", runnerTrace.toString(), "--shots", runnerShots.toString())
                .redirectErrorStream(true).redirectOutput(work.resolve("runner.log").toFile()).start();
        check(process.waitFor() == 0, "the runner plays the session");

        List<String> mine = events(trace), theirs = events(runnerTrace);
        int same = 0;
        while (same < mine.size() && same < theirs.size() && mine.get(same).equals(theirs.get(same))) same++;
        check(same == mine.size() && same == theirs.size(), "the trace shows the runner's game (" + theirs.size()
                + " events" + (same < Math.max(mine.size(), theirs.size()) ? "; first difference at " + same
                + ": " + (same < mine.size() ? mine.get(same) : "(end)") + " against "
                + (same < theirs.size() ? theirs.get(same) : "(end)") : "") + ")");
        check(mine.stream().anyMatch(l -> l.contains("\"name\": \"LevelScreen3\"")), "the tap on Play opens the level book");

        for (String name : shotNames) {
            BufferedImage a = ImageIO.read(shots.resolve(name + ".png").toFile());
            BufferedImage b = ImageIO.read(runnerShots.resolve(name + ".png").toFile());
            if (a == null || b == null || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
                check(false, "picture " + name + " against the runner's");
                continue;
            }
            int largest = 0;
            long differing = 0;
            for (int y = 0; y < a.getHeight(); y++) {
                for (int x = 0; x < a.getWidth(); x++) {
                    int p = a.getRGB(x, y), q = b.getRGB(x, y);
                    int d = 0;
                    for (int shift = 0; shift <= 16; shift += 8) d = Math.max(d, Math.abs(((p >> shift) & 255) - ((q >> shift) & 255)));
                    if (d > 0) differing++;
                    largest = Math.max(largest, d);
                }
            }
            check(largest <= (gpu ? GPU_TOLERANCE : 0), "picture " + name + " is the runner's (largest difference "
                    + largest + ", " + differing + " pixels differ)");
        }

        System.out.println(failures == 0 ? "StandInActivity: all checks passed" : "StandInActivity: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
