package android.app;

import android.content.Context;
import android.content.res.AssetManager;

/**
 * Desktop stand-in for the platform's activity class: just what the engine's player class uses,
 * so it compiles and runs against a plain JVM.
 */
public class Activity extends Context {
    public Context getApplicationContext() { return this; }

    @Override
    public AssetManager getAssets() { return new AssetManager(new java.util.HashMap<>()); }
}
