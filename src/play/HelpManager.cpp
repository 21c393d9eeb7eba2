/*
 * Picks the guide text of a level from a fixed table, evens out its line breaks and shows it as
 * one label on the layer it is given. isNeedHelp and getMsg both go through getKey, the one lookup
 * in the table. showHelp passes the text through getMsg and balancedText before it makes the
 * label, and hideHelp finds that label by its tag, so no pointer is kept between them.
 */
#include "play/HelpManager.h"

#include "app/MyGame.h"
#include "engine/Label.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"
#include "engine/Utils.h"

namespace {

struct tHelpGuide {
    int season;
    int level;
    const char* key;
};

// getKey returns the first match, so a second row for the same season and level would not be
// reached.
constexpr tHelpGuide GUIDES[] = {
    {1, 1, "HELP_GUIDE1"},
    {1, 2, "HELP_GUIDE2"},
    {1, 41, "HELP_DOUBLE_LINE"},
    {1, 61, "HELP_ONE_SIDE_LINE"},
    {1, 62, "HELP_ONE_WAY_DOUBLE_LINE"},
    {1, 81, "HELP_WARP_DOT"},
    {1, 91, "HELP_TRIGGER_DIR_DOT"},
    {2, 1, "HELP_TRIGGER_PATH_DOT"},
    {3, 1, "HELP_ONE_WAY_WARP"},
};

// The guide's area: 92 % of the design width, 16 % of its height.
constexpr float AREA_WIDTH = 480.0f * 0.92f;
constexpr float AREA_HEIGHT = 800.0f * 0.16f;
constexpr float TOP = 260.0f;
constexpr float FONT_SIZE = 17.0f;
constexpr int Z = 1;

}  // namespace

const char* HelpManager::getKey(int season, int level) {
    for (const tHelpGuide& guide : GUIDES) {
        if (guide.season == season && guide.level == level) return guide.key;
    }
    return nullptr;
}

// With no season cleared and level 1 cleared, level 2 of season 1 passes; level 1 fails as already
// cleared, and level 1 of season 2 fails on the season.
bool HelpManager::isNeedHelp(int season, int level) {
    return season == MyGame::getSeasonCleared() + 1 && MyGame::getLevelCleared() < level &&
           getKey(season, level) != nullptr;
}

std::string HelpManager::getMsg(int season, int level) {
    const char* key = getKey(season, level);
    if (key == nullptr) return UNKNOWN_MSG;
    return MyGame::getResString(key, UNKNOWN_MSG);
}

std::string HelpManager::balancedText(const std::string& text) {
    engine::TextRenderer& renderer = engine::TextRenderer::current();
    const std::string& font = MyGame::getFontName();
    auto wrap = [&](const std::string& paragraph, float width) {
        return engine::TextLayout::wrapLines(renderer, font, FONT_SIZE, paragraph, width);
    };
    std::string out;
    const std::vector<std::string> paragraphs = Utils::getVecFromDelimStr(text, "\n");
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) out += '\n';
        const std::string& paragraph = paragraphs[p];
        // The line count at full width is the limit for the search below; a paragraph of one line
        // or none has nothing to even out.
        const size_t lineCnt = wrap(paragraph, AREA_WIDTH).size();
        if (lineCnt <= 1) {
            out += paragraph;
            continue;
        }
        // The narrowest width (to a unit) that still needs no more lines.
        float narrow = 0.0f;
        // The search keeps wide at a width known to fit and narrow at one that is too small. From
        // 441.6 the first try is 220.8, and nine halvings bring the gap below 1.
        float wide = AREA_WIDTH;
        while (wide - narrow > 1.0f) {
            const float middle = (narrow + wide) / 2.0f;
            if (wrap(paragraph, middle).size() <= lineCnt) {
                wide = middle;
            } else {
                narrow = middle;
            }
        }
        // Wrapped again at wide, because the last middle tried may have needed too many lines.
        const std::vector<std::string> lines = wrap(paragraph, wide);
        for (size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\n" : "") + lines[i];
    }
    return out;
}

void HelpManager::showHelp(engine::Node* layer, int season, int level) {
    if (layer == nullptr) return;
    // The label gets the same font, size and width as balancedText measured with; if they
    // differed, it could break the prepared lines again.
    auto label = engine::Label::create(balancedText(getMsg(season, level)), MyGame::getFontName(), FONT_SIZE,
                                       {AREA_WIDTH, AREA_HEIGHT}, engine::TextHAlign::Center,
                                       engine::TextVAlign::Center);
    if (!label) return;
    label->setColor({255, 255, 255});
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(static_cast<float>(MyGame::getCenterX()), TOP);
    layer->addChild(label, Z, TAG_HELP);
}

void HelpManager::hideHelp(engine::Node* layer) {
    if (layer == nullptr) return;
    layer->removeChildByTag(TAG_HELP, true);
}
