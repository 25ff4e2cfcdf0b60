#include "app/ini_file.h"

#include "common/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexlor::app {
namespace {

struct Line {
    std::string text; // without its line end
};

struct IniText {
    std::vector<Line> lines;
    std::string eol = "\r\n"; // the file's own line end, kept when it is rewritten
    bool bom = false;
    bool endsWithEol = true;
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    // A carriage return counts as a blank, so a value does not depend on whether a line feed follows it.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The section name of a header line "[name]", or false.
bool SectionName(std::string_view line, std::string_view &name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    const std::size_t close = line.find(']');
    name = Trim(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
    return true;
}

// Splits "key=value"; false for a line without '='.
bool KeyValue(std::string_view line, std::string_view &key, std::string_view &value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}

IniText Load(const std::string &path) {
    IniText ini;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ini;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string data = buffer.str();
    if (data.rfind("\xEF\xBB\xBF", 0) == 0) {
        ini.bom = true;
        data.erase(0, 3);
    }
    const std::size_t firstLf = data.find('\n');
    if (firstLf != std::string::npos && (firstLf == 0 || data[firstLf - 1] != '\r'))
        ini.eol = "\n";
    ini.endsWithEol = data.empty() || data.back() == '\n';
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos)
            end = data.size();
        std::string text = data.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        ini.lines.push_back({std::move(text)});
        start = end + 1;
    }
    return ini;
}

// Index range [first, last) of the section's lines after its header; false when it is missing.
bool FindSection(const IniText &ini, std::string_view section, std::size_t &header, std::size_t &last) {
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        std::string_view name;
        if (!SectionName(ini.lines[i].text, name) || !SameName(name, section))
            continue;
        header = i;
        last = i + 1;
        std::string_view other;
        while (last < ini.lines.size() && !SectionName(ini.lines[last].text, other))
            ++last;
        return true;
    }
    return false;
}

// Cuts text to at most maxUnits UTF-16 units without splitting a character.
std::string CutToUtf16Units(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::size_t need = len == 4 ? 2 : 1;
        if (units + need > maxUnits || i + len > text.size())
            break;
        units += need;
        i += len;
    }
    return std::string(text.substr(0, i));
}

std::string Serialise(const IniText &ini) {
    std::string out = ini.bom ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        out += ini.lines[i].text;
        if (i + 1 < ini.lines.size() || ini.endsWithEol)
            out += ini.eol;
    }
    return out;
}

// The file that a write replaces: the path itself, or the target of a symbolic link when that is a
// regular file of this user. A link to anything else (a file of another user, a device, a folder, a
// link into /etc, a dangling link) is left alone: empty, and the write does not happen.
std::string WriteTarget(const std::string &path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    struct stat target {};
    if (!::realpath(path.c_str(), resolved) || ::stat(resolved, &target) != 0 || !S_ISREG(target.st_mode) ||
        target.st_uid != ::geteuid())
        return {};
    return resolved;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Replaces the file atomically: a fresh temporary file in the same folder (mkstemp: a new name, never
// through a link), flushed, then renamed over the old one.
bool ReplaceFile(const std::string &path, const std::string &data) {
    const std::string target = WriteTarget(path);
    if (target.empty())
        return false;
    std::string temp = target + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat st {};
    // An existing file keeps its permissions; a new one gets the usual ones for a settings file.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    bool ok = ::fchmod(fd, mode) == 0;
    if (ok)
        ok = WriteSyncAndClose(fd, data); // closes fd in every case
    else
        ::close(fd);
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

} // namespace

std::string IniReadString(const std::string &path, std::string_view section, std::string_view key) {
    const IniText ini = Load(path);
    std::size_t header = 0;
    std::size_t last = 0;
    if (!FindSection(ini, section, header, last))
        return {};
    for (std::size_t i = header + 1; i < last; ++i) {
        std::string_view k;
        std::string_view v;
        if (!KeyValue(ini.lines[i].text, k, v) || !SameName(k, key))
            continue;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return CutToUtf16Units(v, kIniValueMaxChars);
    }
    return {};
}

bool IniWriteString(const std::string &path, std::string_view section, std::string_view key,
                    std::string_view value) {
    IniText ini = Load(path);
    std::string line = std::string(key) + "=" + std::string(value);
    std::size_t header = 0;
    std::size_t last = 0;
    if (!FindSection(ini, section, header, last)) {
        if (!ini.lines.empty() && !Trim(ini.lines.back().text).empty())
            ini.lines.push_back({""});
        ini.lines.push_back({"[" + std::string(section) + "]"});
        ini.lines.push_back({std::move(line)});
        ini.endsWithEol = true;
        return ReplaceFile(path, Serialise(ini));
    }
    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < last; ++i) {
        std::string_view k;
        std::string_view v;
        if (KeyValue(ini.lines[i].text, k, v) && SameName(k, key)) {
            ini.lines[i].text = std::move(line);
            return ReplaceFile(path, Serialise(ini));
        }
        if (!Trim(ini.lines[i].text).empty())
            insertAt = i + 1;
    }
    ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), {std::move(line)});
    if (insertAt == ini.lines.size() - 1)
        ini.endsWithEol = true;
    return ReplaceFile(path, Serialise(ini));
}

} // namespace vexlor::app
