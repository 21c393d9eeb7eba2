/*
 * Passes each call straight on to MyGame's static functions and keeps no state of its own, so the
 * rules for progress, scores and navigation have to be changed there.
 */
#include "game/NativeGame.h"

#include "app/MyGame.h"

int NativeGame::getClearedLevelCnt() { return MyGame::getTotalClearedLevelCnt(); }
void NativeGame::setClearedLevelCnt(int total) { MyGame::setTotalClearedLevelCnt(total); }
int NativeGame::getMasterHighScore() { return MyGame::getHighScore(); }
void NativeGame::setMasterHighScore(int score) { MyGame::setHighScore(score); }
bool NativeGame::isMainScene() { return MyGame::isMainScene(); }
void NativeGame::popScene(bool exitIfEmpty) { MyGame::popScene(exitIfEmpty); }
void NativeGame::doExit() { MyGame::doExit(); }
std::string NativeGame::getResString(const std::string& key) { return MyGame::getResString(key, "Not found!"); }

// The choice between dialog, exit and step back is made in pressBackKey.
void NativeGame::onBackKey() { MyGame::pressBackKey(); }
