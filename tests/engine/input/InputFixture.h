#pragma once
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

// Fresh devices (they belong to the app) and a quiet, empty log for every test.
class InputTest : public ::testing::Test {
protected:
  eng::App app;

  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    eng::Input::reset();
  }
  // Keeps held keys from reaching later tests that lack this fixture.
  void TearDown() override { eng::Input::reset(); }

  static size_t warningsContaining(const std::string& needle) {
    size_t n = 0;
    for (const auto& l : eng::Log::lines())
      if (l.level == eng::LogLevel::Warning && l.text.find(needle) != std::string::npos) ++n;
    return n;
  }
};
