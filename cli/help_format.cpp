#include "cli/help_format.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace vexlor::cli {
namespace {

constexpr std::size_t kNarrowest = 40;
constexpr std::size_t kNameColumn = 30; // where the descriptions of options and commands start

std::string WrapLine(const std::string &line, std::size_t width, std::size_t hang) {
    if (line.size() <= width)
        return line;
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos)
        return line;
    // A list entry ("  1  the drive failed ...") continues under its text, a paragraph under itself.
    std::size_t start = indent; // where the words to fill in begin; what stands before stays as it is
    std::size_t under = indent + hang;
    if (const std::size_t gap = line.find("  ", indent); hang == 0 && gap != std::string::npos) {
        const std::size_t text = line.find_first_not_of(' ', gap);
        if (text != std::string::npos && text <= width / 2)
            start = under = text;
    }
    const std::string continuation(std::min(under, width / 2), ' ');
    std::string out;
    std::string current = line.substr(0, start);
    bool firstWord = true;
    std::istringstream words(line.substr(start));
    for (std::string word; words >> word;) {
        if (!firstWord && current.size() + 1 + word.size() > width) {
            out += current + "\n";
            current = continuation + word;
        } else {
            current += (firstWord ? "" : " ") + word;
        }
        firstWord = false;
    }
    return out + current;
}

class Wrapping : public CLI::Formatter {
  public:
    explicit Wrapping(std::size_t width) : width_(width) { column_width(kNameColumn); }

    // An argument is shown by its name alone ("REG", not "REG TEXT REQUIRED"): the usage line says
    // which are needed, and every value is text that the command checks.
    std::string make_option_opts(const CLI::Option *opt) const override {
        return opt->get_positional() ? std::string() : CLI::Formatter::make_option_opts(opt);
    }
    std::string make_option(const CLI::Option *opt, bool isPositional) const override {
        return Entry(make_option_name(opt, isPositional) + make_option_opts(opt), make_option_desc(opt));
    }
    std::string make_subcommand(const CLI::App *sub) const override {
        return Entry(sub->get_display_name(), sub->get_description());
    }
    std::string make_description(const CLI::App *app) const override {
        return WrapLines(CLI::Formatter::make_description(app), width_);
    }
    std::string make_footer(const CLI::App *app) const override {
        return WrapLines(CLI::Formatter::make_footer(app), width_);
    }
    std::string make_usage(const CLI::App *app, std::string name) const override {
        return WrapLines(CLI::Formatter::make_usage(app, name), width_, 7);
    }

  private:
    // "  --name VALUE   description", the description wrapped in its column, or under the name when
    // the name fills the column.
    std::string Entry(const std::string &name, const std::string &description) const {
        const std::string head = "  " + name;
        if (description.empty())
            return head + "\n";
        const std::string pad(kNameColumn, ' ');
        std::string text = pad + description; // each line of it in the column
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.insert(at + 1, pad);
        const std::string body = WrapLines(text, width_);
        if (head.size() >= kNameColumn)
            return head + "\n" + body + "\n";
        return head + body.substr(head.size()) + "\n";
    }

    std::size_t width_;
};

} // namespace

std::size_t HelpWidth() {
    std::size_t width = 80;
    if (const char *columns = std::getenv("COLUMNS"); columns && *columns) {
        char *end = nullptr;
        const long value = std::strtol(columns, &end, 10);
        if (*end == '\0' && value > 0)
            return std::max<std::size_t>(static_cast<std::size_t>(value), kNarrowest);
    }
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info))
        width = static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        width = size.ws_col;
#endif
    return std::max(width, kNarrowest);
}

std::string WrapLines(const std::string &text, std::size_t width, std::size_t hang) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += WrapLine(line, width, hang);
        if (end == std::string::npos)
            break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::shared_ptr<CLI::Formatter> WrappingFormatter(std::size_t width) {
    return std::make_shared<Wrapping>(width);
}

} // namespace vexlor::cli
