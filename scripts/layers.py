"""The layer table: every folder of src/ (and the level tool's folder), the CMake target it builds
and the layers it stands on. A file may include headers of its own folder and of every layer its
layer stands on, directly or through others; nothing else of ours. scripts/check-layers.py checks
the include lines against this table and scripts/draw-layers.py draws it; cmake/VordaLayers.cmake
and CMakeLists.txt link the targets the same way."""

# (folder, CMake target, the layers it stands on, what it holds), from the ground up.
LAYERS = [
    ("util", "vorda_util", [], "bounded reads, atomic file replacement, portable maths, XML nesting"),
    ("engine", "vorda_engine", ["util"], "scene graph, actions, touch, render pass, stores, files, text helpers"),
    ("engine/headless", "vorda_engine_headless", ["engine"], "script runner, JSON lines of headless runs"),
    ("engine/gles", "vorda_engine_gles", ["engine"], "the GLES2 renderer"),
    ("engine/egl", "vorda_engine_egl", [], "offscreen GL ES 2 context (EGL)"),
    ("engine/sdl", "vorda_engine_sdl", ["engine/headless", "engine/gles", "engine/egl"], "desktop backend: SDL2 window, text, sound"),
    ("engine/web", "vorda_engine_web", ["engine/headless", "engine/gles"], "browser backend (Emscripten)"),
    ("level", "vorda_level", ["engine"], "level model, season files, cipher, codec, validator"),
    ("rules", "vorda_rules", ["level"], "stroke rules, solver, level checker"),
    ("daily", "vorda_daily", ["rules"], "daily seasons: dates, kinds, generator, progress"),
    ("app", "vorda_app", ["daily"], "MyGame and its parts, the host interface, alerts"),
    ("editor", "vorda_editor", ["app"], "the level editor scene"),
    ("play", "vorda_play", ["editor"], "the play scene and its help"),
    ("ui", "vorda_ui", ["play"], "menus: main, season and level selection"),
    ("game", "vorda_game", ["ui"], "scene table, start-up scenes, NativeGame"),
    ("host", "vorda_host", ["game", "engine/headless"], "host calls as JSON lines (desktop, browser)"),
    ("host/desktop", "vorda_host_desktop", ["host", "engine/sdl"], "desktop window services, font check"),
    ("host/phone", "vorda_host_phone", ["game", "engine/gles"], "phone host: JNI bridge, platform services"),
    ("host/web", "vorda_host_web", ["host", "engine/web"], "browser host services"),
    ("main", "vorda, vorda_jni, vorda_web", ["host/desktop", "host/phone", "host/web"], "entry points"),
    ("tools/levels", "vorda-levels", ["daily", "engine/headless"], "the level tool"),
]


def folders():
    return [folder for folder, _, _, _ in LAYERS]


def allowed_below():
    """For each folder, every folder beneath it: what it stands on, directly or through others."""
    below = {}
    for folder, _, stands_on, _ in LAYERS:
        reach = set()
        for lower in stands_on:
            if lower not in below:
                raise ValueError(f"layer {folder} stands on {lower}, which is not beneath it in the table")
            reach.add(lower)
            reach |= below[lower]
        below[folder] = reach
    return below
