/*
 * Splits a command line into options and positional words against a list of accepted options.
 * ParseArguments walks the words once. It fails on the first unknown, repeated, group-clashing or
 * malformed option, putting a translated message in `error`; otherwise it returns the options by
 * name with their values. AsksForHelp scans on its own, stopping at "--" and skipping option
 * values, so it finds a request for help even on a command line that ParseArguments would refuse.
 */
#include "cli/Arguments.h"

#include <algorithm>

#include "cli/Messages.h"

namespace tkx::cli {

std::optional<std::string> Arguments::Value(const std::string& option) const {
    const auto it = options.find(option);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                        const std::vector<OptionSpec>& accepted,
                                        std::string& error) {
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // As in the window's parser: "-" alone, any word not starting with "-", and every word
        // after "--" are positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = arg.find('=');
        // "--key=abc" gives the name "--key" and the value "abc"; without "=", npos makes the name
        // the whole word.
        const std::string name = arg.substr(0, equals);
        const auto spec = std::find_if(accepted.begin(), accepted.end(),
                                       [&](const OptionSpec& s) { return s.name == name; });
        if (spec == accepted.end()) {
            error = Format(Tr("unknown option {1}"), {name});
            return std::nullopt;
        }
        // A repeat is refused whatever form each value takes: "--key=a --key b" fails.
        if (parsed.Has(name)) {
            error = Format(Tr("option {1} given twice"), {name});
            return std::nullopt;
        }
        for (const OptionSpec& other : accepted) {
            // Options that share a non-empty group exclude each other; the one given earlier is
            // named first in the message.
            if (!spec->group.empty() && other.group == spec->group && parsed.Has(other.name)) {
                error = Format(Tr("options {1} and {2} exclude each other"), {other.name, name});
                return std::nullopt;
            }
        }
        if (!spec->takesValue) {
            if (equals != std::string::npos) {
                error = Format(Tr("option {1} takes no value"), {name});
                return std::nullopt;
            }
            // A flag is stored with an empty value, so Value returns "" for it, not nullopt.
            parsed.options[name] = "";
        } else if (equals != std::string::npos) {
            parsed.options[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, so "--key -h" sets the key to "-h".
            parsed.options[name] = args[++i];
        } else {
            error = Format(Tr("option {1} needs a value"), {name});
            return std::nullopt;
        }
    }
    return parsed;
}

bool AsksForHelp(const std::vector<std::string>& args, const std::vector<OptionSpec>& accepted) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--" nothing is a request for help: "-- --help" names a file.
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
        // The value of an option is never a request for help: --key -h is a key.
        const auto spec = std::find_if(accepted.begin(), accepted.end(),
                                       [&](const OptionSpec& s) { return s.name == arg; });
        // Only the spaced form "--key VALUE" matches here; "--key=VALUE" is a single word and
        // needs no skipping.
        if (spec != accepted.end() && spec->takesValue) ++i;
    }
    return false;
}

}  // namespace tkx::cli
