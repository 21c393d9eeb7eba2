#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "level/LevelKey.h"

// Tests that read the level key start without the environment override and leave the variable
// as they found it (set to its old value, or unset).
class LevelKeyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* key = std::getenv(LevelKey::ENVIRONMENT_VARIABLE)) saved_ = key;
        unsetenv(LevelKey::ENVIRONMENT_VARIABLE);
        LevelKey::resetForTesting();
    }
    void TearDown() override {
        if (saved_)
            setenv(LevelKey::ENVIRONMENT_VARIABLE, saved_->c_str(), 1);
        else
            unsetenv(LevelKey::ENVIRONMENT_VARIABLE);
        LevelKey::resetForTesting();
    }
    static void useOverride(const char* value) {
        setenv(LevelKey::ENVIRONMENT_VARIABLE, value, 1);
        LevelKey::resetForTesting();
    }

private:
    std::optional<std::string> saved_;
};
