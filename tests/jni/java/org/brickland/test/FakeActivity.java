package org.brickland.test;

import android.app.Activity;
import android.content.res.AssetManager;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.brickland.kiln.KilnPlayer;

/**
 * The activity the JNI tests talk to. It records every message and event it is sent, answers the
 * second SDK's queries with fixed values, throws from one method, and answers some messages from a
 * Java thread of its own, as a real advert or login SDK does.
 */
public class FakeActivity extends Activity {
    private static final String RECEIVER = "OrbReceive";
    private static final String OPERATION = "recieveMessageFromAndroid";

    private final List<String> calls = new ArrayList<>();
    private final List<Thread> replies = new ArrayList<>();
    private String lastPayload = "";
    private static int staticCalls;

    // ---------------------------------------------------------------- messages from the engine

    public void ReciveMessageFromKiln(int code, String payload) {
        synchronized (this) {
            calls.add(code + ":" + payload);
            lastPayload = payload;
        }
        switch (code) {
            case 1: // login
                reply("{\"type\":2,\"msg\":\"account-42\"}");
                break;
            case 5: // rewarded video: shown, then the reward code as text
                reply("{\"type\":14,\"msg\":\"{\\\"adType\\\":4,\\\"adStatus\\\":504}\"}",
                      "{\"type\":7,\"msg\":\"1\"}");
                break;
            case 38: // user property: echoed back, to check texts survive both ways
                reply("{\"type\":15,\"msg\":" + quote(payload) + "}");
                break;
            default:
                break;
        }
    }

    public void ReportEvent(String json) {
        synchronized (this) {
            calls.add("ReportEvent:" + json);
        }
    }

    // ---------------------------------------------------------------- queries

    public boolean getIntersFlag() { return true; }
    public boolean getVideoFlag() { return true; }
    public boolean getFloatIconFlag() { return false; }
    public int requestChannelValue() { return 1007; }
    public long getNewTime() { return 1L << 40; }

    public boolean getBigNativeFlag() {
        throw new IllegalStateException("广告未就绪 no native ad");
    }

    // ---------------------------------------------------------------- assets

    @Override
    public AssetManager getAssets() {
        Map<String, String[]> folders = new HashMap<>();
        folders.put("aa/Android", new String[] {"aa/Android/levels.bundle", "catalog.json", "关卡.bundle"});
        return new AssetManager(folders);
    }

    // ---------------------------------------------------------------- typed calls for the tests

    public String describe(boolean b, int i, long l, float f, String s) {
        return b + "|" + i + "|" + l + "|" + f + "|" + s;
    }

    public String echo(String s) { return s; }

    public String[] reversed(String[] texts) {
        String[] out = new String[texts.length];
        for (int i = 0; i < texts.length; ++i) out[i] = texts[texts.length - 1 - i];
        return out;
    }

    public String[] noTexts() { return null; }

    public String nothing() { return null; }

    public static void countStatic(String tag) { staticCalls += tag.isEmpty() ? 0 : 1; }

    public static int staticCalls() { return staticCalls; }

    public synchronized String calls() { return String.join("\n", calls); }

    public synchronized String lastPayload() { return lastPayload; }

    public synchronized void clearCalls() { calls.clear(); }

    /** Waits until every reply thread started so far has sent its message. */
    public void awaitReplies() throws InterruptedException {
        List<Thread> pending;
        synchronized (this) {
            pending = new ArrayList<>(replies);
            replies.clear();
        }
        for (Thread t : pending) t.join();
    }

    /** Sends the messages in order from one new thread. */
    private void reply(String... messages) {
        Thread t = new Thread(() -> {
            for (String json : messages) KilnPlayer.SendMessage(RECEIVER, OPERATION, json);
        }, "fake-sdk-reply");
        synchronized (this) {
            replies.add(t);
        }
        t.start();
    }

    private static String quote(String s) {
        StringBuilder b = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            if (c == '"' || c == '\\') b.append('\\');
            b.append(c);
        }
        return b.append('"').toString();
    }
}
