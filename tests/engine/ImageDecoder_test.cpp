// The decoder without platform libraries must give the pixels SDL2_image gives, since the phone
// and the desktop draw the same pictures through different decoders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ImageDecoder.h"
#include "engine/sdl/PictureDecoder.h"

namespace {

// Binary mode keeps the bytes unchanged on each platform. A file that cannot be opened gives an
// empty string, not an error.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(ImageDecoder, EveryShippedPictureDecodesAsSdlImageDecodesIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VORDA_SOURCE_DIR) + "/assets/res")) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const engine::Image ours = engine::ImageDecoder::decode(readBytes(entry.path()));
        const engine::Image theirs = engine::PictureDecoder::decode(entry.path().string());
        // Checked first, so that two failed decodes cannot pass as equal pictures.
        ASSERT_FALSE(theirs.empty()) << entry.path();
        ASSERT_EQ(ours.width, theirs.width) << entry.path();
        ASSERT_EQ(ours.height, theirs.height) << entry.path();
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not both pixel
        // buffers.
        EXPECT_TRUE(ours.rgba == theirs.rgba) << entry.path();
    }
    // Without this, a folder with no PNG files would pass.
    EXPECT_GT(pictures, 100);
}

TEST(ImageDecoder, BytesThatAreNoPictureGiveAnEmptyImage) {
    const std::string png = readBytes(std::string(VORDA_SOURCE_DIR) + "/assets/res/back_btn.png");
    ASSERT_GT(png.size(), 64u);
    // The 40-byte piece keeps the PNG signature and header chunk (8 + 25 = 33 bytes) but no whole
    // chunk after them, so a valid header alone must not yield a picture.
    for (const std::string& bytes : {std::string(), std::string("not a picture"), png.substr(0, 40),
                                     std::string(png.size(), '\0')}) {
        EXPECT_TRUE(engine::ImageDecoder::decode(bytes).empty()) << bytes.size() << " bytes";
    }
}
