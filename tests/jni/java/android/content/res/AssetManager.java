package android.content.res;

import java.io.IOException;
import java.util.Map;

/** Desktop stand-in for the platform's asset manager: folders and their entries from a map. */
public final class AssetManager {
    private final Map<String, String[]> folders;

    public AssetManager(Map<String, String[]> folders) { this.folders = folders; }

    public String[] list(String path) throws IOException {
        String[] entries = folders.get(path);
        if (entries == null && path.startsWith("broken")) throw new IOException("cannot list " + path);
        return entries == null ? new String[0] : entries;
    }
}
