#pragma once

#include <cstdint>

// The page's side of the web backend (library_vorda.js), as the C++ side calls it. Texts are
// UTF-8; pointers that a function returns were allocated with malloc and belong to the caller.
extern "C" {
void vorda_web_attach_page();
int vorda_web_canvas_width();
int vorda_web_canvas_height();
char* vorda_web_language();
void vorda_web_emit(const char* line);
void vorda_web_script_idle();
void vorda_web_first_frame();
void vorda_web_main_loop_ended();
void vorda_web_show_failure(const char* message);
void vorda_web_store_screenshot(const char* name, const uint8_t* rgba, int width, int height);

float vorda_web_text_width(const char* font, float size, const char* text);
float vorda_web_line_height(const char* font, float size);
uint8_t* vorda_web_render_line(const char* font, float size, const char* text, int* width, int* height);

void vorda_web_audio_preload(const char* path);
int vorda_web_audio_play(const char* path, int loop, float pitch, float pan, float gain);
void vorda_web_audio_stop(int id);
void vorda_web_audio_music(const char* path, int loop);
void vorda_web_audio_pause();
void vorda_web_audio_resume();

// The page's exit question with its two buttons, all in the player's language.
void vorda_web_show_exit_dialog(const char* text, const char* okText, const char* cancelText);
void vorda_web_open_link(const char* link);
void vorda_web_share(const char* text);
void vorda_web_vibrate(int milliseconds);
}
