package android.content;

import android.content.res.AssetManager;

/** Desktop stand-in for the platform's context class. */
public abstract class Context {
    public abstract AssetManager getAssets();
}
