/*
 * Converts between picture files and tightly packed RGBA pixels. Reading goes file, SDL surface,
 * RGBA surface, Image. Writing goes the other way: an Image is wrapped in a surface, encoded into
 * a string in memory, and only a complete encoding is handed to AtomicFile. Each SDL surface made
 * here is freed here.
 */
#include "engine/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "util/AtomicFile.h"

namespace engine {

Image PictureDecoder::decode(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows: the step between source rows is pitch, which
    // can exceed the width * 4 bytes that hold pixels.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool PictureDecoder::writePng(const Image& image, const std::string& path, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error != nullptr) *error = message;
        return false;
    };
    if (image.empty()) return fail("no picture to write");
    // The surface borrows the image's pixels without copying them, so the image must outlive it,
    // and SDL_FreeSurface leaves them alone. Rows are packed: a picture 3 pixels wide has a pitch
    // of 12 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return fail(SDL_GetError());
    const bool written = writePng(surface, path, error);
    SDL_FreeSurface(surface);
    return written;
}

bool PictureDecoder::writePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::string bytes;
    if (!encodePng(surface, bytes, error)) return false;
    std::string why;
    if (AtomicFile::replace(path, bytes, &why)) return true;
    if (error != nullptr) *error = "cannot write " + path + ": " + why;
    return false;
}

namespace {
// An SDL stream that only appends to a string: SDL_image writes its PNG there.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 cannotSeek(SDL_RWops*, Sint64, int) { return -1; }
Sint64 unknownSize(SDL_RWops*) { return -1; }
size_t cannotRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int keepOpen(SDL_RWops*) { return 0; }
}  // namespace

bool PictureDecoder::encodePng(SDL_Surface* surface, std::string& bytes, std::string* error) {
    bytes.clear();
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->write = appendToString;
    stream->read = cannotRead;
    stream->seek = cannotSeek;
    stream->size = unknownSize;
    stream->close = keepOpen;
    // The 0 tells SDL_image not to close the stream, so SDL_FreeRW below releases it once. The
    // string belongs to the caller and remains.
    const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
    SDL_FreeRW(stream);
    if (!encoded && error != nullptr) *error = std::string("cannot encode the picture: ") + IMG_GetError();
    return encoded;
}

}  // namespace engine
