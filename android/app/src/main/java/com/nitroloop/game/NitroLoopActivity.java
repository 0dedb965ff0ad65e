package com.nitroloop.game;

import android.os.Bundle;

import com.nitroloop.engine.EnginePlayer;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity (it runs SDL_main of libmain.so on its own thread) that is
 * also the host SDK's activity. The host SDK's methods (login, pay, track, ...; see
 * src/sdk/google/VexaPlayerHost.h for the full list and signatures) are added here, or by the
 * host SDK's own activity base when its AAR is a dependency.
 */
public class NitroLoopActivity extends SDLActivity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        EnginePlayer.currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (EnginePlayer.currentActivity == this) EnginePlayer.currentActivity = null;
    }

    @Override
    protected String[] getLibraries() {
        // SDL first (its own JNI_OnLoad), then the game (ours: the VM and EnginePlayer.sendMessage;
        // SDL2_mixer and the other libraries are linked into it).
        return new String[] {"SDL2", "main"};
    }
}
