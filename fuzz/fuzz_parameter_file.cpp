// The parameter file of `vexlorctl save` / `compare` (the JSON that `read --json` prints) on arbitrary
// text, parsed as the command parses it. A file that is accepted must come back unchanged through the
// writer: what `read --json` prints from that form is accepted again and gives the same form.
#include "commission/parameter_file.h"
#include "drive/parameter_fields.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace vexlor;

bool SameForm(const ParameterForm &a, const ParameterForm &b) {
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText && a.Text(f) != b.Text(f))
            return false;
    return a.workMode == b.workMode;
}

void CheckRoundTrip(const ParameterForm &form, ValueChecks checks) {
    const nlohmann::json written = ParameterFileJson(form, 1, "COM1", "2024-05-01T12:34:56Z");
    const nlohmann::json reread = nlohmann::json::parse(written.dump(2), nullptr, false);
    ParameterForm again;
    ParameterFileInfo info;
    if (reread.is_discarded() || !FormFromParameterFile(reread, checks, again, info).empty() ||
        !SameForm(form, again))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded())
        return 0;
    for (ValueChecks checks : {ValueChecks::kStructure, ValueChecks::kSave}) {
        ParameterForm form;
        ParameterFileInfo info;
        if (FormFromParameterFile(in, checks, form, info).empty())
            CheckRoundTrip(form, checks);
    }
    return 0;
}
