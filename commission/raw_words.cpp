/*
 * Converts raw register words to and from their JSON object and decides which fields of a save
 * still go out as those words. Reading accepts a set only when it is complete and free of
 * problems, so later steps can decode it without checking for gaps. For a save, the words are
 * decoded into a form and compared field by field with the file's form; a match puts the words in
 * place of the value taken from the text.
 */
#include "commission/raw_words.h"

#include <cstdio>
#include <cstdlib>

namespace vexlor {
namespace {

bool IsBlockRegister(long reg) {
    for (const ReadBlock &b : kParameterBlocks)
        if (reg >= b.firstRegister && reg < b.firstRegister + b.count)
            return true;
    return false;
}

// "0x" and exactly four hexadecimal digits.
std::optional<std::uint16_t> WordText(const nlohmann::json &value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    // The length is tested first, which makes the indexing valid; "0x105" is refused for having
    // three digits.
    if (text.size() != 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
        return std::nullopt;
    return static_cast<std::uint16_t>(std::strtoul(text.c_str() + 2, nullptr, 16));
}

// A register number in decimal digits, nothing else.
std::optional<std::uint16_t> RegisterKey(const std::string &key) {
    // Five digits at most keep the number within a long. The block test then runs before the
    // narrowing cast, so 68536 is refused instead of wrapping to 3000.
    if (key.empty() || key.size() > 5 || key.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long reg = std::strtol(key.c_str(), nullptr, 10);
    if (!IsBlockRegister(reg))
        return std::nullopt;
    return static_cast<std::uint16_t>(reg);
}

// Compares the encoded words, so only differences that reach the register count.
bool SameWorkMode(const WorkModeControls &a, const WorkModeControls &b) {
    return WorkModeWord(a) == WorkModeWord(b);
}

} // namespace

nlohmann::json RegistersJson(const RegisterWords &words) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto &[reg, word] : words) {
        char text[8];
        // Six characters and the terminator fit the buffer; 261 becomes "0x0105".
        std::snprintf(text, sizeof text, "0x%04x", static_cast<unsigned>(word));
        out[std::to_string(reg)] = text;
    }
    return out;
}

std::optional<RegisterWords> RegistersFromJson(const nlohmann::json &value,
                                               std::vector<std::string> &problems) {
    if (!value.is_object()) {
        problems.push_back("field 'registers' must be an object of register words");
        return std::nullopt;
    }
    RegisterWords words;
    bool good = true;
    for (const auto &item : value.items()) {
        const auto reg = RegisterKey(item.key());
        const auto word = WordText(item.value());
        if (!reg) {
            problems.push_back("registers: '" + item.key() + "' is not a register of the parameter blocks");
            good = false;
        } else if (!word) {
            problems.push_back("registers." + item.key() + ": " + item.value().dump() +
                               " is not a word from \"0x0000\" to \"0xffff\"");
            good = false;
        } else {
            words[*reg] = *word;
        }
    }
    // Completeness is checked only when each entry was good, since a refused entry would otherwise
    // be reported a second time as a missing register.
    if (good && !HoldsEveryBlock(words)) {
        problems.push_back(
            "field 'registers' must hold every register of 3000-3003, 3010-3020, 3025-3028 and "
            "3036-3039");
        good = false;
    }
    if (!good)
        return std::nullopt;
    return words;
}

bool ShowsItsWords(const ParameterField &field, const ParameterForm &fileForm,
                   const ParameterForm &wordsForm) {
    switch (field.kind) {
    case FieldKind::kText:
        // An exact text comparison: "60" against "60.0" counts as edited, and the field is then
        // written from its text.
        return fileForm.Text(field) == wordsForm.Text(field);
    case FieldKind::kWorkMode:
        return SameWorkMode(fileForm.workMode, wordsForm.workMode);
    case FieldKind::kStoreCommand:
        break;
    }
    return false;
}

ParameterForm FormOfWords(const RegisterWords &words) {
    ParameterForm form;
    DecodeWords(words, form);
    return form;
}

void UseRawWords(const ParameterForm &fileForm, const RegisterWords &words, SaveValues &values) {
    const ParameterForm wordsForm = FormOfWords(words);
    for (const ParameterField &f : kParameterFields) {
        if (!ShowsItsWords(f, fileForm, wordsForm))
            continue;
        // A field without words keeps the value already in values, so the caller fills that from
        // the texts first.
        if (const std::optional<std::uint32_t> word = FieldWords(f, words)) {
            values.values[f.id] = *word;
            values.exact[static_cast<std::size_t>(f.id)] = true;
        }
    }
}

} // namespace vexlor
