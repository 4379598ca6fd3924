// The command line of tkx40ctl: a command, its positional arguments and its options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tkx::cli {

struct Arguments {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--key" -> "KEY"; flags map to ""

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    std::optional<std::string> Value(const std::string& option) const;
};

struct OptionSpec {
    std::string name;
    bool takesValue;
};

// Splits argv[first..] by the options a command accepts ("--key KEY" or "--key=KEY"). On a
// mistake returns nothing and sets `error`.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const std::vector<OptionSpec>& accepted,
                                        std::string& error);

}  // namespace tkx::cli
