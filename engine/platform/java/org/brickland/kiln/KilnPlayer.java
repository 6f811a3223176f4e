package org.brickland.kiln;

import android.app.Activity;

/**
 * The engine's Android player class: the activity the game runs in, and the way back from Java
 * into the engine. The activity sets {@link #currentActivity} when it is created.
 */
public final class KilnPlayer {
    /** The activity the engine draws into; read by native code through the Java bridge. */
    public static volatile Activity currentActivity;

    private KilnPlayer() {}

    /**
     * Hands a message to the scene object named {@code objectName}: on the engine's next frame its
     * operation {@code operation} runs with {@code message} as its text argument. May be called
     * from any thread.
     */
    public static native void SendMessage(String objectName, String operation, String message);

    /** The entries of an asset folder, from the application context's asset manager. */
    public static String[] listAssets(String dir) throws java.io.IOException {
        return currentActivity.getApplicationContext().getAssets().list(dir);
    }
}
