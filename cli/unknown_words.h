#pragma once
// Command-line words vexlorctl does not know, named with the nearest one it does, before the parser
// sees them: "vexlorctl: unknown command 'raed'; did you mean 'read'?". The parser's own messages
// ("The following argument was not expected") name neither the command it was looking in nor what the
// operator probably meant.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vexlor::cli {

// The known name nearest to word (by edits, a swap of two neighbours counting as one, or a prefix of
// one name only), or an empty text when none is near enough to be a typing error.
std::string NearestName(const std::string &word, const std::vector<std::string> &names);

// Walks args (without the program name) through the commands and options of app as the parser will,
// and returns one line for each unknown option and for the first unknown command, in the order typed
// ("vexlorctl read: unknown option '--jsno'; did you mean '--json'?"). Values of options and the
// commands' own arguments are not looked at here; the parser checks them. Empty when every word is
// known.
std::vector<std::string> UnknownWords(const CLI::App &app, const std::vector<std::string> &args);

// The command that the words of path name under app (e.g. {"raw", "read"}), or nullptr with problem
// set to the unknown-command line of the first word that names none.
const CLI::App *CommandAt(const CLI::App &app, const std::vector<std::string> &path, std::string &problem);

} // namespace vexlor::cli
