#pragma once
// Reads a play script. Every error names its line and stops before the game starts.
#include <optional>
#include <string>
#include <string_view>

#include "Game/Scripts/ScriptedPlay/ScriptCommand.h"

namespace ScriptedPlay {

struct ParseResult {
  std::optional<Script> script;
  std::string error;  // "line 4: unknown command 'jmup'"
};

ParseResult ParseScript(std::string_view text);
// Lines that follow the start of a running script (`store` and `scheme` change the running game).
ParseResult ParseCommands(std::string_view text);
ParseResult ParseScript(std::string_view text, bool afterStart);
ParseResult ParseScriptFile(const std::string& path);

// Whether `v` fits the number `n` stands for (whole, in its range); the message otherwise.
// `written` is the number as the script gave it.
std::optional<std::string> CheckNumber(double v, const Number& n, const std::string& written);

// Splits a line into words; "quoted words" keep their spaces; '#' starts a comment outside quotes.
std::vector<std::string> SplitWords(std::string_view line, std::string* error = nullptr);

}  // namespace ScriptedPlay
