/*
 * Checks typed words against the parser's own tree of commands and options and words a complaint
 * for those it lacks. UnknownWords keeps a current command while it goes through the words, moves
 * down at each subcommand name, and skips words that are option values. A word not found goes to
 * UnknownOptionLine or UnknownCommandLine, which can add a suggestion from NearestName. CommandAt
 * follows a plain path of command names and shares the same lookup and wording.
 */
#include "cli/unknown_words.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

namespace vexlor::cli {
namespace {

// Edits between a and b, where a swap of two neighbouring characters counts as one edit: "raed" is one
// edit from "read", as "--jsno" is from "--json".
std::size_t EditDistance(const std::string &a, const std::string &b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; row 0 and
    // column 0 are pure insertions or deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // For "raed" and "read" at i = 3, j = 3 the pair "ae" meets "ea": d[1][1] + 1 = 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string Lower(std::string text) {
    // tolower is undefined for a negative char, hence the cast to unsigned char first.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string CommandPath(const CLI::App &app) {
    std::string path = app.get_name();
    for (const CLI::App *up = app.get_parent(); up; up = up->get_parent())
        path = up->get_name() + " " + path;
    return path;
}

std::vector<std::string> CommandNames(const CLI::App &app) {
    std::vector<std::string> names;
    // The empty filter asks for all subcommands; without an argument the call would give only
    // those already parsed. CLI11 keeps option groups as subcommands that can have no name, and
    // such a group cannot be typed.
    for (const CLI::App *sub : app.get_subcommands({}))
        if (!sub->get_name().empty())
            names.push_back(sub->get_name());
    return names;
}

std::vector<std::string> OptionNames(const CLI::App &app) {
    std::vector<std::string> names;
    for (const CLI::Option *opt : app.get_options({})) {
        for (const std::string &l : opt->get_lnames())
            names.push_back("--" + l);
        for (const std::string &s : opt->get_snames())
            names.push_back("-" + s);
    }
    return names;
}

// The match is exact: "Read" does not find "read", but NearestName ignores case and suggests it.
const CLI::App *Subcommand(const CLI::App &app, const std::string &name) {
    for (const CLI::App *sub : app.get_subcommands({}))
        if (sub->get_name() == name)
            return sub;
    return nullptr;
}

bool HasPositionals(const CLI::App &app) {
    return !app.get_options([](const CLI::Option *o) { return o->get_positional(); }).empty();
}

bool TakesValue(const CLI::Option &opt) {
    return opt.get_expected_max() > 0 && opt.get_type_size_max() > 0 && !opt.get_positional();
}

// A command below app that has the option, for "'--json' is an option of 'read'".
const CLI::App *CommandWithOption(const CLI::App &app, const std::string &name) {
    for (const CLI::App *sub : app.get_subcommands({})) {
        if (sub->get_option_no_throw(name))
            return sub;
        if (const CLI::App *deeper = CommandWithOption(*sub, name))
            return deeper;
    }
    return nullptr;
}

std::string UnknownCommandLine(const CLI::App &app, const std::string &word) {
    std::string line = CommandPath(app) + ": unknown command '" + word + "'";
    const std::string near = NearestName(word, CommandNames(app));
    return line + (near.empty() ? "" : "; did you mean '" + near + "'?");
}

std::string UnknownOptionLine(const CLI::App &app, const std::string &name) {
    std::string line = CommandPath(app) + ": unknown option '" + name + "'";
    // An option known further down is misplaced, not misspelt, so this comes before any spelling
    // suggestion.
    if (const CLI::App *owner = CommandWithOption(app, name))
        return line + "; it is an option of '" + CommandPath(*owner) + "': give it after the command";
    const std::string near = NearestName(name, OptionNames(app));
    return line + (near.empty() ? "" : "; did you mean '" + near + "'?");
}

// A word such as "-5" or "-1.5" is a value (a negative position), not a short option.
bool LooksLikeNumber(const std::string &word) {
    return word.size() > 1 && word[0] == '-' &&
           (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

} // namespace

std::string NearestName(const std::string &word, const std::vector<std::string> &names) {
    const std::string typed = Lower(word);
    // The name part of an option, so that "--" does not make every option look near.
    const std::size_t dashes = typed.find_first_not_of('-');
    const std::size_t core = dashes == std::string::npos ? 0 : typed.size() - dashes;
    if (core < 2)
        return {}; // one letter is near every other
    // Longer names allow more edits: 2 or 3 characters allow 1, 4 to 6 allow 2, and more allow 3.
    // "--jsno" has a core of 4, so up to 2.
    const std::size_t allowed = core <= 3 ? 1 : core <= 6 ? 2 : 3;
    std::string best;
    // One above the limit, so the strict comparison below still admits a distance equal to
    // allowed; on a tie the earlier name stays.
    std::size_t bestDistance = allowed + 1;
    std::vector<std::string> prefixOf;
    for (const std::string &name : names) {
        const std::string candidate = Lower(name);
        const std::size_t distance = EditDistance(typed, candidate);
        if (distance < bestDistance && distance < std::max<std::size_t>(core, 2)) {
            best = name;
            bestDistance = distance;
        }
        // "--verb" is 3 edits from "--verbose", over its limit of 2, so only this prefix test can
        // link them.
        if (core >= 3 && candidate.size() > typed.size() && candidate.compare(0, typed.size(), typed) == 0)
            prefixOf.push_back(name);
    }
    // A name within the edit limit wins; a prefix shared by several names is ambiguous and gives
    // nothing.
    if (best.empty() && prefixOf.size() == 1)
        return prefixOf[0];
    return best;
}

std::vector<std::string> UnknownWords(const CLI::App &app, const std::vector<std::string> &args) {
    std::vector<std::string> problems;
    const CLI::App *cmd = &app;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && word.size() > 2 && word.compare(0, 2, "--") == 0) {
            // Cuts off "=value". If name and word are equally long, nothing was attached and the
            // value is the next word, which has to be skipped or it could be taken for a command.
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option *opt = cmd->get_option_no_throw(name);
            if (!opt) {
                problems.push_back(UnknownOptionLine(*cmd, name));
                // The value of the option it probably is ("--prot COM3") is no command.
                const CLI::Option *meant = cmd->get_option_no_throw(NearestName(name, OptionNames(*cmd)));
                if (meant && TakesValue(*meant) && name.size() == word.size())
                    ++i;
            } else if (TakesValue(*opt) && name.size() == word.size())
                ++i; // its value, whatever it looks like
            continue;
        }
        if (!optionsEnded && word.size() > 1 && word[0] == '-' && !LooksLikeNumber(word)) {
            // -qv: flags together; -p COM3 or -pCOM3: a value after the letter.
            for (std::size_t k = 1; k < word.size(); ++k) {
                const std::string name = std::string("-") + word[k];
                const CLI::Option *opt = cmd->get_option_no_throw(name);
                if (!opt) {
                    // At the first letter the whole word is reported, so "-jsno" is 2 edits from
                    // "--json" and can be given that suggestion; a single later letter is too
                    // short for NearestName.
                    problems.push_back(UnknownOptionLine(*cmd, k == 1 ? word : name));
                    break;
                }
                if (TakesValue(*opt)) {
                    // With "-p" the value is the next word; with "-pCOM3" it is the rest of this
                    // word, whose letters are no flags.
                    if (k + 1 == word.size())
                        ++i;
                    break;
                }
            }
            continue;
        }
        if (const CLI::App *sub = optionsEnded ? nullptr : Subcommand(*cmd, word)) {
            cmd = sub;
            continue;
        }
        if (HasPositionals(*cmd) || CommandNames(*cmd).empty())
            continue; // an argument of the command: the parser counts and checks those
        problems.push_back(UnknownCommandLine(*cmd, word));
        break; // what follows belongs to a command that does not exist
    }
    return problems;
}

// An empty path gives app itself.
const CLI::App *CommandAt(const CLI::App &app, const std::vector<std::string> &path, std::string &problem) {
    const CLI::App *cmd = &app;
    for (const std::string &word : path) {
        const CLI::App *sub = Subcommand(*cmd, word);
        if (!sub) {
            problem = UnknownCommandLine(*cmd, word);
            return nullptr;
        }
        cmd = sub;
    }
    return cmd;
}

} // namespace vexlor::cli
