#pragma once
// Numbers written in script rows (amounts, prices, seconds). A field that does not
// parse is an authoring error: the caller gets nothing and one warning naming the row,
// and decides its own fallback.
#include <optional>
#include <string_view>

#include "story/CommandLine.h"

// The whole field must be a decimal integer (surrounding spaces allowed).
std::optional<int> ParseRowInt(std::string_view text);
// A decimal number such as "2", "0.5" or "-1.25".
std::optional<float> ParseRowFloat(std::string_view text);

// As above, logging "<who>: row <id> (<command>): "<text>" is not a number" on failure.
std::optional<int> ReadRowInt(const CommandLine& row, std::string_view text, std::string_view who);
std::optional<float> ReadRowFloat(const CommandLine& row, std::string_view text,
                                  std::string_view who);

// A gem price, 0 or more. A field that does not parse is 0 with the warning above; a
// price below 0 would pay the player, so it is 0 too, logging "<who>: row <id>
// (<command>): price "<text>" is below 0, the option is free".
int ReadRowPrice(const CommandLine& row, std::string_view text, std::string_view who);
