// themepackage: makes an installable theme file of a design movie and its aspects table.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/object/KVObject.h"
#include "core/string/KVString.h"
#include "presentation/RegisterPresentationClasses.h"
#include "tools/themepackage/ThemePackage.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: themepackage DESIGN.swf ASPECTS.tsv -o OUT.kvot [--name NAME] [--designer NAME]"
                         " [--theme-id HEX48]\n");
    return 2;
}

bool ParseHexId(const char* text, std::vector<uint8_t>& out)
{
    if (std::strlen(text) != 48)
        return false;
    for (int i = 0; i < 48; i += 2) {
        unsigned value = 0;
        if (std::sscanf(text + i, "%2x", &value) != 1)
            return false;
        out.push_back(static_cast<uint8_t>(value));
    }
    return true;
}

std::u16string FromUtf8(const char* text)
{
    const KVString converted = KVString::FromUtf8(text);
    return std::u16string(static_cast<const char16_t*>(converted));
}

} // namespace

int main(int argc, char** argv)
{
    kvtools::ThemePackageInput input;
    std::filesystem::path aspects;
    std::filesystem::path output;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            output = argv[++i];
        } else if (arg == "--name" && hasValue) {
            input.name = FromUtf8(argv[++i]);
        } else if (arg == "--designer" && hasValue) {
            input.designerName = FromUtf8(argv[++i]);
        } else if (arg == "--theme-id" && hasValue) {
            if (!ParseHexId(argv[++i], input.themeId)) {
                std::fprintf(stderr, "themepackage: --theme-id needs 48 hexadecimal digits\n");
                return 2;
            }
        } else if (!arg.empty() && arg[0] != '-' && positional < 2) {
            (positional++ == 0 ? input.designMovie : aspects) = arg;
        } else {
            return Usage();
        }
    }
    if (positional != 2 || output.empty())
        return Usage();
    if (input.name.empty())
        input.name = output.stem().u16string();

    RegisterCoreClasses();
    RegisterModelClasses();
    std::string error;
    if (!kvtools::ReadAspectTable(aspects, input.aspects, error)
        || !kvtools::WriteThemePackage(input, output, error)) {
        std::fprintf(stderr, "themepackage: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
