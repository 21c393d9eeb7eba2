/*
 * Supplies the default behaviour for renderers and the picture cache. loadPicture resolves a name
 * to a path, looks in the cache, and only then reads, decodes and creates the texture.
 */
#include "engine/Renderer.h"

#include <optional>
#include <utility>

#include "engine/FileSystem.h"
#include "engine/ImageDecoder.h"

namespace engine {

std::shared_ptr<Texture> Renderer::createTexture(const Image& image, const std::string& name) {
    return std::make_shared<Texture>(image.width, image.height, name);
}

std::shared_ptr<Texture> Renderer::createPictureTexture(Image image, const std::string& name,
                                                       std::function<Image()>) {
    return createTexture(image, name);
}

void Renderer::drawTexturedQuad(const Texture&, const Vec2[4], const TextureRegion&, const Color4B&) {}

void Renderer::beginFrame(const Color4B&) {}

void Renderer::endFrame() {}

std::shared_ptr<Texture> Renderer::loadPicture(const std::string& name) {
    const std::string path = FileSystem::current().fullPathForFilename(name);
    if (path.empty()) return nullptr;
    // Keyed by full path, so different names for one file share a texture, which keeps the first
    // name.
    auto it = mPictures.find(path);
    if (it != mPictures.end()) return it->second;
    const std::optional<std::string> bytes = FileSystem::current().readWholeFile(path);
    if (!bytes) return nullptr;
    Image image = ImageDecoder::decode(*bytes);
    if (image.empty()) return nullptr;
    // Captures only the path, so the decoded pixels are not kept alive by it.
    auto reload = [path] {
        const std::optional<std::string> again = FileSystem::current().readWholeFile(path);
        return again ? ImageDecoder::decode(*again) : Image();
    };
    auto texture = createPictureTexture(std::move(image), name, reload);
    // Failures are not cached, so a later call tries again.
    if (texture) mPictures.emplace(path, texture);
    return texture;
}

}  // namespace engine
