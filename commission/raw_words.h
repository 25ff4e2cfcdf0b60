#pragma once
// The raw register words in parameter files: backups and `read --json` keep, beside the form's texts,
// every word of the four read blocks as the drive sent it,
//
//   "registers": { "3000": "0x0105", "3001": "0x0010", ..., "3039": "0x0000" }
//
// (register number in decimal, word as 0x and four hexadecimal digits; all 23 registers of 3000-3003,
// 3010-3020, 3025-3028 and 3036-3039). A save of such a file writes each field's words exactly, through
// the same twelve steps, as long as the field's text (or the work mode) still shows what its words
// show; a field whose text was edited is written from its text, as a file without words is.

#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "drive/register_words.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vexlor {

constexpr const char *kRegistersKey = "registers";

// The "registers" object for words, in register order.
nlohmann::json RegistersJson(const RegisterWords &words);

// Reads a "registers" object. Every problem is added to problems (a key that is no register of the read
// blocks, a word that is not 0x0000 to 0xffff, a register missing); returns the words when there was
// none.
std::optional<RegisterWords> RegistersFromJson(const nlohmann::json &value,
                                               std::vector<std::string> &problems);

// Whether the file's form still shows for field what its words show (the form a read of words shows is
// wordsForm); the store command never does.
bool ShowsItsWords(const ParameterField &field, const ParameterForm &fileForm,
                   const ParameterForm &wordsForm);

// The form a read of words shows.
ParameterForm FormOfWords(const RegisterWords &words);

// For a save of a file with words: the words of every field that still shows them go out exactly as
// they are, in place of the values of the file's texts.
void UseRawWords(const ParameterForm &fileForm, const RegisterWords &words, SaveValues &values);

} // namespace vexlor
