package android.app;

/** Desktop stand-in for the platform's activity class, so the player class compiles and links. */
public class Activity {}
