// The command line of tkx40ctl: a command, its positional arguments and its options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tkx::cli {

struct Arguments {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--key" -> "KEY"; flags map to ""

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    std::optional<std::string> Value(const std::string& option) const;
};

// What an option's value completes to on the command line. An InputFile is a configuration file
// that is read, and may be "-" for standard input.
enum class Completes { Nothing, File, Disk, InputFile };

// An option as the parser, the help, the manual page and the completion know it.
struct OptionSpec {
    OptionSpec(std::string name_, bool takesValue_, std::string value_ = {}, std::string text_ = {},
               Completes completes_ = Completes::Nothing, std::string group_ = {})
        : name(std::move(name_)),
          takesValue(takesValue_),
          value(std::move(value_)),
          text(std::move(text_)),
          completes(completes_),
          group(std::move(group_)) {}

    std::string name;
    bool takesValue;
    std::string value;  // the value's name in the help ("KEY"), empty for a flag
    std::string text;   // what it does, one line of the help
    Completes completes = Completes::Nothing;
    // Options that share a group exclude each other ("--key" and "--key-file").
    std::string group;
};

// Splits argv[first..] by the options a command accepts ("--key KEY" or "--key=KEY"). On a
// mistake (an unknown option, one given twice, two of one group) returns nothing and sets
// `error`.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const std::vector<OptionSpec>& accepted,
                                        std::string& error);

// Whether the arguments ask for help: "--help" or "-h" before any "--", and not as the value of
// an option.
bool AsksForHelp(const std::vector<std::string>& args, const std::vector<OptionSpec>& accepted);

}  // namespace tkx::cli
