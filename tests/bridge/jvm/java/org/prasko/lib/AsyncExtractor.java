package org.prasko.lib;

/** The host's expansion-data extractor; asks the game for its key. */
public class AsyncExtractor {
    public static native String getKeyValue();
}
